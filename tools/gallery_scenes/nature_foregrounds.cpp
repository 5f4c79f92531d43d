// Foregrounds of the double-layer 自然风景 gallery: hanging wisteria, framing branches, snowy fir
// boughs with falling snow, a garden fence, autumn maple leaves, reeds and a flower garland.
#include <array>
#include <cmath>

#include <QLinearGradient>
#include <QRadialGradient>

#include "foreground_kit.h"
#include "scene_catalogue.h"

namespace lumivex::scenes {

namespace {

constexpr double W = kSceneWidth;
constexpr double H = kSceneHeight;

// Like the other foregrounds here, it does not clear the canvas first: pixels it leaves unpainted
// keep what the caller put there.
void wisteria(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(1101);
    // A beam along the top edge with clusters hanging from it, longest at the sides.
    for (int i = 0; i < 28; ++i) {
        const double x = (i + rng.uniform(0.0, 1.0)) * W / 28;
        const double edge = std::abs(x - W / 2) / (W / 2);
        // Squaring edge keeps the middle short and lets the sides drop steeply. Before the random
        // 0 to 60 px, a cluster measures 60 px at the centre, 155 px halfway out and 440 px at the
        // border.
        const double length = 60 + edge * edge * 380 + rng.uniform(0, 60);
        QPainterPath cluster;
        cluster.moveTo(x, 0);
        const QColor purple = mix(QColor(170, 120, 220), QColor(230, 200, 250), rng.uniform());
        // Sets one floret every 7 px, so a 210 px cluster gets 30. Because k stops short of the
        // full length, t stays below 1 and the floret radii never shrink under 4 and 3.
        for (int k = 0; k < static_cast<int>(length / 7); ++k) {
            const double t = k * 7.0 / length;
            // Half the spread of the cluster, shrinking from 30 px at the beam towards 4 px at the
            // tip, which gives the tapering shape. The sine term adds a sideways bow of up to 10
            // px.
            const double width = (1 - t) * 26 + 4;
            const QPointF at(x + rng.uniform(-width, width) + std::sin(t * 3) * 10, k * 7.0);
            p.setPen(Qt::NoPen);
            p.setBrush(mix(purple, QColor(250, 240, 255), t * 0.6));
            p.drawEllipse(at, 6 - t * 2, 5 - t * 2);
        }
        paintLeaf(p, QPointF(x, 4), 60 + rng.uniform(0, 60), rng.uniform(40, 60),
                  QColor(90, 140, 50));
    }
    // Painted after the clusters, which start at y 0, so the beam hides their upper ends. The
    // leaves that follow are placed at y 20 and overlap its lower edge.
    fillVertical(p, QRectF(0, 0, W, 26), {{0.0, QColor(90, 60, 40)}, {1.0, QColor(60, 40, 26)}});
    for (int i = 0; i < 40; ++i) {
        paintLeaf(p, QPointF(rng.uniform(0, W), 20), rng.uniform(20, 160), rng.uniform(40, 70),
                  QColor(80, 130, 50));
    }
}

void branch(QPainter& p, Rng& rng, QPointF start, QPointF end, const QColor& leaf, double leafSize,
            int leaves) {
    QPainterPath twig;
    twig.moveTo(start);
    // The control point strays up to 60 px from the midpoint in each direction, so branches with
    // similar ends still bend differently.
    twig.quadTo((start + end) / 2 + QPointF(rng.uniform(-60, 60), rng.uniform(-60, 60)), end);
    p.setPen(QPen(QColor(70, 50, 36), 10, Qt::SolidLine, Qt::RoundCap));
    // Without this the open curve would be filled with whichever brush the previous branch's
    // leaves had left on the painter.
    p.setBrush(Qt::NoBrush);
    p.drawPath(twig);
    for (int k = 0; k < leaves; ++k) {
        // Leaves the first 15 percent of the twig bare, the part nearest the canvas edge. With 22
        // leaves the last one sits at about 0.96, just short of the tip.
        const double t = 0.15 + 0.85 * k / leaves;
        const QPointF at = twig.pointAtPercent(t);
        const double angle = twig.angleAtPercent(t);
        // Qt measures path angles counter-clockwise while painter rotation runs clockwise, hence
        // the minus sign. The 50 degree turn alternates, putting leaves on both sides of the twig.
        paintLeaf(p, at, -angle + (k % 2 ? 50 : -50) + rng.uniform(-20, 20),
                  leafSize * rng.uniform(0.7, 1.2), mix(leaf, leaf.lighter(140), rng.uniform()));
    }
}

void forestBranches(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(1102);
    const QColor green(50, 110, 40);
    // Branches start 20 px outside the canvas so that their round caps stay hidden. Those on the
    // left end by x 330 and those on the right at x 660 or beyond, which keeps the twigs out of
    // the middle.
    branch(p, rng, QPointF(-20, 80), QPointF(330, 200), green, 70, 22);
    branch(p, rng, QPointF(-20, 420), QPointF(250, 330), green, 64, 18);
    branch(p, rng, QPointF(-20, 700), QPointF(200, 600), green, 60, 14);
    branch(p, rng, QPointF(W + 20, 40), QPointF(660, 150), green, 72, 22);
    branch(p, rng, QPointF(W + 20, 380), QPointF(800, 300), green, 64, 18);
    branch(p, rng, QPointF(W + 20, 650), QPointF(830, 560), green, 60, 14);
    // Out-of-focus leaves very close to the lens.
    for (int i = 0; i < 6; ++i) {
        // Odd i goes to the left edge and even i to the right, three blurs on each side.
        const QPointF at(i % 2 ? rng.uniform(-40, 90) : rng.uniform(930, W + 40),
                         rng.uniform(0, H));
        // The gradient radius equals the horizontal half width of the ellipse, so the colour has
        // faded to nothing at its left and right ends.
        QRadialGradient g(at, 110);
        g.setColorAt(0.0, QColor(40, 90, 30, 230));
        g.setColorAt(0.7, QColor(40, 90, 30, 160));
        g.setColorAt(1.0, QColor(40, 90, 30, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(at, 110, 80);
    }
}

void firBough(QPainter& p, Rng& rng, QPointF start, QPointF end) {
    QPainterPath bough;
    bough.moveTo(start);
    // Moving the control point 40 px down lowers the middle of the curve by 20 px, so the bough
    // sags as if under weight.
    bough.quadTo((start + end) / 2 + QPointF(0, 40), end);
    p.setPen(QPen(QColor(60, 44, 34), 8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bough);
    for (int k = 0; k < 160; ++k) {
        const double t = rng.uniform(0, 1);
        const QPointF at = bough.pointAtPercent(t);
        const double a = rng.uniform(0, 6.2832);
        // Needles shorten from 31.2 px at the start of the bough to 15.6 px at its tip.
        const double len = 26 * (1.2 - t * 0.6);
        p.setPen(QPen(mix(QColor(20, 70, 50), QColor(60, 120, 80), rng.uniform()), 3, Qt::SolidLine,
                      Qt::RoundCap));
        // Squeezing the sine to 0.6 and adding 0.5 turns the vertical part from -1..1 into
        // -0.1..1.1, so nearly all needles hang down instead of forming a full circle.
        p.drawLine(at, at + QPointF(std::cos(a), std::sin(a) * 0.6 + 0.5) * len);
    }
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 24; ++k) {
        // Snow is set 6 px above the curve and drawn after the needles, so it rests on the bough
        // and covers their roots.
        const QPointF at = bough.pointAtPercent(rng.uniform(0, 1)) + QPointF(0, -6);
        p.setBrush(QColor(250, 252, 255, 235));
        p.drawEllipse(at, rng.uniform(10, 24), rng.uniform(5, 9));
    }
}

void snowBoughs(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(1103);
    firBough(p, rng, QPointF(-20, 40), QPointF(330, 120));
    firBough(p, rng, QPointF(-20, 200), QPointF(220, 250));
    firBough(p, rng, QPointF(W + 20, 60), QPointF(700, 110));
    firBough(p, rng, QPointF(W + 20, 230), QPointF(820, 300));
    firBough(p, rng, QPointF(-20, 380), QPointF(160, 420));
    firBough(p, rng, QPointF(W + 20, 420), QPointF(870, 470));
    // Snow drifts heaped in the lower corners.
    for (int side = 0; side < 2; ++side) {
        QPainterPath drift;
        const double x = side ? W + 10 : -10;
        // Mirrors the drift: the left one runs from x -10 to 330, and the right one covers the
        // same distance inwards from W + 10.
        const double d = side ? -1 : 1;
        drift.moveTo(x, 560);
        drift.cubicTo(x + d * 160, 570, x + d * 260, 690, x + d * 340, H + 10);
        drift.lineTo(x, H + 10);
        drift.closeSubpath();
        QLinearGradient snow(0, 560, 0, H);
        snow.setColorAt(0.0, QColor(255, 255, 255));
        snow.setColorAt(1.0, QColor(210, 222, 244));
        p.setPen(Qt::NoPen);
        p.setBrush(snow);
        p.drawPath(drift);
    }
    // Snowfall comes last so that it passes in front of boughs and drifts. The two calls combine
    // many small flakes with a few large ones.
    paintSnowfall(p, rng, 260, 2, 9);
    paintSnowfall(p, rng, 12, 14, 22);
}

void gardenFence(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(1104);
    // White picket fence along the bottom, low enough to show most of the person.
    const double top = 610;
    QLinearGradient wood(0, 0, 30, 0);
    wood.setColorAt(0.0, QColor(250, 250, 246));
    wood.setColorAt(1.0, QColor(206, 206, 200));
    p.setPen(QPen(QColor(150, 150, 146), 1.5));
    p.setBrush(QColor(236, 236, 230));
    // Both rails go in before the pickets, which then cover them and leave them visible only in
    // the gaps.
    p.drawRect(QRectF(-10, top + 50, W + 20, 16));
    p.drawRect(QRectF(-10, top + 120, W + 20, 16));
    // Pickets are 30 px wide on a 44 px step, so 14 px stays open between them.
    for (int x = 4; x < W; x += 44) {
        QPainterPath picket;
        picket.moveTo(x, H + 10);
        picket.lineTo(x, top + 18);
        picket.lineTo(x + 15, top);
        picket.lineTo(x + 30, top + 18);
        picket.lineTo(x + 30, H + 10);
        picket.closeSubpath();
        p.setBrush(QBrush(wood));
        p.drawPath(picket.translated(0, 0));
    }
    // Climbing roses and leaves over the fence at the sides, tall flowers in the corners.
    for (int i = 0; i < 90; ++i) {
        const bool left = i % 2 == 0;
        const double x = left ? rng.uniform(-20, 300) : rng.uniform(724, W + 20);
        // The upper limit rises with distance from the centre: y 406 at 220 px away and y 370 at
        // 400 px. The leaves therefore climb higher towards the sides, and the x ranges above keep
        // the middle of the fence free.
        const double y = rng.uniform(top - 160 + std::abs(x - W / 2) * -0.2, H);
        paintLeaf(p, QPointF(x, y), rng.uniform(0, 360), rng.uniform(24, 40), QColor(60, 120, 50));
    }
    for (int i = 0; i < 34; ++i) {
        const bool left = i % 2 == 0;
        const double x = left ? rng.uniform(0, 280) : rng.uniform(744, W);
        const double y = rng.uniform(top - 120, H - 20);
        // Two of three blossoms take the deeper pink. Sides alternate by two and colours by three,
        // so both colours appear on both sides.
        paintBlossom(p, QPointF(x, y), rng.uniform(14, 26), 6,
                     i % 3 ? QColor(240, 90, 120) : QColor(255, 190, 200), QColor(255, 220, 120));
    }
}

// Draws the leaf around the origin and lets translate and rotate place it. The save and restore
// pair is needed because these transforms would otherwise add up from leaf to leaf.
void mapleLeaf(QPainter& p, QPointF at, double size, double angle, const QColor& colour) {
    p.save();
    p.translate(at);
    p.rotate(angle);
    QPainterPath leaf;
    const int points = 5;
    for (int k = 0; k <= points * 2; ++k) {
        // The vertices step 32.4 degrees and cover 162 degrees to either side of straight up, at k
        // = 5. That leaves 36 degrees at the bottom, which closeSubpath bridges with a straight
        // edge.
        const double a = -3.14159 / 2 + (k - points) * 3.14159 / points * 0.9;
        // Even k reaches the full size and odd k only 0.45 of it, which alternates tips and
        // notches around the outline.
        const double r = k % 2 ? size * 0.45 : size;
        const QPointF pt(std::cos(a) * r, std::sin(a) * r);
        k == 0 ? leaf.moveTo(pt) : leaf.lineTo(pt);
    }
    leaf.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(leaf);
    p.setPen(QPen(scaled(colour, 0.7), 1.5));
    p.drawLine(QPointF(0, size * 0.1), QPointF(0, size * 0.6));
    p.restore();
}

void autumnLeaves(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(1105);
    const std::array<QColor, 4> colours = {QColor(220, 70, 30), QColor(240, 140, 40),
                                           QColor(200, 40, 30), QColor(250, 190, 60)};
    // A maple branch across the top corners.
    for (int side = 0; side < 2; ++side) {
        QPainterPath twig;
        const double x0 = side ? W + 20 : -20;
        twig.moveTo(x0, 30);
        twig.quadTo(side ? 780 : 244, 40, side ? 620 : 404, 10);
        p.setPen(QPen(QColor(80, 50, 30), 9, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(twig);
        for (int k = 0; k < 30; ++k) {
            // Leaves are shifted 0 to 120 px downwards and never up, so they hang from the twig.
            const QPointF at = twig.pointAtPercent(rng.uniform(0, 1)) +
                               QPointF(rng.uniform(-30, 30), rng.uniform(0, 120));
            // The bound passed to below must match the number of colours; adding a colour means
            // changing it here and in the loop below.
            mapleLeaf(p, at, rng.uniform(26, 44), rng.uniform(-40, 40), colours[rng.below(4)]);
        }
    }
    // Leaves drifting down, sparse in the middle.
    for (int i = 0; i < 46; ++i) {
        const double x = rng.uniform(0, W);
        // Within 170 px of the centre about three leaves in ten survive. Skipped ones are not
        // replaced, so fewer than 46 are normally drawn.
        if (std::abs(x - W / 2) < 170 && rng.chance(0.7)) {
            continue;
        }
        mapleLeaf(p, QPointF(x, rng.uniform(150, H)), rng.uniform(12, 26), rng.uniform(0, 360),
                  colours[rng.below(4)]);
    }
}

void reeds(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(1106);
    for (int i = 0; i < 120; ++i) {
        const bool left = i % 2 == 0;
        const double x = left ? rng.uniform(-30, 260) : rng.uniform(764, W + 30);
        // The sign makes both banks of reeds lean inwards, to the right from the left side and to
        // the left from the right side.
        const double lean = (left ? 1 : -1) * rng.uniform(0, 90);
        const double height = rng.uniform(260, 620);
        QPainterPath stalk;
        stalk.moveTo(x, H + 10);
        // The control point takes only a fifth of the lean, so the stalk rises almost upright and
        // bends mostly near its top.
        stalk.quadTo(x + lean * 0.2, H - height * 0.5, x + lean, H - height);
        p.setPen(QPen(mix(QColor(110, 100, 50), QColor(180, 160, 90), rng.uniform()), 3,
                      Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(stalk);
        if (rng.chance(0.4)) {
            p.save();
            p.translate(x + lean, H - height);
            // Tilts the head with the stalk, up to 27 degrees at the full lean of 90. The head
            // reaches 6 px below the stalk's end, so the two overlap without a gap.
            p.rotate(lean * 0.3);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(120, 80, 46));
            p.drawRoundedRect(QRectF(-7, -50, 14, 56), 7, 7);
            p.restore();
        } else {
            QPainterPath blade;
            // The blade leans further than the stalk but stays lower: with lean 50 and height 500
            // the stalk ends at x + 50, 500 px up, and the blade at x + 80, 400 px up.
            const QPointF tip(x + lean * 1.6, H - height * 0.8);
            blade.moveTo(x - 5, H + 10);
            blade.quadTo(QPointF(x + lean * 0.5, H - height * 0.4), tip);
            // Returns to the ground 10 px beside the starting point, so the blade is widest at the
            // root and narrows to a point.
            blade.quadTo(QPointF(x + lean * 0.5 + 8, H - height * 0.4), QPointF(x + 5, H + 10));
            p.setPen(Qt::NoPen);
            p.setBrush(mix(QColor(70, 110, 40), QColor(150, 170, 70), rng.uniform()));
            p.drawPath(blade);
        }
    }
}

void garland(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(1107);
    // An oval wreath of leaves and flowers around the person.
    const QPointF centre(512, 400);
    const double rx = 420;
    const double ry = 350;
    for (int k = 0; k < 260; ++k) {
        const double a = rng.uniform(0, 6.2832);
        // Scatters leaves mostly outwards, from 2 percent inside the oval to 12 percent outside,
        // which keeps the space within the wreath open.
        const double d = rng.uniform(0.98, 1.12);
        const QPointF at = centre + QPointF(std::cos(a) * rx * d, std::sin(a) * ry * d);
        // The factor 57.3 turns radians into degrees, and the added 90 lays leaves roughly along
        // the ring instead of pointing out from the centre, with 40 degrees of play either way.
        paintLeaf(p, at, a * 57.3 + 90 + rng.uniform(-40, 40), rng.uniform(34, 56),
                  mix(QColor(50, 110, 40), QColor(120, 170, 70), rng.uniform()));
    }
    const std::array<QColor, 4> petals = {QColor(255, 255, 255), QColor(250, 170, 190),
                                          QColor(250, 210, 90), QColor(200, 150, 240)};
    for (int k = 0; k < 70; ++k) {
        const double a = rng.uniform(0, 6.2832);
        // Blossoms sit at a fixed 1.04 of the radii, within the band of leaves, and are drawn
        // after them so that they stay on top.
        const QPointF at = centre + QPointF(std::cos(a) * rx * 1.04, std::sin(a) * ry * 1.04);
        paintBlossom(p, at, rng.uniform(14, 24), rng.chance(0.5) ? 5 : 6, petals[rng.below(4)],
                     QColor(250, 200, 80));
    }
    // Two butterflies.
    for (const QPointF at : {QPointF(150, 140), QPointF(900, 620)}) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 140, 60, 230));
        // Each wing's offset equals its half width, so the upper pair meets at the centre line,
        // where the body is painted last to cover the join.
        p.drawEllipse(at + QPointF(-14, -8), 14, 18);
        p.drawEllipse(at + QPointF(14, -8), 14, 18);
        p.setBrush(QColor(250, 190, 90, 230));
        p.drawEllipse(at + QPointF(-10, 12), 9, 11);
        p.drawEllipse(at + QPointF(10, 12), 9, 11);
        p.setBrush(QColor(40, 30, 20));
        p.drawRoundedRect(QRectF(at.x() - 2.5, at.y() - 16, 5, 34), 2.5, 2.5);
    }
}

// The number belongs to the entry and is not its position: snowBoughs stands third but carries 6.
// When entries are moved, it has to move with them.
constexpr std::array kForegrounds = {
    ForegroundEntry{"紫藤花帘", 0, wisteria},     ForegroundEntry{"林间枝叶", 1, forestBranches},
    ForegroundEntry{"雪落松枝", 6, snowBoughs},   ForegroundEntry{"花篱小院", 7, gardenFence},
    ForegroundEntry{"秋叶纷飞", 5, autumnLeaves}, ForegroundEntry{"芦苇湖畔", 2, reeds},
    ForegroundEntry{"花环相伴", 4, garland},
};

} // namespace

// Hands out a view of the static array without copying, so the entries must not be expected to
// change at run time.
std::span<const ForegroundEntry> natureForegrounds() {
    return kForegrounds;
}

} // namespace lumivex::scenes
