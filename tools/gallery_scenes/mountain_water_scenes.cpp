// 山水风景: ink-wash peaks and rivers, mist layers, reflections, karst hills and blue-green
// landscapes in the manner of Chinese painting.
#include <array>
#include <cmath>

#include <QLinearGradient>
#include <QRadialGradient>

#include "scene_catalogue.h"
#include "scene_kit.h"

namespace lumivex::scenes {

namespace {

constexpr double W = kSceneWidth;
constexpr double H = kSceneHeight;

// Serves as the default paper tone and also as the mist colour passed to inkRange, so the feet of
// the ranges wash out into the same colour as the sheet behind them.
const QColor kPaper(238, 230, 212);

// Lays an opaque fill first, then noise whose two colours run from alpha 0 to alpha 160, so the
// mottling only darkens the tone in patches. It covers the whole canvas and therefore has to come
// before anything else in a scene.
void paper(QPainter& p, Rng& rng, const QColor& tone = kPaper) {
    p.fillRect(QRectF(0, 0, W, H), tone);
    paintNoise(p, rng, QRectF(0, 0, W, H), withAlpha(scaled(tone, 0.94), 0),
               withAlpha(scaled(tone, 0.9), 160), 0.6, 64, 5);
}

// A range of ink peaks: dark at the crest, washing out into mist towards the base.
void inkRange(QPainter& p, Rng& rng, double base, int count, double minH, double maxH,
              const QColor& ink, double fadeTo, const QColor& mistColour) {
    // The range is kept as a path because it is used twice, once to be filled and once as the clip
    // for the texture strokes. Passing rng by reference means the draws made here also shift the
    // values that later shapes in the scene receive.
    const QPainterPath range = peaks(rng, base, count, minH, maxH, 50, 130, 22);
    // The gradient is tied to the tallest possible crest, not the actual one: with base 360 and
    // maxH 260 it runs from y 100 to y 380. Lower peaks therefore start part of the way down the
    // ramp and look paler at the top. fadeTo sets the share of mistColour at the foot, so 0.9
    // nearly dissolves it and 0.3 keeps it dark.
    QLinearGradient g(0, base - maxH, 0, base + 20);
    g.setColorAt(0.0, ink);
    g.setColorAt(0.55, mix(ink, mistColour, 0.4));
    g.setColorAt(1.0, mix(ink, mistColour, fadeTo));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(range);
    // Texture strokes (cun) inside the range.
    p.save();
    // Strokes are scattered over the full width and height of the band, and the clip discards what
    // falls in the sky between peaks. A range with low peaks therefore shows fewer than the 90
    // strokes drawn.
    p.setClipPath(range);
    p.setPen(QPen(withAlpha(scaled(ink, 0.6), 70), 1.4));
    for (int i = 0; i < 90; ++i) {
        const double x = rng.uniform(0, W);
        const double y = rng.uniform(base - maxH, base);
        QPainterPath stroke;
        stroke.moveTo(x, y);
        stroke.quadTo(x + rng.uniform(-6, 6), y + 14, x + rng.uniform(-16, 16), y + 30);
        p.drawPath(stroke);
    }
    // Drops the clip before the mist is painted; otherwise the mist would stop at the outline of
    // the range instead of drifting across the gaps.
    p.restore();
    paintMist(p, base, 90, withAlpha(mistColour, 220));
}

// Takes the top left corner of a 34 by 34 stamp, so a seal at (80, 90) ends at (114, 124). The pen
// is switched off again at the end, so shapes drawn next get no outline unless they set one.
void seal(QPainter& p, QPointF at) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(180, 40, 36, 220));
    p.drawRoundedRect(QRectF(at.x(), at.y(), 34, 34), 3, 3);
    p.setPen(QPen(QColor(250, 230, 210, 220), 2.5));
    p.drawLine(QPointF(at.x() + 9, at.y() + 8), QPointF(at.x() + 9, at.y() + 26));
    p.drawLine(QPointF(at.x() + 17, at.y() + 8), QPointF(at.x() + 26, at.y() + 8));
    p.drawLine(QPointF(at.x() + 17, at.y() + 17), QPointF(at.x() + 26, at.y() + 17));
    p.drawLine(QPointF(at.x() + 17, at.y() + 26), QPointF(at.x() + 26, at.y() + 26));
    p.setPen(Qt::NoPen);
}

