// 自然风景: meadows, forests, lakes, sunsets, waterfalls, autumn and snow.
#include <array>
#include <cmath>

#include <QLinearGradient>
#include <QRadialGradient>

#include "scene_catalogue.h"
#include "scene_kit.h"

namespace lumivex::scenes {

namespace {

// Paints eight landscape pictures, each with a function that draws on the QImage it is given, and
// lists them with their titles in kScenes, which natureScenes hands out. A function opens a
// painter, seeds its own generator, works from the sky towards the foreground, ends the painter
// and then adds grain. mountainLake and seaSunset stop halfway to call reflect and go on with a
// second painter. Random draws come from one generator in sequence, so adding, dropping or moving
// one changes the random shapes after it. Many positions are plain numbers, so they do not follow
// a change of W or H.
constexpr double W = kSceneWidth;
constexpr double H = kSceneHeight;

// The gradient runs 40 units past the horizon, so the uneven land painted over it later does not
// leave bare canvas in its dips. It has to come first in a scene because it covers the full width
// from the top edge down.
void daySky(QPainter& p, Rng& rng, double horizon, int clouds) {
    fillVertical(
        p, QRectF(0, 0, W, horizon + 40),
        {{0.0, QColor(74, 138, 214)}, {0.6, QColor(138, 190, 236)}, {1.0, QColor(214, 232, 244)}});
    scatterClouds(p, rng, clouds, 60, horizon * 0.55, 160, 300, QColor(255, 255, 255, 230),
                  QColor(196, 210, 228, 200));
}

// Perspective is faked from height alone: a flower lower on the canvas counts as closer and is
// drawn larger. The value of bottom must be greater than top, since their difference is a divisor,
// and colours must hold at least one entry to pick from.
void paintFlowers(QPainter& p, Rng& rng, double top, double bottom, int count,
                  std::initializer_list<QColor> colours) {
    const std::vector<QColor> list(colours);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double y = rng.uniform(top, bottom);
        const double depth = (y - top) / (bottom - top);
        // Squaring the depth keeps far flowers tiny and lets them grow quickly near the viewer:
        // the radius is 1.2 at the top, 2.95 halfway down and 8.2 at the bottom.
        const double r = 1.2 + depth * depth * 7.0;
        const QPointF at(rng.uniform(0, W), y);
        const QColor c = list[rng.below(static_cast<int>(list.size()))];
        p.setBrush(c);
        for (int k = 0; k < 5; ++k) {
            // 1.2566 radians is a fifth of a full turn, which spaces the five petals evenly.
            // Adding i turns one flower against the next, and the smaller vertical offset makes
            // the bloom look seen at a slant.
            const double a = k * 1.2566 + i;
            p.drawEllipse(at + QPointF(std::cos(a) * r * 0.6, std::sin(a) * r * 0.45), r * 0.55,
                          r * 0.45);
        }
        p.setBrush(QColor(255, 220, 90));
        p.drawEllipse(at, r * 0.28, r * 0.25);
    }
}

void meadow(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(101);
    daySky(p, rng, 360, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 154, 190));
    // Distant hills come first, and each later ridge starts lower and covers the foot of the one
    // before. Swapping them would put the blue far range in front of the green slopes.
    p.drawPath(ridge(rng, 380, 40, 260));
    p.setBrush(QColor(104, 160, 96));
    p.drawPath(ridge(rng, 430, 35, 300));
    QLinearGradient hills(0, 420, 0, H);
    hills.setColorAt(0.0, QColor(128, 188, 82));
    hills.setColorAt(1.0, QColor(62, 130, 46));
    p.setBrush(hills);
    p.drawPath(ridge(rng, 480, 30, 400, 3));
    for (int i = 0; i < 5; ++i) {
        const double x = rng.uniform(0, W);
        paintDeciduous(p, rng, QPointF(x, rng.uniform(440, 470)), rng.uniform(60, 110),
                       QColor(80, 60, 40), QColor(50, 110, 50), QColor(120, 180, 80));
    }
    paintFlowers(
        p, rng, 480, H, 420,
        {QColor(250, 250, 245), QColor(248, 206, 70), QColor(230, 90, 120), QColor(180, 120, 220)});
    paintGrass(p, rng, 640, H + 20, 900, QColor(40, 100, 36), QColor(150, 200, 90));
    // The sunlight is laid over the finished land and flowers, so it tints whatever it reaches and
    // not just the sky.
    glow(p, QPointF(880, 80), 260, QColor(255, 250, 220, 120));
    // End the painter before the image is passed on directly, so that its drawing is complete and
    // the canvas is no longer being painted on.
    p.end();
    addGrain(canvas, 11, 4);
}

