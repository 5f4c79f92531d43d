// 卡通动漫: flat, outlined cartoon scenes: a fairy-tale castle, candy land, space, underwater,
// a toy town, a rainbow meadow and a starry night with a sleepy moon.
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
const QColor kInk(60, 40, 70);

QPen outline(double width = 4) {
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Both upper control points sit at top, but the curve covers only three quarters of the way to
// them: its crest is at 0.75 * top + 0.25 * (H + 10). With H at 768, a top of 420 puts the crest
// at 509.5. The path is left open below the canvas, so no ink line runs along the foot. The pen
// and brush stay changed on return.
void hill(QPainter& p, double cx, double top, double halfWidth, const QColor& colour) {
    QPainterPath path;
    path.moveTo(cx - halfWidth, H + 10);
    path.cubicTo(cx - halfWidth * 0.6, top, cx + halfWidth * 0.6, top, cx + halfWidth, H + 10);
    p.setPen(outline());
    p.setBrush(colour);
    p.drawPath(path);
}

// Everything scales with r except the ink width. It returns with no pen and a translucent pink
// brush set on p, so callers must choose a pen before drawing outlines of their own.
void sunFace(QPainter& p, QPointF at, double r) {
    p.setPen(outline());
    p.setBrush(QColor(255, 214, 70));
    for (int k = 0; k < 12; ++k) {
        // Twelve steps of 30 degrees. Each ray is a triangle from 1.15 r to 1.55 r, so for r = 60
        // it runs from 69 to 93 and leaves a gap of 9 around the disc.
        const double a = k * 0.5236;
        QPainterPath ray;
        ray.moveTo(at + QPointF(std::cos(a - 0.12), std::sin(a - 0.12)) * r * 1.15);
        ray.lineTo(at + QPointF(std::cos(a), std::sin(a)) * r * 1.55);
        ray.lineTo(at + QPointF(std::cos(a + 0.12), std::sin(a + 0.12)) * r * 1.15);
        p.drawPath(ray);
    }
    p.drawEllipse(at, r, r);
    p.setBrush(kInk);
    p.drawEllipse(at + QPointF(-r * 0.35, -r * 0.15), r * 0.08, r * 0.12);
    p.drawEllipse(at + QPointF(r * 0.35, -r * 0.15), r * 0.08, r * 0.12);
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are sixteenths of a degree, anticlockwise from three o'clock, so 200 through
    // 340 degrees passes the bottom of the box and gives a smile.
    p.drawArc(QRectF(at.x() - r * 0.4, at.y() - r * 0.2, r * 0.8, r * 0.7), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 140, 140, 160));
    p.drawEllipse(at + QPointF(-r * 0.6, r * 0.2), r * 0.15, r * 0.1);
    p.drawEllipse(at + QPointF(r * 0.6, r * 0.2), r * 0.15, r * 0.1);
}

// cx is the tower's middle and base the y of its foot; h counts upwards to the wall top and the
// roof comes on top of that. With w 80, h 260 and base 530, the wall top is at 270, the eaves
// reach 52 either side of cx and the tip is at 270 - 1.7 * 80 = 134.
void toonTower(QPainter& p, double cx, double base, double w, double h, const QColor& wall,
               const QColor& roof) {
    p.setPen(outline());
    p.setBrush(wall);
    p.drawRect(QRectF(cx - w / 2, base - h, w, h));
    QPainterPath cone;
    cone.moveTo(cx - w * 0.65, base - h);
    cone.quadTo(cx - w * 0.2, base - h - w * 0.8, cx, base - h - w * 1.7);
    cone.quadTo(cx + w * 0.2, base - h - w * 0.8, cx + w * 0.65, base - h);
    cone.closeSubpath();
    p.setBrush(roof);
    p.drawPath(cone);
    p.setBrush(QColor(255, 240, 150));
    p.drawRoundedRect(QRectF(cx - w * 0.15, base - h * 0.7, w * 0.3, w * 0.45), w * 0.15, w * 0.15);
}

