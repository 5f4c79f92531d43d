#include "widgets/picture_box.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "skin/skin.h"
#include "widget_fixtures.h"

namespace {

const QColor kRed(255, 0, 0);

TEST(PictureBox, KeepsTheBytesExactlyAsSet) {
    QImage withAlpha(30, 20, QImage::Format_ARGB32);
    withAlpha.fill(QColor(0, 0, 255, 100));
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool shows;
    } cases[] = {
        {"bitmap", bitmapBytes(quarters(64, 48)), true},
        {"JPEG", encoded(quarters(64, 48), "JPG"), true},
        {"PNG", encoded(withAlpha, "PNG"), true},
        {"garbage", {1, 2, 3, 4, 5, 6, 7, 8}, false},
        {"nothing", {}, false},
    };
    PictureBox box;
    for (const auto& c : cases) {
        box.setPicture(c.bytes);
        EXPECT_EQ(box.picture(), c.bytes) << c.name;
        EXPECT_EQ(box.hasPicture(), c.shows) << c.name;
    }
}

// A 200 x 150 picture box named "preview" in a window.
struct Preview {
    explicit Preview(int borderStyle) {
        window.resize(240, 190);
        auto* made = new PictureBox(&window);
        made->setObjectName("preview");
        made->setGeometry(20, 20, 200, 150);
        made->setBorderStyle(borderStyle);
        box = window.findChild<PictureBox*>("preview");
    }

    QWidget window;
    PictureBox* box = nullptr;
};

TEST(PictureBox, ShowsALargePictureFittedInsideItsBorder) {
    // No border: the whole box. Sunken 3D: 196 x 146 inside, so 195 x 146 at (2, 2).
    for (const auto& [style, expected] :
         {std::pair{0, QRect(0, 0, 200, 150)}, std::pair{1, QRect(2, 2, 195, 146)}}) {
        Preview preview(style);
        preview.box->setPicture(encoded(quarters(1024, 768), "BMP"));
        ASSERT_TRUE(showAndWait(preview.window));

        EXPECT_EQ(preview.box->pictureRect(), expected) << style;
        const QImage shot = grabbed(*preview.box);
        const QRect r = expected;
        EXPECT_EQ(colourAt(shot, r.left(), r.top()), kTopLeft) << style;
        EXPECT_EQ(colourAt(shot, r.right(), r.top()), kTopRight) << style;
        EXPECT_EQ(colourAt(shot, r.left(), r.bottom()), kBottomLeft) << style;
        EXPECT_EQ(colourAt(shot, r.right(), r.bottom()), kBottomRight) << style;
        if (style != 0) {
            EXPECT_NE(colourAt(shot, 0, 0), kTopLeft) << "the border is drawn";
        }
    }
}

TEST(PictureBox, PictureOfAnotherShapeIsCentredAndSmallOnesAreEnlarged) {
    Preview tall(0);
    tall.box->setPicture(bitmapBytes(solid(100, 200, kRed))); // shown 75 x 150 at (62, 0)
    ASSERT_TRUE(showAndWait(tall.window));
    QImage shot = grabbed(*tall.box);
    EXPECT_NE(colourAt(shot, 61, 75), kRed);
    EXPECT_EQ(colourAt(shot, 62, 75), kRed);
    EXPECT_EQ(colourAt(shot, 136, 75), kRed);
    EXPECT_NE(colourAt(shot, 137, 75), kRed);

    tall.box->setPicture(bitmapBytes(quarters(40, 30)));
    shot = grabbed(*tall.box);
    EXPECT_EQ(colourAt(shot, 0, 0), kTopLeft);
    EXPECT_EQ(colourAt(shot, 199, 149), kBottomRight);
}