// Grows upwards from root, with every measure a fraction of size, so one routine serves both small
// cliff pines and a tall foreground tree. It leaves the pen off and the foliage brush set on the
// painter.
void inkPine(QPainter& p, Rng& rng, QPointF root, double size, const QColor& ink) {
    p.setPen(QPen(ink, size * 0.06, Qt::SolidLine, Qt::RoundCap));
    QPainterPath trunk;
    trunk.moveTo(root);
    trunk.cubicTo(root + QPointF(size * 0.3, -size * 0.3), root + QPointF(-size * 0.2, -size * 0.6),
                  root + QPointF(size * 0.1, -size));
    p.drawPath(trunk);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(ink, 210));
    for (int k = 0; k < 6; ++k) {
        // Pads climb from 0.35 to 0.95 of the height. For size 170 the lowest sits 59.5 px above
        // the root and the highest 161.5 px.
        const double t = 0.35 + k * 0.12;
        const QPointF at = root + QPointF(rng.uniform(-0.1, 0.2) * size, -t * size);
        // Even k goes left and odd k goes right. The shift of 0.18 of the size is smaller than the
        // pad's half width of 0.26, so each pad still reaches across its own centre point and the
        // foliage does not split into two columns.
        const double side = k % 2 ? 1 : -1;
        p.drawEllipse(at + QPointF(side * size * 0.18, 0), size * 0.26, size * 0.06);
    }
}

void inkPeaks(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(301);
    paper(p, rng);
    // Ranges go from far to near, each with a lower base, darker ink, fewer peaks and greater
    // height. The order matters, because each call ends with mist over its own foot and the next
    // range has to cover part of that mist to stand in front of it.
    inkRange(p, rng, 360, 5, 140, 260, QColor(150, 150, 146), 0.9, kPaper);
    inkRange(p, rng, 500, 4, 160, 300, QColor(96, 98, 96), 0.9, kPaper);
    inkRange(p, rng, 660, 3, 180, 340, QColor(46, 48, 48), 0.85, kPaper);
    inkPine(p, rng, QPointF(860, 700), 170, QColor(30, 32, 30));
    // Birds.
    p.setPen(QPen(QColor(40, 40, 40, 200), 2));
    for (int i = 0; i < 5; ++i) {
        // Birds advance 34 px each with a jitter of up to 10 px either way, so neighbours stay at
        // least 14 px apart and keep their left to right order.
        const QPointF at(300 + i * 34 + rng.uniform(-10, 10), 150 + rng.uniform(-20, 20));
        QPainterPath bird;
        bird.moveTo(at + QPointF(-9, -3));
        bird.quadTo(at + QPointF(-4, -6), at);
        bird.quadTo(at + QPointF(4, -6), at + QPointF(9, -3));
        p.drawPath(bird);
    }
    seal(p, QPointF(80, 90));
    // Ends painting before addGrain receives the same image, since Qt allows only one active
    // painter on an image at a time. The grain comes last so that it lies over all the ink.
    p.end();
    addGrain(canvas, 31, 3);
}

// The point is the middle of the boat at the waterline and size is half the hull length: size 60
// at x 620 gives a hull from 560 to 680. The rod reaches much further, to 1.8 times size, which is
// x 728 here, so leave room on the right. The painter keeps the ink brush and a 2 px pen
// afterwards.
void fishingBoat(QPainter& p, QPointF at, double size, const QColor& ink) {
    QPainterPath hull;
    hull.moveTo(at + QPointF(-size, 0));
    // One curve runs out along the keel and a shallower one comes back, which leaves a thin
    // crescent between them instead of a solid half disc.
    hull.quadTo(at + QPointF(0, size * 0.35), at + QPointF(size, -size * 0.05));
    hull.lineTo(at + QPointF(size * 0.8, size * 0.06));
    hull.quadTo(at + QPointF(0, size * 0.3), at + QPointF(-size * 0.85, size * 0.05));
    hull.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(hull);
    p.drawEllipse(at + QPointF(-size * 0.1, -size * 0.08), size * 0.3, size * 0.16);
    p.setPen(QPen(ink, 2));
    p.drawLine(at + QPointF(size * 0.3, -size * 0.1), at + QPointF(size * 0.35, -size * 0.42));
    p.drawEllipse(at + QPointF(size * 0.35, -size * 0.5), size * 0.07, size * 0.08);
    p.drawLine(at + QPointF(size * 0.45, -size * 0.3), at + QPointF(size * 1.8, -size * 0.9));
}