// Painted back to front: sky, clouds, hills, castle, then the near grass. The grass covers
// everything below y 600, so it must come before the flowers.
void castle(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    fillVertical(p, QRectF(0, 0, W, H),
                 {{0.0, QColor(120, 200, 255)}, {1.0, QColor(200, 240, 255)}});
    paintCartoonCloud(p, QPointF(170, 140), 220, Qt::white, kInk);
    paintCartoonCloud(p, QPointF(860, 110), 180, Qt::white, kInk);
    hill(p, 200, 420, 500, QColor(140, 220, 110));
    hill(p, 850, 440, 450, QColor(120, 205, 100));
    const QColor pink(255, 190, 210);
    const QColor purple(150, 110, 220);
    p.setPen(outline());
    p.setBrush(pink);
    p.drawRect(QRectF(390, 330, 244, 200));
    // Six battlements 24 wide every 44 pixels end at 390 + 220 + 24 = 634, flush with the wall's
    // right edge, and each dips 2 pixels into the wall top at 330.
    for (int k = 0; k < 6; ++k) {
        p.drawRect(QRectF(390 + k * 44, 312, 24, 20));
    }
    toonTower(p, 390, 530, 80, 260, pink, purple);
    toonTower(p, 634, 530, 80, 260, pink, purple);
    toonTower(p, 512, 340, 90, 150, QColor(255, 220, 230), QColor(90, 140, 230));
    p.setBrush(QColor(170, 110, 80));
    QPainterPath door;
    door.moveTo(480, 530);
    door.lineTo(480, 470);
    door.arcTo(QRectF(480, 440, 64, 60), 180, -180);
    door.lineTo(544, 530);
    door.closeSubpath();
    p.drawPath(door);
    fillVertical(p, QRectF(0, 600, W, H - 600),
                 {{0.0, QColor(110, 200, 90)}, {1.0, QColor(80, 170, 70)}});
    p.setPen(outline(3));
    Rng rng(601);
    for (int i = 0; i < 30; ++i) {
        const QPointF at(rng.uniform(0, W), rng.uniform(620, H - 10));
        p.setBrush(i % 2 ? QColor(255, 120, 150) : QColor(255, 230, 90));
        p.drawEllipse(at, 9, 9);
    }
}

void candyLand(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(602);
    fillVertical(p, QRectF(0, 0, W, H),
                 {{0.0, QColor(255, 190, 220)}, {1.0, QColor(255, 240, 220)}});
    paintCartoonCloud(p, QPointF(300, 120), 200, QColor(255, 250, 255), kInk);
    paintCartoonCloud(p, QPointF(800, 170), 160, QColor(255, 250, 255), kInk);
    // Gumdrop hills.
    const std::array<QColor, 4> gum = {QColor(140, 220, 200), QColor(255, 170, 120),
                                       QColor(200, 160, 255), QColor(255, 230, 120)};
    for (int i = 0; i < 5; ++i) {
        // Centres lie 260 apart while each hill is 440 wide at its foot, so neighbours overlap and
        // later ones hide the edges of earlier ones. The fifth hill repeats the first colour.
        hill(p, i * 260 - 40, 430 + (i % 2) * 40, 220, gum[i % 4]);
    }
    // Lollipops and candy canes.
    for (int i = 0; i < 4; ++i) {
        const double x = 100 + i * 270;
        const double y = 360 + (i % 2) * 60;
        p.setPen(QPen(QColor(250, 250, 250), 12, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, y), QPointF(x, H));
        p.setPen(outline());
        p.setBrush(gum[(i + 1) % 4]);
        p.drawEllipse(QPointF(x, y), 70, 70);
        p.setPen(QPen(QColor(255, 255, 255, 220), 10, Qt::SolidLine, Qt::RoundCap));
        QPainterPath swirl;
        for (int k = 0; k < 60; ++k) {
            const double a = k * 0.3;
            // k serves as both angle and radius, which makes the spiral. It ends 59 pixels out,
            // inside the disc of 70, and its turns lie about 21 pixels apart (2 pi / 0.3), so
            // colour shows between the 10-wide white lines.
            const QPointF pt(x + std::cos(a) * k, y + std::sin(a) * k);
            // The first point needs moveTo, since a path otherwise starts at (0, 0) and a line
            // would run in from the canvas corner.
            k == 0 ? swirl.moveTo(pt) : swirl.lineTo(pt);
        }
        p.setBrush(Qt::NoBrush);
        p.drawPath(swirl);
    }
    // The ground comes after the hills and sticks to cover their lower ends, and before the
    // sprinkles, which start at y 650.
    fillVertical(p, QRectF(0, 640, W, H - 640),
                 {{0.0, QColor(250, 250, 255)}, {1.0, QColor(240, 220, 240)}});
    p.setPen(outline(3));
    for (int i = 0; i < 60; ++i) {
        p.setBrush(gum[rng.below(4)]);
        p.drawRoundedRect(QRectF(rng.uniform(0, W), rng.uniform(650, H - 10), 18, 8), 4, 4);
    }
}