void mistyForest(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(102);
    fillVertical(
        p, QRectF(0, 0, W, H),
        {{0.0, QColor(196, 214, 206)}, {0.5, QColor(170, 196, 180)}, {1.0, QColor(60, 86, 62)}});
    // The colours run from pale to dark, which reads as haze thinning towards the viewer. The loop
    // below indexes this array with r, so its size and the loop count must change together.
    const std::array<QColor, 5> rows = {QColor(150, 176, 164), QColor(118, 148, 132),
                                        QColor(82, 116, 96), QColor(50, 82, 62),
                                        QColor(24, 48, 34)};
    for (int r = 0; r < 5; ++r) {
        // Nearer rows stand lower, with taller and fewer trees: row 0 has 26 trees around height
        // 140 at y 430, and row 4 has 10 around height 500 at y 710.
        const double base = 430 + r * 70;
        const double height = 140 + r * 90;
        const int count = 26 - r * 4;
        for (int i = 0; i < count; ++i) {
            paintConifer(p, QPointF(rng.uniform(-40, W + 40), base + rng.uniform(-15, 15)),
                         height * rng.uniform(0.7, 1.15), rows[r]);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(rows[r]);
        // Fills the ground below the row in the tree colour; otherwise the background gradient
        // would show between the trunks. The next row then paints over the lower part.
        p.drawRect(QRectF(0, base, W, H - base));
        // Mist goes on after its own row and before the next, so it veils only what is farther
        // away. Its alpha falls from 90 at the first row to 42 at the last.
        paintMist(p, base - height * 0.1, 160, QColor(220, 232, 224, 90 - r * 12));
    }
    // Sunbeams slanting through the trees.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        const double x = 200 + i * 110 + rng.uniform(-30, 30);
        // The gradient follows the slant of the beam and fades from alpha 70 to nothing at the
        // bottom. The ray itself widens from between 26 and 56 units at the top to 100 at the
        // bottom, and starts above the canvas so its upper edge is not seen.
        QLinearGradient beam(x, 0, x - 300, H);
        beam.setColorAt(0.0, QColor(255, 248, 210, 70));
        beam.setColorAt(1.0, QColor(255, 248, 210, 0));
        QPainterPath ray;
        ray.moveTo(x, -10);
        ray.lineTo(x + 26 + rng.uniform(0, 30), -10);
        ray.lineTo(x - 260, H);
        ray.lineTo(x - 360, H);
        p.setBrush(beam);
        p.drawPath(ray);
    }
    paintGrass(p, rng, 700, H + 20, 500, QColor(20, 40, 26), QColor(70, 110, 60));
    p.end();
    addGrain(canvas, 12, 5);
}