// Stripes two pixels wide, black and white: a picture decoded at a reduced scale and enlarged
// shows them as grey.
QImage stripes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            image.setPixel(x, y, (x / 2) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

// The largest difference in brightness between neighbouring pixels along row `y`.
int sharpestStep(const QImage& shot, int y, int from, int to) {
    int sharpest = 0;
    for (int x = from; x < to; ++x)
        sharpest =
            std::max(sharpest, std::abs(qGray(shot.pixel(x + 1, y)) - qGray(shot.pixel(x, y))));
    return sharpest;
}

TEST(PictureBox, AJpegShownSmallIsPlacedAsTheWholePictureAndStaysSharpWhenTheBoxGrows) {
    // 1001 x 333 at an eighth is 126 x 42, a slightly different shape: the area still follows
    // the whole picture's shape, as for the same picture stored as a bitmap.
    const QImage picture = stripes(1001, 333);
    Preview jpeg(PictureBox::SingleLine);
    Preview bitmap(PictureBox::SingleLine);
    jpeg.box->setPicture(encoded(picture, "JPG"));
    bitmap.box->setPicture(bitmapBytes(picture));
    ASSERT_TRUE(jpeg.box->hasPicture());
    EXPECT_EQ(jpeg.box->picture(), encoded(picture, "JPG")) << "the bytes are kept as set";
    EXPECT_EQ(jpeg.box->pictureRect(), bitmap.box->pictureRect());

    // Grown to the picture's own width, the stripes show as stripes, not as a blurred small copy.
    ASSERT_TRUE(showAndWait(jpeg.window));
    jpeg.window.resize(1010, 400);
    jpeg.box->setGeometry(0, 0, 1003, 335);
    const QImage shot = grabbed(*jpeg.box);
    EXPECT_EQ(jpeg.box->pictureRect(), QRect(1, 1, 1001, 333));
    EXPECT_GT(sharpestStep(shot, 160, 100, 200), 150);
}

TEST(PictureBox, EveryBorderStyleLooksDifferent) {
    QWidget window;
    window.resize(300, 60);
    std::array<PictureBox*, 6> boxes{};
    for (int style = 0; style < 6; ++style) {
        boxes[style] = new PictureBox(&window);
        boxes[style]->setGeometry(5 + style * 48, 10, 40, 30);
        ASSERT_TRUE(boxes[style]->setProperty("borderStyle", style));
    }
    ASSERT_TRUE(showAndWait(window));

    std::array<QImage, 6> shots;
    for (int style = 0; style < 6; ++style) {
        EXPECT_EQ(boxes[style]->borderStyle(), style);
        shots[style] = grabbed(*boxes[style]);
    }
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b)
            EXPECT_NE(shots[a], shots[b]) << "styles " << a << " and " << b;

    // Raised 3D is a band in the selection colour, light on the top left and dark on the bottom
    // right; the single line is one colour all round, the text colour.
    const QImage& raised = shots[PictureBox::Raised3D];
    EXPECT_GT(colourAt(raised, 0, 0).lightness(), colourAt(raised, 39, 29).lightness());
    EXPECT_EQ(colourAt(raised, 1, 15),
              boxes[PictureBox::Raised3D]->palette().color(QPalette::Highlight));
    const QImage& line = shots[PictureBox::SingleLine];
    const QColor text = boxes[PictureBox::SingleLine]->palette().color(QPalette::WindowText);
    EXPECT_EQ(colourAt(line, 0, 0), text);
    EXPECT_EQ(colourAt(line, 39, 29), text);
    EXPECT_NE(colourAt(line, 1, 1), text);
    EXPECT_EQ(boxes[PictureBox::NoBorder]->contentsRect(), QRect(0, 0, 40, 30));
}

TEST(PictureBox, UnknownBorderStyleIsIgnored) {
    PictureBox box;
    box.setBorderStyle(PictureBox::Raised3D);
    box.setBorderStyle(6);
    box.setBorderStyle(-1);
    EXPECT_EQ(box.borderStyle(), PictureBox::Raised3D);
}

TEST(PictureBox, MouseButtonsAreSignalledWithThePosition) {
    Preview preview(PictureBox::Raised3D);
    ASSERT_TRUE(showAndWait(preview.window));
    QSignalSpy pressed(preview.box, &PictureBox::mousePressed);
    QSignalSpy released(preview.box, &PictureBox::mouseReleased);

    QTest::mouseClick(preview.box, Qt::RightButton, {}, QPoint(30, 40));
    QTest::mouseClick(preview.box, Qt::LeftButton, {}, QPoint(150, 100));

    ASSERT_EQ(pressed.count(), 2);
    EXPECT_EQ(pressed[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(pressed[0][1].toPoint(), QPoint(30, 40));
    ASSERT_EQ(released.count(), 2);
    EXPECT_EQ(released[1][0].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(released[1][1].toPoint(), QPoint(150, 100));
}

} // namespace

namespace {

int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// The thumbnail in use must be told apart from the others in every skin: its frame stands off
// the window behind it and from the single-line frames around the other thumbnails.
TEST(PictureBox, TheChosenFrameStandsOutInEverySkin) {
    for (int skin = 0; skin <= kSkinCount; ++skin) {
        applySkin(skin);
        QWidget window;
        window.resize(300, 100);
        auto* chosen = new PictureBox(&window);
        chosen->setGeometry(10, 10, 100, 75);
        chosen->setBorderStyle(PictureBox::Raised3D);
        auto* other = new PictureBox(&window);
        other->setGeometry(150, 10, 100, 75);
        other->setBorderStyle(PictureBox::SingleLine);
        ASSERT_TRUE(showAndWait(window));
        const QImage shot = grabbed(window);
        const QColor behind = colourAt(shot, 5, 5);
        const QColor band = colourAt(shot, 11, 40);
        const QColor line = colourAt(shot, 150, 40);
        EXPECT_GE(distance(band, behind), 90) << "skin " << skin;
        EXPECT_GE(distance(band, line), 90) << "skin " << skin;
    }
    applySkin(0);
}

} // namespace
