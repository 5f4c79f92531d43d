// Foregrounds of the double-layer 名胜古迹 gallery: a stone arch, a round moon gate, a colonnade,
// a gothic window, eaves hung with lanterns, a gilded picture frame and willows over a balustrade.
#include <array>
#include <cmath>

#include <QLinearGradient>
#include <QRadialGradient>

#include "foreground_kit.h"
#include "scene_catalogue.h"

namespace lumivex::scenes {

namespace {

// Paints decorative borders over an image that is handed in, leaving the middle clear for whatever
// is already there. Some painters build the opening as a path, derive the surrounding frame from
// it and fill that frame; the others just leave the middle undrawn. Later strokes cover earlier
// ones, so statement order is part of each picture. Painters that need randomness seed a local
// generator with a fixed number, so an extra draw shifts every random detail after it. The table
// at the end pairs each painter with its title and is handed out as a span.
constexpr double W = kSceneWidth;
constexpr double H = kSceneHeight;

// Stone texture over a shape: a base colour with noise and block joints.
void stoneFill(QPainter& p, Rng& rng, const QPainterPath& shape, const QColor& base, double block) {
    // The save and restore pair drops the clip set below, and also gives the caller back its own
    // pen and brush. Without it, everything the caller draws next would be cut to the stone shape.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(base);
    p.drawPath(shape);
    p.setClipPath(shape);
    // Both colours have the same RGB and differ in alpha alone, 0 and 170, so the noise varies how
    // strongly the darker tone covers the base.
    paintNoise(p, rng, QRectF(0, 0, W, H), withAlpha(scaled(base, 0.7), 0),
               withAlpha(scaled(base, 0.7), 170), 1.0, 40, 4);
    p.setPen(QPen(withAlpha(scaled(base, 0.55), 160), 2));
    // Courses are 0.6 of a block high, and odd rows shift by half a block so the vertical joints
    // are staggered. With block 90 the rows sit at 0, 54, 108 and the joints of row 1 start at x =
    // 45.
    for (double y = 0; y < H; y += block * 0.6) {
        p.drawLine(QPointF(0, y), QPointF(W, y));
        const int row = static_cast<int>(y / (block * 0.6));
        for (double x = (row % 2) * block / 2; x < W; x += block) {
            p.drawLine(QPointF(x, y), QPointF(x, y + block * 0.6));
        }
    }
    p.restore();
}

// Traces up the left side, over a half circle and down the right side. The arc box is span wide
// and centred on springY, so its ends meet the straight sides: 190, 834 and 360 give a span of
// 644, a radius of 322 and a crown at y = 38. The path runs 20 below bottom so its lower edge
// falls outside the picture.
QPainterPath archOpening(double left, double right, double springY, double bottom) {
    const double span = right - left;
    QPainterPath arch;
    arch.moveTo(left, bottom + 20);
    arch.lineTo(left, springY);
    arch.arcTo(QRectF(left, springY - span / 2, span, span), 180, -180);
    arch.lineTo(right, bottom + 20);
    arch.closeSubpath();
    return arch;
}

void stoneArch(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(1201);
    const QPainterPath opening = archOpening(190, 834, 360, H);
    const QPainterPath frame = frameAround(opening);
    stoneFill(p, rng, frame, QColor(176, 160, 136), 90);
    paintFrame(p, frame, opening, Qt::NoBrush, QColor(230, 220, 200, 160), QColor(60, 50, 40, 140),
               10);
    // Voussoirs around the arch and ivy hanging at the corner.
    p.setPen(QPen(QColor(90, 80, 66, 180), 3));
    // Fifteen radial joints bound fourteen stones. The centre (512, 360) and inner radius 322
    // repeat the geometry of the opening above, so they must change together with its arguments. k
    // = 0 starts at the left springing point (190, 360), and k = 7 points straight up.
    for (int k = 0; k <= 14; ++k) {
        const double a = 3.14159 * k / 14;
        const QPointF inner(512 - std::cos(a) * 322, 360 - std::sin(a) * 322);
        const QPointF outer(512 - std::cos(a) * 400, 360 - std::sin(a) * 400);
        p.drawLine(inner, outer);
    }
    p.setBrush(Qt::NoBrush);
    // QPainter measures arc angles in sixteenths of a degree, so 180 * 16 is the upper half
    // circle. Its box has radius 400 around (512, 360), which joins the outer ends of the stone
    // joints.
    p.drawArc(QRectF(112, -40, 800, 800), 0, 180 * 16);
    for (int i = 0; i < 5; ++i) {
        paintHangingVine(p, rng, 60 + i * 40, 200 + rng.uniform(0, 260), QColor(60, 110, 40),
                         QColor(0, 0, 0, 0));
        paintHangingVine(p, rng, W - 60 - i * 40, 160 + rng.uniform(0, 200), QColor(60, 110, 40),
                         QColor(0, 0, 0, 0));
    }
}

void moonGate(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(1202);
    // A whitewashed garden wall with a round opening and a tiled coping.
    QPainterPath opening;
    opening.addEllipse(QPointF(512, 420), 330, 360);
    QPainterPath clipBottom;
    clipBottom.addRect(QRectF(0, 0, W, H + 40));
    const QPainterPath frame = frameAround(opening);
    QLinearGradient wall(0, 0, 0, H);
    wall.setColorAt(0.0, QColor(246, 244, 236));
    wall.setColorAt(1.0, QColor(220, 216, 204));
    paintFrame(p, frame, opening, wall, QColor(255, 255, 255, 200), QColor(120, 110, 100, 160), 14);
    p.save();
    // Keeps the plaster noise on the wall and out of the round opening.
    p.setClipPath(frame);
    paintNoise(p, rng, QRectF(0, 0, W, H), QColor(180, 170, 150, 0), QColor(180, 170, 150, 90), 1.0,
               60, 4);
    p.restore();
    p.setPen(QPen(QColor(80, 84, 90), 16));
    p.setBrush(Qt::NoBrush);
    // The radii are 8 larger than those of the opening and the pen is 16 wide, so the inner edge
    // of the ring lands on the edge of the opening. The tiles painted next cover the top of the
    // ring.
    p.drawEllipse(QPointF(512, 420), 338, 368);
    // Roof tiles along the top.
    fillVertical(p, QRectF(0, 0, W, 50), {{0.0, QColor(40, 44, 50)}, {1.0, QColor(70, 74, 80)}});
    p.setPen(QPen(QColor(30, 32, 36), 2));
    for (int x = 0; x < W; x += 22) {
        p.drawLine(QPointF(x, 0), QPointF(x, 50));
    }
    p.setPen(Qt::NoPen);
    // Bamboo in front of the wall at the left.
    for (int i = 0; i < 5; ++i) {
        const double x = 30 + i * 28;
        p.setBrush(QColor(90, 140, 60));
        p.drawRect(QRectF(x, 60 + i * 20, 10, H));
        // The first joint sits 40 below the top of its stalk, then one follows every 70. Joints
        // are 12 wide on a 10 wide stalk, so they stick out by 1 on both sides.
        for (double y = 100 + i * 20; y < H; y += 70) {
            p.setBrush(QColor(60, 100, 40));
            p.drawRect(QRectF(x - 1, y, 12, 4));
            paintLeaf(p, QPointF(x + 10, y), rng.uniform(-30, 30), rng.uniform(50, 70),
                      QColor(70, 130, 50));
        }
    }
}

void colonnade(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    // Two marble columns at the sides under an entablature: standing inside a portico.
    const QColor marble(236, 230, 216);
    const QColor shade(160, 150, 136);
    // The two centres mirror each other around x = 512. Shafts start at 140, behind the capital
    // that is painted over them, and run past the bottom of the image.
    for (double x : {90.0, 934.0}) {
        QLinearGradient g(x - 70, 0, x + 70, 0);
        g.setColorAt(0.0, shade);
        g.setColorAt(0.35, marble);
        g.setColorAt(1.0, scaled(shade, 0.8));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRect(QRectF(x - 62, 140, 124, H));
        p.setPen(QPen(withAlpha(shade, 160), 2));
        for (int f = -3; f <= 3; ++f) {
            p.drawLine(QPointF(x + f * 16, 170), QPointF(x + f * 16, H));
        }
        // Turns the fluting pen off for the capital. The beam and its blocks after the loop also
        // rely on this to stay without outlines.
        p.setPen(Qt::NoPen);
        p.setBrush(marble);
        p.drawRect(QRectF(x - 84, 120, 168, 30));
        p.setBrush(shade);
        p.drawRect(QRectF(x - 76, 148, 152, 8));
    }
    QLinearGradient beam(0, 0, 0, 130);
    beam.setColorAt(0.0, QColor(210, 204, 190));
    beam.setColorAt(1.0, QColor(236, 230, 216));
    p.setBrush(beam);
    p.drawRect(QRectF(0, 0, W, 120));
    p.setBrush(shade);
    for (int k = 0; k < 24; ++k) {
        p.drawRect(QRectF(10 + k * 44, 40, 22, 40)); // triglyphs
    }
    p.drawRect(QRectF(0, 110, W, 10));
    // Steps at the very bottom.
    fillVertical(p, QRectF(0, 730, W, 38), {{0.0, marble}, {1.0, shade}});
}

void gothicWindow(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(1204);
    // A pointed window in a castle wall; the sill runs along the bottom.
    QPainterPath opening;
    opening.moveTo(230, H - 60);
    opening.lineTo(230, 330);
    // The two curves leave the sides almost vertically and reach (512, 40) at mirrored slopes,
    // which makes a point instead of a round crown.
    opening.quadTo(240, 120, 512, 40);
    opening.quadTo(784, 120, 794, 330);
    opening.lineTo(794, H - 60);
    opening.closeSubpath();
    const QPainterPath frame = frameAround(opening);
    stoneFill(p, rng, frame, QColor(130, 120, 116), 110);
    paintFrame(p, frame, opening, Qt::NoBrush, QColor(200, 190, 180, 170), QColor(30, 26, 24, 200),
               14);
    // Starts 10 above the lower edge of the opening, so the sill hides the frame edge there.
    fillVertical(p, QRectF(0, H - 70, W, 70),
                 {{0.0, QColor(170, 160, 150)}, {1.0, QColor(110, 100, 96)}});
    // A candle on the sill and a banner on the wall.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 230, 200));
    p.drawRect(QRectF(860, H - 140, 22, 72));
    // The halo goes down before the flame so that the flame stays crisp on top of it.
    glow(p, QPointF(871, H - 152), 60, QColor(255, 200, 100, 200));
    p.setBrush(QColor(255, 230, 150));
    p.drawEllipse(QPointF(871, H - 152), 5, 10);
    p.setBrush(QColor(140, 30, 40));
    QPainterPath banner;
    banner.moveTo(60, 80);
    banner.lineTo(170, 80);
    banner.lineTo(170, 420);
    banner.lineTo(115, 380);
    banner.lineTo(60, 420);
    banner.closeSubpath();
    p.drawPath(banner);
    p.setBrush(QColor(230, 190, 80));
    p.drawPath(starPath(QPointF(115, 200), 34, 14));
}

void lanternEaves(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    // The underside of a temple eave across the top with upturned corners, red pillars at the
    // sides and lanterns hanging from it.
    QPainterPath eave;
    eave.moveTo(-10, -10);
    eave.lineTo(W + 10, -10);
    eave.lineTo(W + 10, 150);
    // The underside is level at y = 96 between x = 220 and W - 220 and bends down to 150 at the
    // corners. The lantern cords start at the same 96.
    eave.quadTo(W - 60, 90, W - 220, 96);
    eave.lineTo(220, 96);
    eave.quadTo(60, 90, -10, 150);
    eave.closeSubpath();
    QLinearGradient roof(0, 0, 0, 150);
    roof.setColorAt(0.0, QColor(40, 50, 60));
    roof.setColorAt(1.0, QColor(70, 80, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(roof);
    p.drawPath(eave);
    p.setBrush(QColor(30, 100, 90));
    p.drawRect(QRectF(0, 0, W, 40));
    p.setPen(QPen(QColor(220, 180, 60), 4));
    p.drawLine(QPointF(0, 40), QPointF(W, 40));
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 32; ++k) {
        p.setBrush(k % 2 ? QColor(40, 120, 110) : QColor(180, 50, 40));
        p.drawRect(QRectF(k * 32, 44, 30, 24));
    }
    for (double x : {0.0, 944.0}) {
        QLinearGradient g(x, 0, x + 80, 0);
        g.setColorAt(0.0, QColor(120, 20, 20));
        g.setColorAt(0.5, QColor(200, 40, 36));
        g.setColorAt(1.0, QColor(110, 20, 20));
        p.setBrush(g);
        p.drawRect(QRectF(x, 60, 80, H));
    }
    for (double x : {170.0, 300.0, 724.0, 854.0}) {
        p.setPen(QPen(QColor(40, 30, 30), 2));
        // The drop grows by 0.3 per pixel towards the middle: the lanterns at 170 and 854 hang 120
        // below the eave, those at 300 and 724 hang 159.
        const double drop = x < 512 ? 120 + (x - 170) * 0.3 : 120 + (854 - x) * 0.3;
        p.drawLine(QPointF(x, 96), QPointF(x, 96 + drop));
        QRadialGradient g(QPointF(x - 10, 96 + drop + 30), 60);
        g.setColorAt(0.0, QColor(255, 200, 120));
        g.setColorAt(0.6, QColor(230, 50, 40));
        g.setColorAt(1.0, QColor(150, 20, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        // The body spans from 2 to 78 below the end of the cord. The gold caps at 0 to 8 and 74 to
        // 82 are painted afterwards and overlap both ends of it.
        p.drawEllipse(QPointF(x, 96 + drop + 40), 44, 38);
        p.setBrush(QColor(230, 180, 60));
        p.drawRect(QRectF(x - 18, 96 + drop, 36, 8));
        p.drawRect(QRectF(x - 18, 96 + drop + 74, 36, 8));
        p.setPen(QPen(QColor(230, 180, 60), 2));
        for (int t = -2; t <= 2; ++t) {
            p.drawLine(QPointF(x + t * 5, 96 + drop + 82), QPointF(x + t * 6, 96 + drop + 120));
        }
    }
}

void giltFrame(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    QPainterPath opening;
    opening.addRoundedRect(QRectF(120, 90, 784, 588), 16, 16);
    const QPainterPath frame = frameAround(opening);
    QLinearGradient gold(0, 0, W, H);
    gold.setColorAt(0.0, QColor(250, 220, 130));
    gold.setColorAt(0.3, QColor(190, 140, 50));
    gold.setColorAt(0.55, QColor(250, 226, 150));
    gold.setColorAt(0.8, QColor(170, 120, 40));
    gold.setColorAt(1.0, QColor(230, 190, 100));
    paintFrame(p, frame, opening, gold, QColor(255, 246, 200, 200), QColor(90, 60, 20, 200), 12);
    // Moulding lines and corner ornaments.
    p.setBrush(Qt::NoBrush);
    for (int k = 0; k < 3; ++k) {
        p.setPen(QPen(k % 2 ? QColor(120, 80, 20, 180) : QColor(255, 240, 190, 160), 3));
        // Each step insets the left by 26 and the top by 20 and takes twice that off the width and
        // height, which keeps the outline centred. The innermost starts at (82, 64), still outside
        // the opening at (120, 90).
        p.drawRoundedRect(QRectF(30 + k * 26, 24 + k * 20, W - 60 - k * 52, H - 48 - k * 40), 10,
                          10);
    }
    for (const QPointF c :
         {QPointF(70, 60), QPointF(954, 60), QPointF(70, 708), QPointF(954, 708)}) {
        p.setPen(Qt::NoPen);
        QRadialGradient g(c - QPointF(10, 10), 70);
        g.setColorAt(0.0, QColor(255, 240, 180));
        g.setColorAt(1.0, QColor(160, 110, 40));
        p.setBrush(g);
        // Six petals turn around c in steps of 60 degrees. Translating first makes c the pivot,
        // and restoring after each petal stops the transforms from adding up.
        for (int k = 0; k < 6; ++k) {
            p.save();
            p.translate(c);
            p.rotate(k * 60);
            p.drawEllipse(QPointF(0, -30), 16, 30);
            p.restore();
        }
        p.setBrush(QColor(200, 60, 60));
        p.drawEllipse(c, 14, 14);
    }
}

void willowBalustrade(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(1207);
    // Willow strands hanging from the top and a carved stone balustrade along the bottom.
    for (int i = 0; i < 160; ++i) {
        const double x = rng.uniform(-20, W + 20);
        // Zero at the middle and about 1 at the sides. Squaring it below keeps the view open:
        // strands are 80 to 140 long at the centre and 560 to 620 at the edges.
        const double edge = std::abs(x - W / 2) / (W / 2);
        const double length = 80 + edge * edge * 480 + rng.uniform(0, 60);
        QPainterPath strand;
        strand.moveTo(x, -10);
        strand.quadTo(x + rng.uniform(-20, 20), length * 0.5, x + rng.uniform(-40, 40), length);
        p.setPen(QPen(QColor(110, 140, 60, 200), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(strand);
        // A leaf about every 14 pixels. Truncating the count keeps the fraction below 1, as
        // pointAtPercent requires: a length of 100 gives k up to 6 and a last position of 0.84.
        for (int k = 0; k < static_cast<int>(length / 14); ++k) {
            const QPointF at = strand.pointAtPercent(k * 14 / length);
            paintLeaf(p, at, 80 + rng.uniform(-30, 30), rng.uniform(12, 20),
                      mix(QColor(90, 150, 50), QColor(170, 200, 90), rng.uniform()));
        }
    }
    const QColor stone(220, 214, 200);
    // The stone is painted after the willows, so it covers leaves that hang this low.
    fillVertical(p, QRectF(0, 640, W, 22), {{0.0, stone.lighter(110)}, {1.0, scaled(stone, 0.8)}});
    fillVertical(p, QRectF(0, 740, W, 28), {{0.0, stone}, {1.0, scaled(stone, 0.7)}});
    for (int x = 10; x < W; x += 56) {
        QPainterPath baluster;
        baluster.moveTo(x + 8, 662);
        baluster.cubicTo(x - 6, 690, x + 40, 690, x + 26, 662);
        baluster.lineTo(x + 22, 662);
        baluster.lineTo(x + 26, 740);
        baluster.cubicTo(x + 44, 710, x - 10, 710, x + 8, 740);
        baluster.closeSubpath();
        QLinearGradient g(x, 0, x + 34, 0);
        g.setColorAt(0.0, scaled(stone, 0.75));
        g.setColorAt(0.4, stone);
        g.setColorAt(1.0, scaled(stone, 0.7));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        // The 78 high post exactly fills the gap from the handrail at 662 to the base at 740.
        p.drawRect(QRectF(x + 6, 662, 22, 78));
        p.drawEllipse(QPointF(x + 17, 700), 16, 22);
    }
}

// The array size follows from the initialisers, so a new entry needs no other change here. Entry
// order is the order callers see.
constexpr std::array kForegrounds = {
    ForegroundEntry{"石拱门", 2, stoneArch},          ForegroundEntry{"月洞门", 1, moonGate},
    ForegroundEntry{"廊柱远眺", 2, colonnade},        ForegroundEntry{"城堡之窗", 5, gothicWindow},
    ForegroundEntry{"檐下灯笼", 0, lanternEaves},     ForegroundEntry{"金色画框", 6, giltFrame},
    ForegroundEntry{"柳岸石栏", 4, willowBalustrade},
};

} // namespace

// The span refers to an array with static storage, so callers may keep it for the life of the
// program.
std::span<const ForegroundEntry> landmarkForegrounds() {
    return kForegrounds;
}

} // namespace lumivex::scenes