void mountainLake(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(103);
    const int horizon = 430;
    daySky(p, rng, horizon, 3);
    p.setPen(Qt::NoPen);
    QLinearGradient rock(0, 120, 0, horizon);
    rock.setColorAt(0.0, QColor(150, 160, 184));
    rock.setColorAt(1.0, QColor(84, 98, 124));
    p.setBrush(rock);
    // The outline is kept in a variable because it serves twice: as the filled rock and then as
    // the clip for the snow.
    const QPainterPath range = peaks(rng, horizon, 4, 180, 290, 120, 220, 18);
    p.drawPath(range);
    // Snow on the upper slopes.
    p.save();
    // Limits the snow to the mountain shape; without the clip the rectangle filled below would
    // whiten the sky as well.
    p.setClipPath(range);
    p.setBrush(QColor(246, 248, 252));
    p.drawPath(ridge(rng, 250, 40, 60, 4, 0.5).translated(0, -W));
    // Snow thins out with height lost: alpha is 240 at y 120, about 120 at y 210 and 0 at y 300,
    // so it melts into the rock without a hard line.
    QLinearGradient snow(0, 120, 0, 300);
    snow.setColorAt(0.0, QColor(250, 252, 255, 240));
    snow.setColorAt(1.0, QColor(250, 252, 255, 0));
    p.fillRect(QRectF(0, 0, W, 300), snow);
    // Drops the clip again, or the foothills and trees that follow would be cut off at the
    // mountain outline.
    p.restore();
    p.setBrush(QColor(46, 88, 64));
    p.drawPath(ridge(rng, horizon - 10, 20, 200, 4));
    for (int i = 0; i < 60; ++i) {
        // The trees stand 2 units below the horizon, so no strip of sky shows between their feet
        // and the waterline.
        paintConifer(p, QPointF(rng.uniform(-20, W + 20), horizon + 2), rng.uniform(30, 70),
                     QColor(30, 66, 46));
    }
    p.end();
    // What is meant to appear in the water has to be on the canvas by now. The ripples and the
    // near shore come afterwards, so they lie on top of the water.
    reflect(canvas, horizon, QColor(40, 90, 110), 0.35, 2.0);
    QPainter q(&canvas);
    // A new painter starts with default settings, so the render hints, pen and brush of the first
    // one do not carry over.
    q.setRenderHints(smoothHints());
    q.setPen(QPen(QColor(255, 255, 255, 50), 1.2));
    for (int i = 0; i < 70; ++i) {
        const double y = rng.uniform(horizon + 10, H);
        const double x = rng.uniform(0, W);
        // Ripples lengthen towards the viewer: 12 units just below the horizon at y 440, and 50 at
        // y 630.
        const double len = 10 + (y - horizon) * 0.2;
        q.drawLine(QPointF(x, y), QPointF(x + len, y));
    }
    q.setPen(Qt::NoPen);
    q.setBrush(QColor(74, 66, 50));
    q.drawPath(ridge(rng, 720, 20, 300, 3));
    paintGrass(q, rng, 700, H + 20, 300, QColor(50, 70, 30), QColor(130, 150, 70));
    q.end();
    addGrain(canvas, 13, 3);
}