void space(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(603);
    fillVertical(p, QRectF(0, 0, W, H), {{0.0, QColor(20, 10, 60)}, {1.0, QColor(70, 30, 110)}});
    paintStars(p, rng, QRectF(0, 0, W, H), 300, 2.2);
    // A ringed planet.
    p.setPen(outline());
    p.setBrush(QColor(255, 170, 90));
    p.drawEllipse(QPointF(760, 250), 130, 130);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 230, 150), 16));
    p.drawEllipse(QPointF(760, 250), 220, 50);
    p.setPen(outline());
    p.setBrush(QColor(255, 170, 90));
    // Repainting the planet's upper half over the ring hides the ring's far side, while its near
    // side still crosses in front. The box is the same circle as before: centre (760, 250), radius
    // 130.
    p.drawChord(QRectF(630, 120, 260, 260), 0, 180 * 16);
    p.setBrush(QColor(120, 200, 255));
    p.drawEllipse(QPointF(180, 560), 90, 90);
    p.setBrush(QColor(120, 220, 120));
    p.drawEllipse(QPointF(150, 540), 40, 30);
    p.setBrush(QColor(230, 230, 240));
    p.drawEllipse(QPointF(300, 150), 40, 40);
    // A rocket with a flame.
    p.save();
    // The rocket is modelled upright about (0, 0) with its nose at y -90. Positive rotation is
    // clockwise, so 35 degrees leans the nose to the right; restore() ends the transform.
    p.translate(560, 560);
    p.rotate(35);
    p.setBrush(QColor(255, 130, 60));
    QPainterPath flame;
    flame.moveTo(-22, 60);
    // The control point at y 150 pulls the flame only halfway, to y 105. Its base at 60 is covered
    // by the body, which reaches 64 and is drawn next.
    flame.quadTo(0, 150, 22, 60);
    p.drawPath(flame);
    p.setBrush(QColor(240, 240, 250));
    QPainterPath body;
    body.moveTo(0, -90);
    body.cubicTo(40, -50, 34, 40, 26, 64);
    body.lineTo(-26, 64);
    body.cubicTo(-34, 40, -40, -50, 0, -90);
    p.drawPath(body);
    p.setBrush(QColor(230, 70, 90));
    p.drawPolygon(QPolygonF({QPointF(-26, 20), QPointF(-56, 70), QPointF(-26, 64)}));
    p.drawPolygon(QPolygonF({QPointF(26, 20), QPointF(56, 70), QPointF(26, 64)}));
    p.setBrush(QColor(120, 200, 255));
    p.drawEllipse(QPointF(0, -20), 16, 16);
    p.restore();
}

