#include "imaging/auto_framing.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "matte_portraits.h"

namespace {

// A portrait of the matte set laid into a larger frame: the person stands `share` of the frame's
// height tall with the horizontal centre at `across` of its width, running into the bottom edge
// (cut at the chest, the waist or the knees, as far as the frame is concerned).
struct FramingCase {
    int portrait;
    QSize frame;
    double share;
    double across;
};

struct FramedPhoto {
    QImage photo;
    QRect figure; // the truly opaque part, in the photo's pixels
};

FramedPhoto framedPhoto(const FramingCase& c) {
    const int ph = int(c.frame.height() * c.share);
    const int pw = std::min(c.frame.width(), ph * 3 / 4);
    const MattePortrait portrait = matteCase(2 * c.portrait, pw, ph);
    FramedPhoto out;
    out.photo = portrait.cleanPlate.scaled(c.frame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB32);
    const int x0 = std::clamp(int(c.across * c.frame.width()) - pw / 2, 0, c.frame.width() - pw);
    const int y0 = c.frame.height() - ph;
    int left = c.frame.width(), top = c.frame.height(), right = -1, bottom = -1;
    for (int y = 0; y < ph; ++y) {
        const auto* colour = reinterpret_cast<const QRgb*>(portrait.colour.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(out.photo.scanLine(y0 + y));
        for (int x = 0; x < pw; ++x) {
            const int a = portrait.alpha[std::size_t(y) * pw + x];
            if (a == 0)
                continue;
            const QRgb under = to[x0 + x];
            const auto mix = [a](int s, int b) { return (s * a + b * (255 - a) + 127) / 255; };
            to[x0 + x] =
                qRgb(mix(qRed(colour[x]), qRed(under)), mix(qGreen(colour[x]), qGreen(under)),
                     mix(qBlue(colour[x]), qBlue(under)));
            if (a >= 230) {
                left = std::min(left, x0 + x);
                right = std::max(right, x0 + x);
                top = std::min(top, y0 + y);
                bottom = std::max(bottom, y0 + y);
            }
        }
    }
    out.figure = QRect(QPoint(left, top), QPoint(right, bottom));
    return out;
}

class AutoFramingSetTest : public testing::Test {
protected:
    void SetUp() override {
        if (!mattePhotosAvailable())
            GTEST_SKIP() << "python3-skimage's photos are not installed";
    }
};

// Every case, with the backdrop found automatically: the framed head (the figure's top) lies in
// the upper half of the working view and the whole figure inside it, its bottom on the view's
// bottom edge. The cases vary the photo's size and shape, the person's height in it and how far
// off-centre they stand.
TEST_F(AutoFramingSetTest, HeadInTheUpperHalfAndTheFigureInsideTheFrame) {
    // The first twelve were looked at while the search was settled; the last four (portraits
    // made after the matte was settled) were not.
    const FramingCase cases[] = {
        {0, {640, 480}, 0.95, 0.50},  {1, {800, 600}, 0.70, 0.25},   {2, {600, 800}, 0.60, 0.70},
        {3, {1000, 750}, 0.85, 0.80}, {4, {540, 960}, 0.50, 0.40},   {5, {1600, 900}, 0.90, 0.15},
        {6, {450, 600}, 0.98, 0.55},  {7, {1024, 768}, 0.45, 0.60},  {8, {1500, 1000}, 0.75, 0.35},
        {9, {700, 700}, 0.80, 0.75},  {10, {750, 1000}, 0.65, 0.50}, {11, {1280, 720}, 0.55, 0.85},
        {16, {900, 600}, 0.80, 0.30}, {18, {480, 640}, 0.70, 0.60},  {20, {1200, 900}, 0.55, 0.70},
        {22, {800, 800}, 0.90, 0.45},
    };
    for (const FramingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "portrait " << c.portrait << ", " << c.frame.width()
                                        << " x " << c.frame.height());
        const FramedPhoto framed = framedPhoto(c);
        const std::optional<FoundFigure> found = findFigure(framed.photo, MatteOptions{});
        ASSERT_TRUE(found);
        EXPECT_TRUE(found->cutAtBottom);
        SubjectState subject;
        subject.subjectWidth = c.frame.width();
        subject.subjectHeight = c.frame.height();
        subject.setPlacement(framedPlacement(*found, c.frame));
        const QRect drawn = subject.workingRect();
        const double sx = double(drawn.width()) / c.frame.width();
        const double sy = double(drawn.height()) / c.frame.height();
        const double left = drawn.x() + framed.figure.left() * sx;
        const double right = drawn.x() + (framed.figure.right() + 1) * sx;
        const double top = drawn.y() + framed.figure.top() * sy;
        const double bottom = drawn.y() + (framed.figure.bottom() + 1) * sy;
        EXPECT_GE(top, 0);
        EXPECT_LT(top, 384 / 2);
        EXPECT_GE(left, -1);
        EXPECT_LE(right, 513);
        EXPECT_NEAR(bottom, 384, 3);
        // Centred on the figure: neither side of the view is left empty while the other is cut.
        EXPECT_NEAR((left + right) / 2, 256, 0.2 * 512);
    }
}

// A whole figure (not cut by the photo) fills its share of the frame and stands above the
// bottom; a wide one is held to the frame's width.
TEST(AutoFramingTest, AWholeFigureFillsItsShareAndAWideOneFitsTheWidth) {
    const QSize photo(2000, 1500);
    struct Case {
        QRectF box;
        double height; // expected drawn figure height on the working view
    };
    const Case cases[] = {
        {QRectF(800, 300, 400, 1000), 384 * 0.80},
        {QRectF(100, 600, 1800, 400), 512 * 0.90 * 400 / 1800},
    };
    for (const Case& c : cases) {
        FoundFigure figure{c.box, c.box.center().x(), false};
        SubjectState subject;
        subject.subjectWidth = photo.width();
        subject.subjectHeight = photo.height();
        subject.setPlacement(framedPlacement(figure, photo));
        const QRect drawn = subject.workingRect();
        const double s = double(drawn.height()) / photo.height();
        EXPECT_NEAR(c.box.height() * s, c.height, 2);
        EXPECT_NEAR(drawn.x() + c.box.center().x() * s, 256, 2);
        EXPECT_LE(drawn.y() + c.box.bottom() * s, 384);
    }
}

// Nothing is found in an empty backdrop, a frame the key keeps whole, or a null picture.
TEST(AutoFramingTest, NothingToFrame) {
    QImage backdrop(400, 300, QImage::Format_RGB32);
    backdrop.fill(qRgb(40, 190, 70));
    EXPECT_FALSE(findFigure(backdrop, MatteOptions{}));
    QImage grey(400, 300, QImage::Format_RGB32);
    grey.fill(qRgb(128, 120, 110));
    EXPECT_FALSE(findFigure(grey, MatteOptions{}));
    EXPECT_FALSE(findFigure(QImage(), MatteOptions{}));
}

// The figure is the largest region: specks of the backdrop the key kept do not move the box.
TEST(AutoFramingTest, TheLargestRegionIsTheFigure) {
    QImage alpha(100, 80, QImage::Format_Grayscale8);
    alpha.fill(0);
    for (int y = 20; y < 80; ++y)
        std::fill_n(alpha.scanLine(y) + 40, 20, 255);
    alpha.scanLine(3)[3] = 255;
    alpha.scanLine(10)[95] = 200;
    const std::optional<FoundFigure> found = findFigureInAlpha(alpha);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->box, QRectF(40, 20, 20, 60));
    EXPECT_DOUBLE_EQ(found->centreX, 50);
    EXPECT_TRUE(found->cutAtBottom);
}

} // namespace