void seaSunset(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(104);
    const int horizon = 470;
    fillVertical(p, QRectF(0, 0, W, horizon),
                 {{0.0, QColor(44, 36, 92)},
                  {0.35, QColor(150, 62, 110)},
                  {0.7, QColor(240, 120, 70)},
                  {1.0, QColor(255, 200, 110)}});
    // The centre is 40 units above the horizon but the disc has a radius of 46, so its lower 6
    // units cross the waterline and the sun seems to touch the sea.
    const QPointF sun(560, horizon - 40);
    glow(p, sun, 420, QColor(255, 190, 100, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 190));
    p.drawEllipse(sun, 46, 46);
    // Long thin clouds lit from below.
    for (int i = 0; i < 9; ++i) {
        const double y = rng.uniform(80, horizon - 120);
        const double x = rng.uniform(-100, W);
        const double w = rng.uniform(200, 480);
        // The gradient starts 8 units above the cloud and ends 10 below its top, so the top edge
        // is already about 44 percent orange and a thicker cloud has a solid bright underside.
        QLinearGradient g(0, y - 8, 0, y + 10);
        g.setColorAt(0.0, QColor(110, 50, 100, 200));
        g.setColorAt(1.0, QColor(255, 150, 110, 220));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(x, y, w, rng.uniform(8, 18)), 9, 9);
    }
    p.setBrush(QColor(60, 30, 60));
    // Keeps the far coast to the left 300 units, clear of the sun. The lambda is called on the
    // spot because addRect returns nothing, so a rectangular path cannot be built inside the
    // expression directly.
    p.drawPath(ridge(rng, horizon + 6, 26, 150, 4).intersected(QPainterPath([] {
        QPainterPath clip;
        clip.addRect(0, 0, 300, H);
        return clip;
    }())));
    p.end();
    reflect(canvas, horizon, QColor(40, 30, 70), 0.45, 5.0);
    QPainter q(&canvas);
    q.setRenderHints(smoothHints());
    // Glitter of the sun's path on the water.
    for (int i = 0; i < 700; ++i) {
        const double y = rng.uniform(horizon + 2, H);
        const double spread = 20 + (y - horizon) * 0.9;
        // Multiplying two random draws crowds the glints around the sun's column and leaves few at
        // the sides. At y 570 the spread is 110, so draws of 0.5 and 0.5 put a glint 55 / 2 = 27.5
        // units off centre.
        const double x = sun.x() + rng.uniform(-1, 1) * rng.uniform(0, 1) * spread;
        q.setPen(QPen(QColor(255, 220, 150, static_cast<int>(rng.uniform(80, 220))), 1.5));
        const double len = 4 + (y - horizon) * 0.08;
        q.drawLine(QPointF(x - len, y), QPointF(x + len, y));
    }
    // Dark headland and a palm on the right.
    q.setPen(Qt::NoPen);
    q.setBrush(QColor(28, 16, 30));
    QPainterPath land;
    land.moveTo(W, 560);
    land.cubicTo(900, 580, 820, 680, 700, H);
    land.lineTo(W, H);
    q.drawPath(land);
    q.setPen(QPen(QColor(28, 16, 30), 12, Qt::SolidLine, Qt::RoundCap));
    q.setBrush(Qt::NoBrush);
    QPainterPath trunk;
    trunk.moveTo(930, 640);
    // The trunk ends at (960, 300), the same point the fronds grow from below. Move both together,
    // or the crown will come loose.
    trunk.quadTo(900, 420, 960, 300);
    q.drawPath(trunk);
    q.setPen(Qt::NoPen);
    q.setBrush(QColor(28, 16, 30));
    for (int i = 0; i < 8; ++i) {
        const double a = -2.9 + i * 0.75;
        QPainterPath frond;
        const QPointF top(960, 300);
        // The extra 60 units push every tip down, so the fronds droop instead of forming an even
        // star.
        const QPointF tip = top + QPointF(std::cos(a) * 170, std::sin(a) * 90 + 60);
        frond.moveTo(top);
        frond.quadTo(top + QPointF(std::cos(a) * 90, std::sin(a) * 80 - 20) + QPointF(0, -14), tip);
        // The way back uses a control point 28 units lower than the way out. A quadratic curve
        // moves by half of that at its middle, so the leaf is 14 units thick there and pointed at
        // both ends.
        frond.quadTo(top + QPointF(std::cos(a) * 90, std::sin(a) * 80 - 20) + QPointF(0, 14), top);
        q.drawPath(frond);
    }
    q.end();
    addGrain(canvas, 14, 4);
}

