// Foregrounds of the double-layer 卡通动漫 gallery: a starry cartoon frame, a heart frame, clouds
// under a rainbow, seaweed and bubbles, a spaceship porthole, a candy border and a flower border.
#include <array>
#include <cmath>

#include <QLinearGradient>
#include <QRadialGradient>

#include "foreground_kit.h"
#include "scene_catalogue.h"

namespace lumivex::scenes {

namespace {

// Only the parts computed from W and H follow a change of scene size. Many positions below are
// literals arranged about x 512, such as the mirrored pair 110 and 914, and would have to be moved
// by hand.
constexpr double W = kSceneWidth;
constexpr double H = kSceneHeight;
const QColor kInk(60, 40, 70);

// Round joins keep the sharp tips of stars from growing long mitred spikes. The whole pen is
// replaced, so colour, dash style and cap left by earlier strokes go too.
QPen outline(double width = 5) {
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void starFrame(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(1401);
    QPainterPath opening;
    opening.addRoundedRect(QRectF(90, 80, 844, 608), 70, 70);
    const QPainterPath frame = frameAround(opening);
    p.setPen(outline(6));
    p.setBrush(QColor(120, 190, 255));
    p.drawPath(frame);
    p.setPen(QPen(QColor(255, 255, 255, 200), 6, Qt::DashLine, Qt::RoundCap));
    // The brush must be cleared here, or the dashed rectangle would be filled with the frame's
    // blue and close the opening.
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(40, 36, W - 80, H - 72), 50, 50);
    const std::array<QColor, 4> colours = {QColor(255, 220, 60), QColor(255, 130, 160),
                                           QColor(140, 240, 160), QColor(255, 170, 80)};
    p.setPen(outline(4));
    for (int i = 0; i < 26; ++i) {
        QPointF at;
        // The index deals stars out to the top, bottom, left and right in turn, so 26 stars give
        // the top and bottom seven each and the sides six each.
        const int edge = i % 4;
        const double t = rng.uniform(0.05, 0.95);
        at = edge == 0   ? QPointF(t * W, rng.uniform(20, 70))
             : edge == 1 ? QPointF(t * W, rng.uniform(H - 70, H - 20))
             : edge == 2 ? QPointF(rng.uniform(20, 80), t * H)
                         : QPointF(rng.uniform(W - 80, W - 20), t * H);
        p.setBrush(colours[rng.below(4)]);
        // Inner radii stay below 14 and outer ones start at 20, so the points keep their shape. A
        // star centred at y 70 with radius 36 reaches y 106, past the opening's top edge at 80.
        p.drawPath(starPath(at, rng.uniform(20, 36), rng.uniform(9, 14), rng.uniform(-20, 20)));
    }
    p.setBrush(QColor(255, 220, 60));
    p.drawPath(starPath(QPointF(130, 120), 70, 30, -12));
    p.drawPath(starPath(QPointF(900, 650), 60, 26, 10));
}

void heartFrame(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(1402);
    const QPainterPath opening = heartPath(QPointF(512, 370), 440);
    const QPainterPath frame = frameAround(opening);
    QLinearGradient pink(0, 0, 0, H);
    pink.setColorAt(0.0, QColor(255, 170, 200));
    pink.setColorAt(1.0, QColor(250, 120, 170));
    p.setPen(Qt::NoPen);
    p.setBrush(pink);
    p.drawPath(frame);
    p.setPen(outline(8));
    p.setBrush(Qt::NoBrush);
    // The frame was filled without a pen and the ink goes on the opening instead, because stroking
    // the frame path would also ink the canvas border.
    p.drawPath(opening);
    p.setPen(QPen(QColor(255, 255, 255, 220), 5, Qt::DotLine, Qt::RoundCap));
    p.drawPath(heartPath(QPointF(512, 360), 470));
    p.setPen(outline(3));
    for (int i = 0; i < 30; ++i) {
        const QPointF at(rng.uniform(0, W), rng.uniform(0, H));
        // Only the centre is tested, so a small heart may still overlap the rim. Skipped positions
        // are not replaced, which makes 30 an upper limit, and the colours follow i rather than
        // the hearts drawn.
        if (opening.contains(at)) {
            continue;
        }
        p.setBrush(i % 2 ? QColor(255, 80, 130) : QColor(255, 255, 255));
        p.drawPath(heartPath(at, rng.uniform(14, 30)));
    }
}

void rainbowClouds(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    // A rainbow arching over the person's head from cloud to cloud.
    const std::array<QColor, 7> bands = {
        QColor(255, 90, 90),  QColor(255, 160, 70),  QColor(255, 230, 90), QColor(110, 210, 110),
        QColor(90, 170, 255), QColor(120, 110, 230), QColor(190, 120, 230)};
    p.setBrush(Qt::NoBrush);
    for (int b = 0; b < 7; ++b) {
        p.setPen(QPen(bands[b], 22, Qt::SolidLine, Qt::FlatCap));
        // The radius shrinks by the pen width, 22, so neighbouring bands touch. It runs from 670
        // down to 538 about (512, 680), which puts even the innermost left foot at x -26, off the
        // canvas.
        const double r = 670 - b * 22;
        p.drawArc(QRectF(512 - r, 680 - r, r * 2, r * 2), 0, 180 * 16);
    }
    paintCartoonCloud(p, QPointF(110, 640), 320, Qt::white, kInk);
    paintCartoonCloud(p, QPointF(914, 640), 320, Qt::white, kInk);
    paintCartoonCloud(p, QPointF(60, 720), 260, QColor(240, 246, 255), kInk);
    paintCartoonCloud(p, QPointF(964, 720), 260, QColor(240, 246, 255), kInk);
    p.setPen(outline(3));
    p.setBrush(QColor(255, 230, 80));
    p.drawPath(starPath(QPointF(250, 140), 24, 10));
    p.drawPath(starPath(QPointF(790, 120), 20, 8));
}

void seaweedBubbles(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(1404);
    for (int i = 0; i < 8; ++i) {
        const bool left = i % 2 == 0;
        const double x = left ? rng.uniform(10, 200) : rng.uniform(824, W - 10);
        const double height = rng.uniform(300, 620);
        QPainterPath weed;
        weed.moveTo(x - 16, H + 10);
        // Truncation makes the plant a whole number of 60-pixel segments tall: a height of 590
        // gives 9 segments, or 540 pixels.
        const int segments = static_cast<int>(height / 60);
        for (int k = 1; k <= segments; ++k) {
            weed.quadTo(x + (k % 2 ? 40 : -40), H - k * 60 + 30, x, H - k * 60);
        }
        // The way down revisits the segments in reverse with each control point 16 further right,
        // so both edges bend together and the blade keeps some thickness. The path is left open at
        // the root, so the fill closes but no ink line crosses it.
        for (int k = segments; k >= 1; --k) {
            weed.quadTo(x + (k % 2 ? 56 : -24), H - k * 60 + 30, x + 16, H - (k - 1) * 60);
        }
        p.setPen(outline(4));
        p.setBrush(i % 3 ? QColor(70, 200, 120) : QColor(120, 220, 90));
        p.drawPath(weed);
    }
    p.setPen(outline(4));
    p.setBrush(QColor(250, 150, 90));
    p.drawPath(starPath(QPointF(120, 720), 50, 22, 8));
    p.setBrush(QColor(255, 120, 150));
    p.drawEllipse(QPointF(900, 730), 60, 34);
    p.setPen(QPen(QColor(255, 255, 255, 230), 3));
    for (int i = 0; i < 40; ++i) {
        const double x = rng.uniform(0, W);
        // About 70 percent of the bubbles within 180 pixels of x 512 are dropped to keep the
        // middle sparse. The chance is drawn only for those, so changing the limit can alter the
        // bubbles that follow.
        if (std::abs(x - 512) < 180 && rng.chance(0.7)) {
            continue;
        }
        const double r = rng.uniform(6, 26);
        const QPointF at(x, rng.uniform(0, H));
        p.setBrush(QColor(200, 240, 255, 70));
        p.drawEllipse(at, r, r);
        p.drawArc(QRectF(at.x() - r * 0.6, at.y() - r * 0.6, r * 0.8, r * 0.8), 100 * 16, 70 * 16);
    }
}

void porthole(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    QPainterPath opening;
    opening.addEllipse(QPointF(512, 400), 350, 350);
    const QPainterPath frame = frameAround(opening);
    QLinearGradient metal(0, 0, W, H);
    metal.setColorAt(0.0, QColor(200, 206, 220));
    metal.setColorAt(0.5, QColor(130, 140, 160));
    metal.setColorAt(1.0, QColor(90, 96, 116));
    p.setPen(Qt::NoPen);
    p.setBrush(metal);
    p.drawPath(frame);
    // Riveted ring and panel seams.
    QRadialGradient ring(QPointF(512, 400), 420);
    // Stops are fractions of the gradient radius 420: 0.82 falls at 344, just inside the window's
    // edge at 350, and 0.9 at 378, so the brightest tone runs under the rivets at 380.
    ring.setColorAt(0.82, QColor(230, 120, 60));
    ring.setColorAt(0.9, QColor(250, 170, 90));
    ring.setColorAt(1.0, QColor(180, 80, 40));
    QPainterPath band;
    band.addEllipse(QPointF(512, 400), 410, 410);
    band = band.subtracted(opening);
    p.setBrush(ring);
    p.setPen(outline(6));
    p.drawPath(band);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 60, 60));
    for (int k = 0; k < 20; ++k) {
        const double a = k * 6.2832 / 20;
        p.drawEllipse(QPointF(512 + std::cos(a) * 380, 400 + std::sin(a) * 380), 8, 8);
    }
    p.setPen(QPen(QColor(60, 66, 86), 3));
    for (double x : {80.0, 944.0}) {
        p.drawLine(QPointF(x, 0), QPointF(x, H));
    }
    // Control lights on the wall.
    const std::array<QColor, 3> lamps = {QColor(255, 80, 80), QColor(80, 255, 140),
                                         QColor(255, 220, 80)};
    for (int k = 0; k < 6; ++k) {
        const QPointF at(k < 3 ? 30 : 994, 300 + (k % 3) * 60);
        glow(p, at, 24, withAlpha(lamps[k % 3], 160));
        // The seam pen would otherwise outline the lamps, and the glare after the loop also relies
        // on no pen being set.
        p.setPen(Qt::NoPen);
        p.setBrush(lamps[k % 3]);
        p.drawEllipse(at, 9, 9);
    }
    // Glass glare across the window.
    p.setBrush(QColor(255, 255, 255, 40));
    QPainterPath glare;
    glare.moveTo(300, 130);
    glare.quadTo(380, 90, 460, 80);
    glare.lineTo(260, 300);
    glare.quadTo(262, 200, 300, 130);
    p.drawPath(glare);
}