void riverBoat(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(302);
    paper(p, rng, QColor(232, 226, 210));
    // The second range uses the same value, 470, as its base, so its foot meets the line handed to
    // reflect. Changing one means changing the other.
    const int water = 470;
    inkRange(p, rng, 400, 5, 120, 220, QColor(140, 144, 140), 0.95, QColor(232, 226, 210));
    inkRange(p, rng, 470, 4, 90, 250, QColor(70, 74, 72), 0.3, QColor(232, 226, 210));
    // The first painter has to be closed because reflect works on the canvas itself. What should
    // be part of the reflection must be drawn before this point, and the boat, streaks and reeds
    // come after it.
    p.end();
    reflect(canvas, water, QColor(226, 222, 210), 0.7, 4);
    QPainter q(&canvas);
    // A new painter starts from Qt's defaults, so the hints given to the first one have to be set
    // again.
    q.setRenderHints(smoothHints());
    q.setPen(QPen(QColor(90, 90, 90, 80), 1.5));
    for (int i = 0; i < 50; ++i) {
        const double y = rng.uniform(water + 20, H);
        const double x = rng.uniform(0, W);
        // Streaks lengthen with distance below the waterline, which gives the flat water depth: 36
        // px at y 490 and 90 px at y 670.
        q.drawLine(QPointF(x, y), QPointF(x + 30 + (y - water) * 0.3, y));
    }
    fishingBoat(q, QPointF(620, 590), 60, QColor(40, 40, 40));
    // Reeds in the lower left.
    q.setPen(QPen(QColor(50, 50, 46, 210), 2));
    for (int i = 0; i < 50; ++i) {
        const double x = rng.uniform(0, 260);
        QPainterPath reed;
        reed.moveTo(x, H);
        reed.quadTo(x + rng.uniform(-10, 10), H - 80, x + rng.uniform(-30, 30),
                    H - rng.uniform(100, 230));
        q.drawPath(reed);
    }
    seal(q, QPointF(910, 80));
    q.end();
    addGrain(canvas, 32, 3);
}

void cloudSea(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(303);
    fillVertical(
        p, QRectF(0, 0, W, H),
        {{0.0, QColor(250, 200, 150)}, {0.5, QColor(255, 236, 210)}, {1.0, QColor(250, 246, 240)}});
    glow(p, QPointF(700, 300), 360, QColor(255, 230, 180, 160));
    p.setPen(Qt::NoPen);
    const std::array<QColor, 3> rock = {QColor(150, 130, 140), QColor(100, 86, 96),
                                        QColor(56, 46, 56)};
    // Each pass paints a range and then its clouds, so a cloud bank hides the foot of its own
    // range while the next, darker range rises in front of it. Painting all the peaks first would
    // put every cloud in front and lose the depth.
    for (int r = 0; r < 3; ++r) {
        QLinearGradient g(0, 150 + r * 80, 0, 600);
        g.setColorAt(0.0, rock[r]);
        g.setColorAt(1.0, mix(rock[r], QColor(255, 246, 240), 0.7));
        p.setBrush(g);
        // The range steps down 60 px per pass and gains one peak: base 520 with 3 peaks first,
        // base 640 with 5 peaks last. The height limits grow by 40 px as well, so the nearest
        // range is also the tallest.
        p.drawPath(peaks(rng, 520 + r * 60, 3 + r, 150 + r * 40, 300 + r * 40, 40, 90, 20));
        // The sea of clouds rolling between the peaks.
        for (int c = 0; c < 16; ++c) {
            paintCloud(p, rng, QPointF(rng.uniform(-50, W + 50), 470 + r * 90 + rng.uniform(0, 40)),
                       rng.uniform(200, 380), QColor(255, 252, 248, 235),
                       QColor(230, 220, 226, 210));
        }
    }
    // Starts at alpha 0 so that no edge shows at y 620, and ends opaque at the bottom. The pine
    // follows this veil, which keeps its trunk dark down to the canvas edge.
    fillVertical(p, QRectF(0, 620, W, H - 620),
                 {{0.0, QColor(255, 250, 246, 0)},
                  {0.5, QColor(255, 250, 246, 240)},
                  {1.0, QColor(246, 240, 240)}});
    inkPine(p, rng, QPointF(120, H), 300, QColor(40, 34, 36));
    p.end();
    addGrain(canvas, 33, 3);
}