void waterfall(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(105);
    fillVertical(
        p, QRectF(0, 0, W, H),
        {{0.0, QColor(170, 210, 230)}, {0.5, QColor(120, 160, 150)}, {1.0, QColor(40, 70, 60)}});
    p.setPen(Qt::NoPen);
    // Cliff walls left and right with a gap where the water falls.
    auto cliff = [&](bool left) {
        // Each call builds fresh noise from the shared generator, so the two walls get different
        // edges.
        const Noise1D edge(rng);
        QPainterPath wall;
        const double gapEdge = left ? 400 : 640;
        wall.moveTo(left ? -10 : W + 10, -10);
        for (int y = -10; y <= 620; y += 6) {
            // Before noise, the left edge leans from 400 at the foot to 368.5 at the top and the
            // right edge from 640 to 671.5. The gap is therefore 240 wide below and 303 above.
            const double x = gapEdge + edge(y / 70.0, 4) * 50 + (left ? -1 : 1) * (620 - y) * 0.05;
            wall.lineTo(x, y);
        }
        // Returns along the outer side, 10 units beyond the canvas, so only the inner edge of the
        // wall is visible.
        wall.lineTo(left ? -10 : W + 10, 620);
        wall.closeSubpath();
        QLinearGradient g(left ? 0 : W, 0, gapEdge, 0);
        g.setColorAt(0.0, QColor(52, 58, 54));
        g.setColorAt(1.0, QColor(112, 116, 104));
        p.setBrush(g);
        p.drawPath(wall);
        p.save();
        p.setClipPath(wall);
        // The first colour is fully transparent, which lets bare rock show between the green
        // patches. The clip keeps the growth off the water.
        paintNoise(p, rng, QRectF(0, 0, W, 640), QColor(30, 40, 30, 0), QColor(60, 110, 50, 220),
                   0.8, 40, 4);
        // Without this the wall drawn by the second call would be clipped to the first one and
        // vanish.
        p.restore();
    };
    // The falling water.
    QLinearGradient fall(0, 60, 0, 600);
    fall.setColorAt(0.0, QColor(230, 244, 250));
    fall.setColorAt(1.0, QColor(250, 255, 255));
    p.setBrush(fall);
    p.drawRect(QRectF(380, 40, 280, 580));
    p.setPen(QPen(QColor(160, 190, 200, 120), 2));
    for (int i = 0; i < 140; ++i) {
        const double x = rng.uniform(380, 660);
        const double y = rng.uniform(40, 560);
        // A streak can start at y 560 and run on to 680. The pool painted later from y 600 covers
        // whatever hangs over.
        p.drawLine(QPointF(x, y), QPointF(x + rng.uniform(-2, 2), y + rng.uniform(30, 120)));
    }
    p.setPen(Qt::NoPen);
    cliff(true);
    cliff(false);
    // Pool, spray and foreground rocks.
    fillVertical(p, QRectF(0, 600, W, H - 600),
                 {{0.0, QColor(90, 150, 150)}, {1.0, QColor(30, 80, 84)}});
    for (int i = 0; i < 40; ++i) {
        // The spray straddles the top of the pool at y 600 and softens the hard line where the
        // falling water meets it.
        glow(p, QPointF(rng.uniform(340, 700), rng.uniform(560, 650)), rng.uniform(40, 90),
             QColor(255, 255, 255, 90));
    }
    p.setPen(QPen(QColor(220, 240, 240, 90), 1.5));
    for (int i = 0; i < 60; ++i) {
        const double y = rng.uniform(640, H);
        const double x = rng.uniform(0, W);
        p.drawLine(QPointF(x, y), QPointF(x + 20 + (y - 600) * 0.3, y));
    }
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        // Four rocks go to the left and five to the right, which leaves the middle of the pool and
        // the foot of the fall open.
        const double x = i < 4 ? rng.uniform(-40, 260) : rng.uniform(760, W + 40);
        const double y = rng.uniform(650, H);
        QRadialGradient g(QPointF(x - 20, y - 30), 120);
        g.setColorAt(0.0, QColor(120, 120, 108));
        g.setColorAt(1.0, QColor(40, 44, 40));
        p.setBrush(g);
        p.drawEllipse(QPointF(x, y), rng.uniform(60, 120), rng.uniform(40, 70));
    }
    for (int i = 0; i < 12; ++i) {
        const bool left = i % 2 == 0;
        paintDeciduous(p, rng, QPointF(left ? rng.uniform(0, 200) : rng.uniform(820, W), 660),
                       rng.uniform(150, 260), QColor(50, 40, 30), QColor(40, 90, 40),
                       QColor(110, 160, 70));
    }
    p.end();
    addGrain(canvas, 15, 4);
}

