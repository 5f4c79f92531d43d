/*
 * Checks a splash window built without arguments: its title, size, position and modality, then the
 * picture box that fills it, and last what is really painted once the window is shown.
 */
#include "app/splash_window.h"

#include <set>

#include <gtest/gtest.h>

#include "widgets/picture_box.h"
#include "widget_fixtures.h"

namespace {

TEST(SplashWindow, ShowsTheBuiltInPictureEdgeToEdge) {
    SplashWindow splash;
    EXPECT_EQ(splash.windowTitle(), "Lumivex");
    EXPECT_EQ(splash.size(), QSize(560, 364));
    EXPECT_EQ(splash.pos(), QPoint(50, 50));
    EXPECT_FALSE(splash.isModal());

    auto* picture = splash.findChild<PictureBox*>("图片框1");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), QRect(0, 0, 560, 364));
    EXPECT_EQ(picture->borderStyle(), PictureBox::NoBorder);
    ASSERT_TRUE(picture->hasPicture());
    const auto& bytes = picture->picture();
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF); // a JPEG
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_EQ(picture->pictureRect(), QRect(0, 0, 560, 364));

    // A painted picture, not a flat or empty one.
    ASSERT_TRUE(showAndWait(splash));
    const QImage shot = grabbed(splash);
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7)
            colours.insert(shot.pixel(x, y));
    // At 560 x 364 a step of 7 samples 80 columns and 52 rows, 4160 pixels, so more than 500
    // distinct colours rule out a flat fill.
    EXPECT_GT(colours.size(), 500u);
}

} // namespace