void karstRiver(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(304);
    const int water = 450;
    // Paints the sky only down to the waterline. The area below gets no fill of its own here and
    // is left to the reflect call.
    fillVertical(p, QRectF(0, 0, W, water),
                 {{0.0, QColor(170, 196, 200)}, {1.0, QColor(226, 232, 222)}});
    // Karst towers: tall, rounded, steep.
    auto towers = [&](int count, double base, double minH, double maxH, const QColor& c) {
        for (int i = 0; i < count; ++i) {
            // Splits a span 50 px wider than the canvas on each side into count equal slots and
            // puts one tower centre in each, between 10 and 90 percent of the slot. This avoids
            // bare stretches while the spacing still looks irregular.
            const double x = (i + rng.uniform(0.1, 0.9)) * (W + 100) / count - 50;
            const double h = rng.uniform(minH, maxH);
            // This is half the width of the tower: a height of 300 gives 114 to 165, so the foot
            // is 228 to 330 px across.
            const double w = h * rng.uniform(0.38, 0.55);
            QPainterPath hill;
            hill.moveTo(x - w, base);
            // The last control point is level with the summit, as is the first one of the next
            // curve, so the two halves join in a flat, rounded crown. The low control points keep
            // the walls steep.
            hill.cubicTo(x - w * 0.7, base - h * 0.7, x - w * 0.5, base - h, x, base - h);
            hill.cubicTo(x + w * 0.5, base - h, x + w * 0.7, base - h * 0.7, x + w, base);
            hill.closeSubpath();
            QLinearGradient g(0, base - h, 0, base);
            g.setColorAt(0.0, c);
            g.setColorAt(1.0, mix(c, QColor(226, 232, 222), 0.5));
            p.setBrush(g);
            p.drawPath(hill);
        }
    };
    // The towers helper sets only a brush, so the outline has to be switched off before its first
    // call.
    p.setPen(Qt::NoPen);
    // Three rows from far to near, with fewer, taller and darker towers each time. The mist
    // between the calls lies over the row just drawn and behind the next.
    towers(9, water, 120, 200, QColor(150, 176, 170));
    paintMist(p, water - 40, 80, QColor(236, 240, 232, 200));
    towers(6, water, 180, 300, QColor(70, 116, 96));
    paintMist(p, water - 10, 50, QColor(236, 240, 232, 160));
    towers(3, water + 4, 250, 360, QColor(36, 76, 60));
    p.end();
    reflect(canvas, water, QColor(120, 160, 150), 0.3, 2);
    QPainter q(&canvas);
    q.setRenderHints(smoothHints());
    // A bamboo raft.
    q.setPen(Qt::NoPen);
    q.setBrush(QColor(90, 70, 40));
    // The raft is painted after reflect, so it stays crisp. Its top edge at y 600 is where the
    // figure's body, 540 to 600, stands.
    q.drawRoundedRect(QRectF(380, 600, 200, 14), 6, 6);
    q.setBrush(QColor(40, 40, 40));
    q.drawRect(QRectF(520, 540, 8, 60));
    q.drawEllipse(QPointF(524, 532), 10, 10);
    q.setBrush(QColor(210, 190, 140));
    QPainterPath hat;
    // The path is left open on purpose of shape only: filling closes it implicitly, and with no
    // pen the brim needs no line. It covers the top of the head, which spans y 522 to 542.
    hat.moveTo(504, 530);
    hat.lineTo(524, 514);
    hat.lineTo(544, 530);
    q.drawPath(hat);
    q.setPen(QPen(QColor(60, 50, 30), 3));
    q.drawLine(QPointF(520, 560), QPointF(470, 640));
    q.setPen(QPen(QColor(255, 255, 255, 60), 1.4));
    for (int i = 0; i < 60; ++i) {
        const double y = rng.uniform(water + 10, H);
        const double x = rng.uniform(0, W);
        q.drawLine(QPointF(x, y), QPointF(x + 20 + (y - water) * 0.25, y));
    }
    q.end();
    addGrain(canvas, 34, 3);
}