void autumnLane(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(106);
    const QPointF vanish(512, 400);
    fillVertical(p, QRectF(0, 0, W, 420),
                 {{0.0, QColor(120, 170, 220)}, {1.0, QColor(250, 226, 180)}});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 140, 90));
    // The ground begins at 400 while the sky reaches 420, so the two overlap and no seam can open
    // at the horizon.
    p.drawRect(QRectF(0, 400, W, H - 400));
    paintNoise(p, rng, QRectF(0, 400, W, H - 400), QColor(150, 100, 40, 255),
               QColor(210, 150, 60, 255), 0.8, 32, 4);
    // The lane narrowing towards the distance.
    QPainterPath lane;
    lane.moveTo(vanish + QPointF(-10, 0));
    lane.lineTo(vanish + QPointF(10, 0));
    lane.lineTo(760, H);
    lane.lineTo(260, H);
    lane.closeSubpath();
    QLinearGradient laneShade(0, 400, 0, H);
    laneShade.setColorAt(0.0, QColor(200, 180, 150));
    laneShade.setColorAt(1.0, QColor(150, 120, 90));
    p.setBrush(laneShade);
    p.drawPath(lane);
    // Rows of trees on both sides, far to near.
    const std::array<QColor, 4> leaves = {QColor(214, 90, 30), QColor(236, 150, 40),
                                          QColor(190, 50, 30), QColor(240, 190, 60)};
    for (int i = 14; i >= 0; --i) {
        // Powers of 0.8 bunch the far trees together. For i = 14, t is about 0.044, giving a tree
        // of size 87 some 53 units from the centre; for i = 0 it is size 680 and 550 units out.
        // Counting down lets near trees cover far ones.
        const double t = std::pow(0.8, i);
        for (int side = -1; side <= 1; side += 2) {
            const double x = vanish.x() + side * (30 + t * 520);
            const double y = vanish.y() + t * 380;
            const QColor leaf = leaves[rng.below(4)];
            paintDeciduous(p, rng, QPointF(x, y), 60 + t * 620, QColor(70, 45, 30),
                           scaled(leaf, 0.75), leaf.lighter(125));
        }
    }
    // Fallen leaves.
    for (int i = 0; i < 500; ++i) {
        const double y = rng.uniform(420, H);
        const double s = 1 + (y - 400) / 40.0;
        p.setBrush(withAlpha(leaves[rng.below(4)], 230));
        p.save();
        // Moving the origin to the leaf before rotating spins it about its own centre. The save
        // and restore around it stop these transforms from adding up from leaf to leaf.
        p.translate(rng.uniform(0, W), y);
        p.rotate(rng.uniform(0, 180));
        p.drawEllipse(QPointF(0, 0), s * 1.6, s * 0.8);
        p.restore();
    }
    glow(p, vanish + QPointF(0, -20), 300, QColor(255, 230, 170, 120));
    vignette(p, 0.35);
    p.end();
    addGrain(canvas, 16, 4);
}

void snowField(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(107);
    fillVertical(
        p, QRectF(0, 0, W, 480),
        {{0.0, QColor(120, 160, 210)}, {0.7, QColor(220, 210, 230)}, {1.0, QColor(255, 220, 200)}});
    glow(p, QPointF(760, 410), 300, QColor(255, 230, 190, 160));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(176, 190, 214));
    p.drawPath(peaks(rng, 460, 5, 80, 170, 100, 180, 10));
    const std::array<double, 3> bases = {470, 540, 640};
    for (int r = 0; r < 3; ++r) {
        QLinearGradient snow(0, bases[r] - 40, 0, H);
        snow.setColorAt(0.0, QColor(250, 250, 255));
        snow.setColorAt(0.4, QColor(214, 226, 244));
        snow.setColorAt(1.0, QColor(186, 204, 232));
        for (int i = 0; i < 10 + r * 4; ++i) {
            const double x = rng.uniform(-20, W + 20);
            const double h = 40 + r * 50 + rng.uniform(0, 40);
            // The trees of a row are painted before its snow bank, so the bank drawn after this
            // loop buries their feet.
            paintConifer(p, QPointF(x, bases[r] + 6), h, QColor(40 + r * 6, 70, 70));
            // Snow caps on the tiers.
            p.setBrush(QColor(240, 246, 255, 220));
            // Caps widen downwards like the tree. With h = 100 they sit 8, 28, 48 and 68 units
            // below the tip, with half-widths of 5, 10, 15 and 20.
            for (int t = 0; t < 4; ++t) {
                const double ty = bases[r] + 6 - h + t * h * 0.2;
                p.drawEllipse(QPointF(x, ty + h * 0.08), h * 0.05 * (t + 1), h * 0.025);
            }
        }
        p.setBrush(snow);
        p.drawPath(ridge(rng, bases[r], 18 + r * 6, 260, 3));
    }
    // Blue shadows and sparkles in the snow.
    for (int i = 0; i < 14; ++i) {
        p.setBrush(QColor(150, 170, 220, 50));
        p.drawEllipse(QPointF(rng.uniform(0, W), rng.uniform(560, H)), rng.uniform(80, 200),
                      rng.uniform(8, 20));
    }
    for (int i = 0; i < 200; ++i) {
        const QPointF at(rng.uniform(0, W), rng.uniform(500, H));
        glow(p, at, rng.uniform(2, 6), QColor(255, 255, 255, 200));
    }
    p.end();
    addGrain(canvas, 17, 3);
}