void candyBorder(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(1406);
    // Candy canes up the sides and lollipops in the corners, sweets along the bottom.
    for (int side = 0; side < 2; ++side) {
        const double x = side ? 930 : 94;
        QPainterPath cane;
        cane.moveTo(x, H + 10);
        cane.lineTo(x, 200);
        // The arc must start where the stem ends, at (x, 200), or arcTo would add a joining line.
        // The left one starts at 180 degrees and sweeps clockwise, the right one at 0 and sweeps
        // anticlockwise, so both hooks curl inwards.
        cane.arcTo(QRectF(side ? x - 90 : x, 120, 90, 160), side ? 0 : 180, side ? 180 : -180);
        QPainterPathStroker stroker;
        stroker.setWidth(44);
        stroker.setCapStyle(Qt::RoundCap);
        // Turning the 44-wide stroke into a path lets the cane be filled, inked along its rim and
        // reused as the clip for its stripes.
        const QPainterPath body = stroker.createStroke(cane);
        p.setPen(outline(5));
        p.setBrush(Qt::white);
        p.drawPath(body);
        // The saved state is what removes the clip again; if it stayed, the sweets and lollipops
        // would be cut to the cane's shape.
        p.save();
        p.setClipPath(body);
        p.setPen(QPen(QColor(230, 50, 70), 14));
        for (int k = -20; k < 40; ++k) {
            p.drawLine(QPointF(x - 100, k * 40), QPointF(x + 100, k * 40 - 60));
        }
        p.restore();
    }
    const std::array<QColor, 4> colours = {QColor(255, 150, 200), QColor(140, 220, 255),
                                           QColor(255, 230, 100), QColor(170, 240, 160)};
    for (int i = 0; i < 16; ++i) {
        const QPointF at(30 + i * 64 + rng.uniform(-10, 10), H - rng.uniform(20, 50));
        p.setPen(outline(4));
        p.setBrush(colours[i % 4]);
        p.drawEllipse(at, 30, 22);
        p.drawPolygon(
            QPolygonF({at + QPointF(-28, 0), at + QPointF(-50, -16), at + QPointF(-50, 16)}));
        p.drawPolygon(
            QPolygonF({at + QPointF(28, 0), at + QPointF(50, -16), at + QPointF(50, 16)}));
    }
    for (const QPointF at : {QPointF(240, 80), QPointF(784, 80)}) {
        p.setPen(outline(4));
        p.setBrush(colours[rng.below(4)]);
        p.drawEllipse(at, 56, 56);
        p.setPen(QPen(QColor(255, 255, 255, 230), 8, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(at.x() - 34, at.y() - 34, 68, 68), 0, 270 * 16);
        p.drawArc(QRectF(at.x() - 16, at.y() - 16, 32, 32), 90 * 16, 270 * 16);
    }
}

void flowerBorder(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(1407);
    const std::array<QColor, 4> petals = {QColor(255, 120, 150), QColor(255, 230, 90),
                                          QColor(255, 255, 255), QColor(190, 140, 255)};
    // Big outlined daisies along the bottom and up the corners, with a smiling bee.
    auto daisy = [&](QPointF at, double r, const QColor& colour) {
        p.setPen(outline(4));
        p.setBrush(colour);
        // Six petals of radius 0.55 r sit 0.75 r out, so the flower reaches 1.3 r, or 52 pixels
        // for r = 40. The yellow disc is drawn last to cover where they meet, and its brush stays
        // set on p afterwards.
        for (int k = 0; k < 6; ++k) {
            const double a = k * 1.0472;
            p.drawEllipse(at + QPointF(std::cos(a), std::sin(a)) * r * 0.75, r * 0.55, r * 0.55);
        }
        p.setBrush(QColor(255, 200, 60));
        p.drawEllipse(at, r * 0.5, r * 0.5);
    };
    for (int i = 0; i < 12; ++i) {
        const double x = i * 92 + 20;
        // Only flowers more than 300 from x 512 get extra height, up to 60 pixels; the six middle
        // ones stay at H - 40, so the centre remains low.
        const double y = H - 40 - (std::abs(x - 512) > 300 ? rng.uniform(0, 60) : 0);
        p.setPen(outline(4));
        p.setBrush(QColor(90, 200, 90));
        p.drawRect(QRectF(x - 4, y, 8, H - y + 10));
        daisy(QPointF(x, y), rng.uniform(28, 44), petals[i % 4]);
    }
    for (int i = 0; i < 10; ++i) {
        const bool left = i % 2 == 0;
        daisy(QPointF(left ? rng.uniform(20, 90) : rng.uniform(934, 1004), rng.uniform(40, 640)),
              rng.uniform(22, 36), petals[rng.below(4)]);
    }
    const QPointF bee(860, 150);
    p.setPen(outline(4));
    p.setBrush(QColor(220, 240, 255));
    p.drawEllipse(bee + QPointF(-10, -34), 22, 16);
    p.drawEllipse(bee + QPointF(16, -34), 22, 16);
    p.setBrush(QColor(255, 210, 60));
    p.drawEllipse(bee, 44, 32);
    p.setBrush(kInk);
    p.drawRect(QRectF(bee.x() - 6, bee.y() - 30, 10, 60));
    p.drawEllipse(bee + QPointF(30, -6), 4, 4);
}

// Template deduction sizes the array from its entries, so a new foreground needs only a painter
// with the same signature and a line here.
constexpr std::array kForegrounds = {
    ForegroundEntry{"星星相框", 6, starFrame},     ForegroundEntry{"爱心相框", 1, heartFrame},
    ForegroundEntry{"彩虹云朵", 5, rainbowClouds}, ForegroundEntry{"海底泡泡", 3, seaweedBubbles},
    ForegroundEntry{"太空舷窗", 2, porthole},      ForegroundEntry{"糖果边框", 1, candyBorder},
    ForegroundEntry{"花朵边框", 4, flowerBorder},
};

} // namespace

// The span points into an array with static lifetime, so callers can hold it for the whole run
// without copying the entries.
std::span<const ForegroundEntry> cartoonForegrounds() {
    return kForegrounds;
}

} // namespace lumivex::scenes