void blueGreen(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(305);
    paper(p, rng, QColor(236, 214, 170));
    p.setPen(Qt::NoPen);
    const std::array<QColor, 3> tops = {QColor(60, 130, 140), QColor(40, 110, 90),
                                        QColor(30, 80, 110)};
    for (int r = 0; r < 3; ++r) {
        const double base = 380 + r * 150;
        const QPainterPath range = peaks(rng, base, 4 + r, 150, 280, 60, 120, 16);
        // The gradient length equals the maximum height given to peaks, so the mineral colour
        // belongs to the highest crests and the ochre at stop 1.0 lands exactly on the base.
        QLinearGradient g(0, base - 280, 0, base);
        g.setColorAt(0.0, tops[r]);
        g.setColorAt(0.6, mix(tops[r], QColor(120, 170, 110), 0.6));
        g.setColorAt(1.0, QColor(200, 160, 100));
        p.setBrush(g);
        p.drawPath(range);
        p.save();
        p.setClipPath(range);
        p.setPen(QPen(QColor(30, 50, 40, 90), 1.5));
        p.setBrush(Qt::NoBrush);
        // Outlines the range 2 px lower than its edge, so the 1.5 px line falls inside the clip as
        // a contour just under the crest. The brush is off here because filling the moved path
        // would cover the gradient.
        p.drawPath(range.translated(0, 2));
        // Little green dots of vegetation on the slopes.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 70, 50, 200));
        for (int i = 0; i < 80; ++i) {
            // Dots are thrown across the whole width between 40 and 260 px above the base, and the
            // clip removes those that land in the sky.
            p.drawEllipse(QPointF(rng.uniform(0, W), base - rng.uniform(40, 260)),
                          rng.uniform(2, 5), rng.uniform(2, 4));
        }
        p.restore();
        paintMist(p, base - 10, 40, QColor(246, 230, 200, 120));
    }
    // A pavilion on a ledge.
    p.setBrush(QColor(170, 50, 40));
    // The posts start at y 440, slightly above the eaves at y 444, so the roof drawn afterwards
    // hides their tops.
    p.drawRect(QRectF(752, 440, 6, 40));
    p.drawRect(QRectF(792, 440, 6, 40));
    p.setBrush(QColor(50, 50, 50));
    QPainterPath roof;
    roof.moveTo(730, 444);
    // The control point lies below the straight line from eave to ridge, so the slope sags by
    // about 7 px midway and the eaves seem to sweep outwards.
    roof.quadTo(760, 436, 775, 410);
    roof.quadTo(790, 436, 820, 444);
    roof.closeSubpath();
    p.drawPath(roof);
    glow(p, QPointF(180, 120), 90, QColor(250, 120, 80, 200));
    p.end();
    addGrain(canvas, 35, 3);
}