void underwater(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(604);
    fillVertical(p, QRectF(0, 0, W, H), {{0.0, QColor(80, 200, 230)}, {1.0, QColor(20, 80, 160)}});
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        QPainterPath ray;
        const double x = 100 + i * 170;
        ray.moveTo(x, 0);
        ray.lineTo(x + 60, 0);
        ray.lineTo(x - 60, H);
        ray.lineTo(x - 160, H);
        p.setBrush(QColor(255, 255, 255, 30));
        p.drawPath(ray);
    }
    fillVertical(p, QRectF(0, 660, W, H - 660),
                 {{0.0, QColor(250, 220, 150)}, {1.0, QColor(220, 180, 110)}});
    // Seaweed and coral.
    p.setPen(outline(3));
    for (int i = 0; i < 10; ++i) {
        const double x = rng.uniform(0, W);
        QPainterPath weed;
        weed.moveTo(x - 10, H);
        // Six curves of 45 pixels climb the left edge to a tip 270 above H, then the second loop
        // comes back down with its control points 10 further right, so both edges sway alike. The
        // two loops must agree on the direction for odd and even k, or the blade would pinch and
        // bulge.
        for (int k = 1; k <= 6; ++k) {
            weed.quadTo(x + (k % 2 ? 30 : -30), H - k * 45 + 20, x, H - k * 45);
        }
        for (int k = 6; k >= 1; --k) {
            weed.quadTo(x + (k % 2 ? 40 : -20), H - k * 45 + 20, x + 10, H - (k - 1) * 45);
        }
        p.setBrush(QColor(60, 190, 110));
        p.drawPath(weed);
    }
    for (int i = 0; i < 4; ++i) {
        const QPointF base(120 + i * 260, 700);
        p.setBrush(i % 2 ? QColor(255, 120, 130) : QColor(255, 170, 90));
        for (int k = -2; k <= 2; ++k) {
            // Subtracting |k| * -10 adds 10 per step, so the tops go from y 640 in the middle to
            // 660 at the outer stalks. Stalks 18 wide every 22 pixels leave 4 between them.
            p.drawRoundedRect(
                QRectF(base.x() + k * 22 - 9, base.y() - 60 - std::abs(k) * -10, 18, 80), 9, 9);
        }
    }
    // Fish.
    for (int i = 0; i < 7; ++i) {
        const QPointF at(rng.uniform(80, W - 80), rng.uniform(120, 560));
        const double s = rng.uniform(0.6, 1.3);
        const bool left = rng.chance(0.5);
        p.save();
        p.translate(at);
        // The fish is modelled facing right, so a negative x scale mirrors it to face left. The
        // 3-wide pen scales along with it, giving ink lines of about 1.8 to 3.9 pixels.
        p.scale(left ? -s : s, s);
        p.setBrush(
            std::array{QColor(255, 200, 60), QColor(255, 120, 80), QColor(160, 120, 255)}[i % 3]);
        p.drawPolygon(QPolygonF({QPointF(-40, 0), QPointF(-70, -22), QPointF(-70, 22)}));
        p.drawEllipse(QPointF(0, 0), 46, 28);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(22, -6), 8, 8);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(24, -6), 3.5, 3.5);
        p.restore();
    }
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.setBrush(QColor(255, 255, 255, 50));
    for (int i = 0; i < 30; ++i) {
        const double r = rng.uniform(4, 14);
        // The lowest bubble can reach y 640 + 14 = 654, plus half the pen, and so stays clear of
        // the sand at 660.
        p.drawEllipse(QPointF(rng.uniform(0, W), rng.uniform(0, 640)), r, r);
    }
}

