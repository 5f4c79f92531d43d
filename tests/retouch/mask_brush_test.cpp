/*
 * Checks what paintSegment leaves on the mask canvases and what segmentNear makes of lines far
 * outside them. Each test builds fresh black Surfaces, paints with a white pen and compares either
 * whole images with referenceLine or single pixels. The output mask has twice the size of the
 * working mask, so its expected coordinates and pen widths are doubled throughout.
 */
#include <climits>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "imaging/canvas.h"
#include "retouch/mask_brush.h"

namespace {

constexpr Colour kWhitePen = 0xFFFFFF;

// The four canvases at the booth's sizes, masks black, pens as retouching sets them.
struct Surfaces {
    Canvas mask{512, 384, kBlack};
    Canvas maskView{512, 384, kBlack};
    Canvas output{1024, 768, kBlack};
    Canvas preview{512, 384, kBlack};
    // Declared after the canvases because members are initialised in this order and it is built
    // from all four.
    BrushSurfaces refs{mask, maskView, output, preview};

    explicit Surfaces(int width) {
        for (Canvas* c : {&mask, &maskView, &output, &preview})
            c->setPenColour(kWhitePen);
        mask.setPenWidth(width);
        maskView.setPenWidth(width);
        preview.setPenWidth(width);
        output.setPenWidth(2 * width);
    }
};

// The same line drawn by the painter on a canvas-sized image, as the reference of what a segment
// must leave.
QImage referenceLine(QSize size, int width, QLine line) {
    // The same format as the canvas content, so the images compare pixel by pixel. The painter is
    // left without antialiasing, its default, so there are no grey edges.
    QImage image(size, QImage::Format_BGR888);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (line.p1() == line.p2())
        painter.drawPoint(line.p1());
    else
        painter.drawLine(line);
    return image;
}

TEST(MaskBrushTest, SegmentGoesOntoBothMasksAtDoubledCoordinatesAndWidth) {
    Surfaces s(6);
    const MaskArea area = paintSegment(s.refs, {10, 20}, {30, 40}, false);
    EXPECT_EQ(s.mask.content(), referenceLine({512, 384}, 6, QLine(10, 20, 30, 40)));
    EXPECT_EQ(s.output.content(), referenceLine({1024, 768}, 12, QLine(20, 40, 60, 80)));
    EXPECT_EQ(s.preview.content(), s.mask.content()) << "the feedback line";
    EXPECT_EQ(s.maskView.pointColour(20, 30), kBlack) << "only when the pointer is over it";
    // A pen of 6 reaches 3 pixels past the ends: from 10 - 3 = 7 to 30 + 3 = 33 is 27 pixels. On
    // the output mask a pen of 12 reaches 6: from 20 - 6 = 14 to 60 + 6 = 66 is 53.
    EXPECT_TRUE(area.mask.contains(QRect(7, 17, 27, 27)));
    EXPECT_TRUE(area.outputMask.contains(QRect(14, 34, 53, 53)));
    // Outside the stroke, so reporting the whole canvas as changed would fail.
    EXPECT_FALSE(area.mask.contains(QPoint(40, 50)));

    paintSegment(s.refs, {100, 100}, {100, 100}, true);
    EXPECT_EQ(s.maskView.pointColour(100, 100), kWhitePen) << "a dot over the mask view";
    EXPECT_EQ(s.output.pointColour(200, 200), kWhitePen);
}

TEST(MaskBrushTest, SegmentsLeavingTheCanvasAreClippedToIt) {
    struct Case {
        QPoint from, to;
    };
    // The dot at (-5, -5) lies outside, but the pen of 20 reaches 10 pixels and still marks the
    // corner. The last line is out of reach altogether, which is why an empty area is accepted
    // below.
    const Case cases[] = {{{-30, 10}, {40, 10}},    {{500, 380}, {600, 500}},
                          {{-5, -5}, {-5, -5}},     {{256, -100}, {256, 500}},
                          {{511, 383}, {530, 383}}, {{-200, -200}, {-100, -150}}};
    for (const Case& c : cases) {
        Surfaces s(20);
        const MaskArea area = paintSegment(s.refs, c.from, c.to, true);
        EXPECT_EQ(s.mask.content(), referenceLine({512, 384}, 20, QLine(c.from, c.to)))
            << c.from.x() << "," << c.from.y();
        EXPECT_EQ(s.output.content(), referenceLine({1024, 768}, 40, QLine(c.from * 2, c.to * 2)));
        EXPECT_TRUE(QRect(0, 0, 512, 384).contains(area.mask) || area.mask.isEmpty());
        EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(area.outputMask) || area.outputMask.isEmpty());
    }
}

TEST(MaskBrushTest, FarCoordinatesDrawTheVisiblePartOnly) {
    Surfaces s(10);
    // Doubling these for the output mask, or subtracting one from the other, does not fit in an
    // int.
    paintSegment(s.refs, {INT_MIN, 100}, {INT_MAX, 100}, false);
    for (int x : {0, 255, 511})
        EXPECT_EQ(s.mask.pointColour(x, 100), kWhitePen) << x;
    EXPECT_EQ(s.mask.pointColour(100, 120), kBlack);
    EXPECT_EQ(s.output.pointColour(1023, 200), kWhitePen);

    Surfaces away(10);
    // The line spans the full height but stays near INT_MIN in x, so it never comes near the
    // canvas.
    paintSegment(away.refs, {INT_MIN, INT_MIN}, {INT_MIN + 5, INT_MAX}, false);
    EXPECT_EQ(away.mask.content(), Surfaces(10).mask.content()) << "nothing near the canvas";
}

TEST(MaskBrushTest, SegmentNearKeepsNearSegmentsExactly) {
    const QRect canvas(0, 0, 512, 384);
    // A line only about 100 pixels outside must come back unchanged, as moving its ends could
    // alter which pixels are drawn.
    EXPECT_EQ(segmentNear(canvas, 10, -100, 5, 600, 5), QLine(-100, 5, 600, 5));
    const auto clipped = segmentNear(canvas, 10, -1000000, 50, 1000000, 50);
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->y1(), 50);
    // The new ends must lie beyond the pen's reach of 10 / 2 = 5: left of -5 and right of 512 + 5
    // = 517. Otherwise the round cap of a cut end would show on the canvas.
    EXPECT_LT(clipped->x1(), -5);
    EXPECT_GT(clipped->x2(), 517);
    EXPECT_FALSE(segmentNear(canvas, 10, -1000000, -1000000, -900000, -1000000));
}

} // namespace