void pineWaterfall(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(306);
    paper(p, rng);
    const QColor ink(40, 42, 40);
    // Two steep cliffs with a white ribbon of water between them.
    p.setPen(Qt::NoPen);
    for (int side = 0; side < 2; ++side) {
        // Built inside the loop so that each cliff draws its own edge profile from rng; one shared
        // profile would make the two walls mirror each other.
        const Noise1D edge(rng);
        QPainterPath cliff;
        const double gap = side ? 600 : 470;
        cliff.moveTo(side ? W + 10 : -10, -10);
        for (int y = -10; y <= H + 10; y += 5) {
            // Positive offsets push either wall away from the gap. The term in y is zero at y 300
            // and 36 px at y 0, so before noise the opening is 130 px at its narrowest and 202 px
            // at the top. Dividing by 90.0 keeps the noise position fractional, so the edge bends
            // smoothly.
            cliff.lineTo(gap + (side ? 1 : -1) * (edge(y / 90.0) * 60 + std::abs(y - 300) * 0.12),
                         y);
        }
        cliff.lineTo(side ? W + 10 : -10, H + 10);
        cliff.closeSubpath();
        // Runs sideways from the gap to the canvas edge, so both cliffs are darkest beside the
        // water and the bare paper between them reads as white.
        QLinearGradient g(gap, 0, side ? W : 0, 0);
        g.setColorAt(0.0, withAlpha(ink, 230));
        g.setColorAt(0.4, withAlpha(ink, 110));
        g.setColorAt(1.0, withAlpha(ink, 40));
        p.setBrush(g);
        p.drawPath(cliff);
        p.save();
        p.setClipPath(cliff);
        p.setPen(QPen(withAlpha(ink, 90), 1.6));
        for (int i = 0; i < 140; ++i) {
            const double x = rng.uniform(0, W);
            const double y = rng.uniform(0, H);
            p.drawLine(QPointF(x, y), QPointF(x + rng.uniform(-8, 8), y + rng.uniform(10, 30)));
        }
        p.restore();
    }
    p.setPen(QPen(QColor(160, 160, 156, 120), 1.5));
    for (int i = 0; i < 40; ++i) {
        const double x = rng.uniform(490, 590);
        // Both ends share x, so the water falls straight. The top is at most y 300 and the bottom
        // at least y 350, so a line is never shorter than 50 px.
        p.drawLine(QPointF(x, rng.uniform(0, 300)), QPointF(x, rng.uniform(350, 640)));
    }
    paintMist(p, 660, 220, QColor(250, 246, 236, 200));
    paintMist(p, 260, 200, QColor(250, 246, 236, 90));
    inkPine(p, rng, QPointF(330, 330), 200, ink);
    inkPine(p, rng, QPointF(700, 520), 160, ink);
    seal(p, QPointF(920, 660));
    p.end();
    addGrain(canvas, 36, 3);
}

void misteryRain(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(307);
    const int water = 500;
    fillVertical(p, QRectF(0, 0, W, water),
                 {{0.0, QColor(176, 186, 190)}, {1.0, QColor(214, 220, 218)}});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(160, 172, 172));
    p.drawPath(ridge(rng, 420, 50, 220));
    paintMist(p, 420, 100, QColor(214, 220, 218, 220));
    p.setBrush(QColor(110, 126, 122));
    p.drawPath(ridge(rng, 480, 40, 180));
    // White-walled houses with dark tiled roofs on the water's edge.
    for (int i = 0; i < 7; ++i) {
        // Houses step 72 px with a jitter of 10, while widths run from 60 to 90, so neighbours may
        // overlap and the later one stands in front. The row ends by x 572, leaving the right side
        // to the willow.
        const double x = 40 + i * 72 + rng.uniform(-10, 10);
        const double w = rng.uniform(60, 90);
        const double h = rng.uniform(50, 80);
        p.setBrush(QColor(236, 236, 230));
        p.drawRect(QRectF(x, water - h, w, h));
        p.setBrush(QColor(50, 54, 58));
        QPainterPath roof;
        // Eaves overhang the walls by 8 px on each side and dip 4 px below the wall top, so no gap
        // shows between roof and wall.
        roof.moveTo(x - 8, water - h + 4);
        roof.lineTo(x + w / 2, water - h - 24);
        roof.lineTo(x + w + 8, water - h + 4);
        roof.closeSubpath();
        p.drawPath(roof);
        p.drawRect(QRectF(x + w * 0.3, water - h * 0.6, 10, 14));
    }
    p.end();
    reflect(canvas, water, QColor(150, 164, 164), 0.4, 3);
    QPainter q(&canvas);
    q.setRenderHints(smoothHints());
    // A willow in the foreground and slanting rain over everything.
    q.setPen(QPen(QColor(60, 66, 60), 10, Qt::SolidLine, Qt::RoundCap));
    q.drawLine(QPointF(930, H), QPointF(900, 120));
    q.setPen(QPen(QColor(80, 110, 80, 180), 1.8));
    for (int k = 0; k < 90; ++k) {
        const double sx = 900 + rng.uniform(-170, 100);
        const double sy = rng.uniform(100, 220);
        QPainterPath strand;
        strand.moveTo(sx, sy);
        // Strands have to be drawn before fishingBoat. The new painter still has no brush, so they
        // stay open lines; the boat leaves an ink brush behind that would fill each curve.
        strand.quadTo(sx - 10, sy + 100, sx - rng.uniform(0, 30), sy + rng.uniform(200, 420));
        q.drawPath(strand);
    }
    fishingBoat(q, QPointF(560, 610), 50, QColor(50, 54, 58));
    q.setPen(QPen(QColor(255, 255, 255, 70), 1));
    for (int i = 0; i < 600; ++i) {
        // Drops start up to 100 px beyond the right edge. Each one moves 6 px left while falling
        // 22, and the rain comes last so that it crosses the boat and willow too.
        const double x = rng.uniform(0, W + 100);
        const double y = rng.uniform(0, H);
        q.drawLine(QPointF(x, y), QPointF(x - 6, y + 22));
    }
    q.end();
    addGrain(canvas, 37, 3);
}

