/*
 * Renders an ImageButton with grab() and samples pixels of the image: a bright face with little
 * blue while enabled, a dark one when disabled, and dark caption pixels in between.
 */
#include "installer/image_button.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(ImageButton, PaintsItsFaceAndCaption) {
    ImageButton button;
    button.resize(77, 24);
    button.setText(QStringLiteral("安装"));
    const QImage normal = button.grab().toImage();
    const QColor face = normal.pixelColor(6, 6);
    EXPECT_GT(face.red(), 200);
    EXPECT_LT(face.blue(), 140);
    button.setEnabled(false);
    const QColor disabled = button.grab().toImage().pixelColor(6, 6);
    EXPECT_LT(disabled.red(), 100);
    // The caption is drawn in the middle: some pixel there is dark.
    bool dark = false;
    // Row 12 is half the height of 24.
    for (int x = 20; x < 57 && !dark; ++x)
        dark = normal.pixelColor(x, 12).lightness() < 100;
    EXPECT_TRUE(dark);
}

} // namespace