void toyTown(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(605);
    fillVertical(p, QRectF(0, 0, W, H),
                 {{0.0, QColor(140, 210, 255)}, {1.0, QColor(220, 245, 255)}});
    paintCartoonCloud(p, QPointF(700, 110), 200, Qt::white, kInk);
    sunFace(p, QPointF(140, 120), 60);
    fillVertical(p, QRectF(0, 520, W, H - 520),
                 {{0.0, QColor(130, 210, 100)}, {1.0, QColor(100, 180, 80)}});
    const std::array<QColor, 5> walls = {QColor(255, 120, 110), QColor(255, 210, 90),
                                         QColor(120, 180, 255), QColor(170, 120, 220),
                                         QColor(120, 210, 160)};
    for (int i = 0; i < 7; ++i) {
        const double x = 10 + i * 146;
        const double w = 110;
        // The lower limit matters: at 110 the windows end at y 588 - 110 = 478, just above the
        // door at 480, and they overlap the door horizontally, so a smaller h would make them
        // collide.
        const double h = rng.uniform(110, 200);
        p.setPen(outline());
        p.setBrush(walls[i % 5]);
        p.drawRect(QRectF(x, 540 - h, w, h));
        // The offset of 2 in a table of 5 means a roof never gets its own wall's colour.
        p.setBrush(walls[(i + 2) % 5]);
        p.drawPolygon(QPolygonF({QPointF(x - 12, 540 - h), QPointF(x + w / 2, 540 - h - 70),
                                 QPointF(x + w + 12, 540 - h)}));
        p.setBrush(QColor(255, 250, 200));
        p.drawRect(QRectF(x + 18, 560 - h, 28, 28));
        p.drawRect(QRectF(x + 64, 560 - h, 28, 28));
        p.setBrush(QColor(150, 100, 70));
        p.drawRoundedRect(QRectF(x + 40, 480, 30, 60), 10, 10);
    }
    // Road with dashes and a toy car.
    p.setPen(outline());
    p.setBrush(QColor(110, 110, 120));
    p.drawRect(QRectF(-10, 600, W + 20, 90));
    p.setPen(QPen(QColor(255, 255, 255), 6));
    for (int x = 0; x < W; x += 80) {
        p.drawLine(QPointF(x, 645), QPointF(x + 40, 645));
    }
    p.setPen(outline());
    p.setBrush(QColor(230, 60, 70));
    p.drawRoundedRect(QRectF(640, 590, 170, 56), 20, 20);
    p.drawRoundedRect(QRectF(680, 556, 100, 50), 18, 18);
    p.setBrush(QColor(180, 230, 255));
    p.drawRoundedRect(QRectF(692, 566, 36, 30), 8, 8);
    p.drawRoundedRect(QRectF(734, 566, 36, 30), 8, 8);
    p.setBrush(QColor(50, 50, 60));
    p.drawEllipse(QPointF(680, 648), 20, 20);
    p.drawEllipse(QPointF(770, 648), 20, 20);
    for (int i = 0; i < 6; ++i) {
        const double x = 60 + i * 180;
        p.setPen(QPen(QColor(130, 90, 60), 10));
        p.drawLine(QPointF(x, 760), QPointF(x, 710));
        p.setPen(outline());
        p.setBrush(QColor(80, 180, 90));
        p.drawEllipse(QPointF(x, 700), 32, 32);
    }
}

void rainbowMeadow(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(606);
    fillVertical(p, QRectF(0, 0, W, H),
                 {{0.0, QColor(110, 190, 255)}, {1.0, QColor(210, 240, 255)}});
    const std::array<QColor, 7> bands = {
        QColor(255, 90, 90),  QColor(255, 160, 70),  QColor(255, 230, 90), QColor(110, 210, 110),
        QColor(90, 170, 255), QColor(120, 110, 230), QColor(190, 120, 230)};
    p.setBrush(Qt::NoBrush);
    for (int b = 0; b < 7; ++b) {
        p.setPen(QPen(bands[b], 26, Qt::SolidLine, Qt::FlatCap));
        // Radii step by the pen width of 26, so the bands touch, from 440 down to 284. Their flat
        // ends stop at y 600, the level of the circle's centre; clouds and hills must come later
        // to lie in front.
        const double r = 440 - b * 26;
        p.drawArc(QRectF(512 - r, 600 - r, r * 2, r * 2), 0, 180 * 16);
    }
    paintCartoonCloud(p, QPointF(110, 560), 240, Qt::white, kInk);
    paintCartoonCloud(p, QPointF(920, 560), 240, Qt::white, kInk);
    sunFace(p, QPointF(880, 120), 55);
    hill(p, 250, 480, 520, QColor(150, 225, 100));
    hill(p, 800, 500, 480, QColor(120, 210, 90));
    p.setPen(outline(3));
    const std::array<QColor, 4> petals = {QColor(255, 120, 150), QColor(255, 230, 90),
                                          QColor(255, 255, 255), QColor(190, 140, 255)};
    for (int i = 0; i < 40; ++i) {
        const QPointF at(rng.uniform(0, W), rng.uniform(600, H - 20));
        const double r = rng.uniform(8, 16);
        p.setBrush(petals[rng.below(4)]);
        for (int k = 0; k < 5; ++k) {
            const double a = k * 1.2566;
            p.drawEllipse(at + QPointF(std::cos(a), std::sin(a)) * r, r * 0.7, r * 0.7);
        }
        p.setBrush(QColor(255, 200, 60));
        p.drawEllipse(at, r * 0.6, r * 0.6);
    }
}