void alpineLake(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(308);
    const int water = 450;
    fillVertical(p, QRectF(0, 0, W, water),
                 {{0.0, QColor(40, 100, 180)}, {1.0, QColor(170, 210, 236)}});
    p.setPen(Qt::NoPen);
    const QPainterPath range = peaks(rng, water - 30, 3, 220, 330, 140, 240, 30);
    // Snow shading follows height on the canvas, not the single peak: near white at y 100, grey by
    // about y 257 and dark at the waterline. Summits differ in height, so taller ones carry more
    // white.
    QLinearGradient rock(0, 100, 0, water);
    rock.setColorAt(0.0, QColor(230, 236, 246));
    rock.setColorAt(0.45, QColor(150, 160, 180));
    rock.setColorAt(1.0, QColor(80, 90, 110));
    p.setBrush(rock);
    p.drawPath(range);
    p.save();
    // Keeps the noise off the sky. Its low colour has alpha 0, so parts of the rock gradient stay
    // bare between the dark patches.
    p.setClipPath(range);
    // Shadowed faces: the right half of every slope is darker.
    paintNoise(p, rng, QRectF(0, 80, W, water), QColor(60, 70, 100, 0), QColor(60, 70, 100, 200),
               0.7, 60, 3);
    p.restore();
    p.setBrush(QColor(36, 80, 60));
    p.drawPath(ridge(rng, water - 6, 12, 160));
    for (int i = 0; i < 80; ++i) {
        paintConifer(p, QPointF(rng.uniform(-20, W + 20), water), rng.uniform(20, 60),
                     QColor(24, 60, 44));
    }
    p.end();
    reflect(canvas, water, QColor(40, 170, 170), 0.45, 1.5);
    QPainter q(&canvas);
    q.setRenderHints(smoothHints());
    q.setPen(Qt::NoPen);
    for (int i = 0; i < 8; ++i) {
        QRadialGradient g(QPointF(rng.uniform(0, W), rng.uniform(680, H)), 90);
        g.setColorAt(0.0, QColor(140, 130, 110));
        g.setColorAt(1.0, QColor(70, 66, 60));
        q.setBrush(g);
        // Reuses the gradient's centre, so the light spot always sits in the middle of its stone.
        // Where the half width exceeds the gradient radius of 90, the rim colour simply continues.
        q.drawEllipse(g.center(), rng.uniform(60, 120), rng.uniform(30, 60));
    }
    q.end();
    addGrain(canvas, 38, 3);
}

// The array size is deduced, so a new scene needs just one more entry. Each function must take a
// QImage reference and return nothing, like the ones above.
constexpr std::array kScenes = {
    SceneEntry{"水墨群峰", inkPeaks},    SceneEntry{"江畔渔舟", riverBoat},
    SceneEntry{"云海仙山", cloudSea},    SceneEntry{"漓江倒影", karstRiver},
    SceneEntry{"青绿山水", blueGreen},   SceneEntry{"松壑飞泉", pineWaterfall},
    SceneEntry{"烟雨江南", misteryRain}, SceneEntry{"雪山湖泊", alpineLake},
};

} // namespace

// The span points into an array with static storage, so it stays valid for as long as the program
// runs and callers need not copy it.
std::span<const SceneEntry> mountainWaterScenes() {
    return kScenes;
}

} // namespace lumivex::scenes