void flowerSea(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(108);
    fillVertical(p, QRectF(0, 0, W, 420),
                 {{0.0, QColor(96, 150, 220)}, {1.0, QColor(240, 226, 240)}});
    paintCloud(p, rng, QPointF(250, 140), 300, QColor(255, 255, 255, 230),
               QColor(210, 200, 226, 200));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(140, 150, 190));
    p.drawPath(ridge(rng, 390, 30, 220));
    p.setBrush(QColor(110, 90, 160));
    p.drawRect(QRectF(0, 400, W, H - 400));
    // Lavender rows converging to a point on the horizon.
    const QPointF vanish(512, 380);
    for (int row = -16; row <= 16; ++row) {
        const double xBottom = 512 + row * 90;
        QPainterPath band;
        // A band is 2 units wide at y 400 and 64 at the bottom. Bottom centres are 90 apart, which
        // leaves 26 units of darker ground between rows. The outer bands end far outside the
        // canvas but still fill its sides higher up.
        band.moveTo(vanish + QPointF(row * 4 - 1, 20));
        band.lineTo(vanish + QPointF(row * 4 + 1, 20));
        band.lineTo(xBottom + 32, H);
        band.lineTo(xBottom - 32, H);
        band.closeSubpath();
        QLinearGradient g(0, 400, 0, H);
        g.setColorAt(0.0, QColor(150, 120, 200));
        g.setColorAt(1.0, QColor(120, 70, 180));
        p.setBrush(g);
        p.drawPath(band);
    }
    for (int i = 0; i < 1400; ++i) {
        const double y = rng.uniform(420, H);
        const double t = (y - 400) / (H - 400);
        const double row = std::round(rng.uniform(-16, 16));
        // Puts the flower on its row's band: for row 2 the offset from the centre is 8 at t = 0,
        // 96 at t = 0.5 and 180 at t = 1. If the band spacing of 4 or 90 changes, it must change
        // here too.
        const double x = vanish.x() + (row * 90 + row * 4 * (1 - t) - row * 4) * t + row * 4 +
                         rng.uniform(-30, 30) * t;
        p.setBrush(mix(QColor(170, 130, 230), QColor(230, 200, 255), rng.uniform()));
        p.drawEllipse(QPointF(x, y), 1 + t * 5, 2 + t * 9);
    }
    paintDeciduous(p, rng, QPointF(820, 420), 140, QColor(60, 40, 30), QColor(50, 100, 50),
                   QColor(120, 170, 80));
    glow(p, QPointF(900, 90), 300, QColor(255, 250, 220, 120));
    p.end();
    addGrain(canvas, 18, 4);
}

// The array size is deduced from the entries, so adding a scene takes one new line here. The order
// of the lines is the order callers see.
constexpr std::array kScenes = {
    SceneEntry{"春日草甸", meadow},       SceneEntry{"晨雾森林", mistyForest},
    SceneEntry{"湖光山色", mountainLake}, SceneEntry{"海上落日", seaSunset},
    SceneEntry{"飞瀑流泉", waterfall},    SceneEntry{"金秋林道", autumnLane},
    SceneEntry{"雪原晨光", snowField},    SceneEntry{"薰衣草田", flowerSea},
};

} // namespace

// Returns a view and copies nothing. The array has static storage, so the span stays valid for the
// whole run of the program.
std::span<const SceneEntry> natureScenes() {
    return kScenes;
}

} // namespace lumivex::scenes