void moonNight(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(607);
    fillVertical(p, QRectF(0, 0, W, H), {{0.0, QColor(20, 30, 90)}, {1.0, QColor(70, 70, 160)}});
    p.setPen(outline(3));
    p.setBrush(QColor(255, 240, 150));
    for (int i = 0; i < 40; ++i) {
        const QPointF at(rng.uniform(0, W), rng.uniform(0, 480));
        const double r = rng.uniform(5, 14);
        QPolygonF star;
        for (int k = 0; k < 10; ++k) {
            // Starting at -90 degrees points the star up, because y grows downwards. Steps of 36
            // degrees alternate tips at r with notches at 0.45 r, and drawPolygon closes the
            // shape.
            const double a = -1.5708 + k * 0.6283;
            const double rr = k % 2 ? r * 0.45 : r;
            star << at + QPointF(std::cos(a) * rr, std::sin(a) * rr);
        }
        p.drawPolygon(star);
    }
    // A crescent moon with a sleeping face.
    const QPointF moon(300, 240);
    QPainterPath crescent;
    crescent.addEllipse(moon, 150, 150);
    QPainterPath bite;
    bite.addEllipse(moon + QPointF(80, -50), 130, 130);
    p.setPen(outline(5));
    p.setBrush(QColor(255, 236, 140));
    // The bite is shifted 80 right and 50 up, so the crescent is thickest at its lower left. The
    // face below uses offsets left of the moon's centre to stay on what remains, so moving the
    // bite means checking those offsets too.
    p.drawPath(crescent.subtracted(bite));
    p.setPen(outline(4));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(moon.x() - 90, moon.y() - 10, 40, 24), 200 * 16, 140 * 16);
    p.drawArc(QRectF(moon.x() - 70, moon.y() + 60, 40, 20), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 150, 150, 160));
    p.drawEllipse(moon + QPointF(-100, 40), 16, 10);
    // Night cap and "zz".
    p.setPen(outline(4));
    p.drawLine(QPointF(520, 120), QPointF(560, 120));
    p.drawLine(QPointF(560, 120), QPointF(520, 160));
    p.drawLine(QPointF(520, 160), QPointF(560, 160));
    p.drawLine(QPointF(580, 70), QPointF(606, 70));
    p.drawLine(QPointF(606, 70), QPointF(580, 96));
    p.drawLine(QPointF(580, 96), QPointF(606, 96));
    // The hills come after the moon and stars but before the houses, which stand on them.
    hill(p, 200, 520, 500, QColor(40, 60, 120));
    hill(p, 820, 540, 480, QColor(50, 70, 130));
    for (int i = 0; i < 5; ++i) {
        const double x = 560 + i * 90;
        const double y = 620 - (i % 2) * 20;
        p.setPen(outline(3));
        p.setBrush(QColor(90, 100, 170));
        p.drawRect(QRectF(x, y, 60, 60));
        p.setBrush(QColor(140, 60, 100));
        p.drawPolygon(QPolygonF({QPointF(x - 8, y), QPointF(x + 30, y - 34), QPointF(x + 68, y)}));
        p.setBrush(QColor(255, 220, 110));
        p.drawRect(QRectF(x + 20, y + 16, 20, 20));
    }
}

// The array's length is deduced from the list, so adding a scene takes a painter with the same
// signature and one more entry.
constexpr std::array kScenes = {
    SceneEntry{"童话城堡", castle},    SceneEntry{"糖果王国", candyLand},
    SceneEntry{"星际旅行", space},     SceneEntry{"海底乐园", underwater},
    SceneEntry{"玩具小镇", toyTown},   SceneEntry{"彩虹草原", rainbowMeadow},
    SceneEntry{"月亮晚安", moonNight},
};

} // namespace

std::span<const SceneEntry> cartoonScenes() {
    return kScenes;
}

} // namespace lumivex::scenes
