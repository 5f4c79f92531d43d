// 精选夜景: a skyline with lit windows, a neon street, fireworks, a moonlit lake, a lantern night
// market, a bridge strung with lights and star trails.
#include <array>
#include <cmath>

#include <QLinearGradient>
#include <QRadialGradient>

#include "scene_catalogue.h"
#include "scene_kit.h"

namespace lumivex::scenes {

namespace {

// Paints seven night pictures and offers them, with their titles, as a table through nightScenes.
// The scene functions share small helpers for sky, buildings, signs, bursts and lanterns, which
// draw on the caller's painter and, where they need chance, take the caller's generator. Those
// helpers leave pen and brush changed, so the code after them sets its own. Scenes with water
// paint what stands above it, end the painter, call reflect and only then add things that lie on
// the surface. Grain comes last, when no painter is open on the canvas.
constexpr double W = kSceneWidth;
constexpr double H = kSceneHeight;

// Stars stop at 70 percent of the sky height, the same place where the gradient begins to turn
// from blue to the city haze. For bottom = 520 that is y 364.
void nightSky(QPainter& p, Rng& rng, double bottom, int stars) {
    fillVertical(p, QRectF(0, 0, W, bottom),
                 {{0.0, QColor(6, 10, 30)}, {0.7, QColor(24, 30, 70)}, {1.0, QColor(70, 50, 90)}});
    paintStars(p, rng, QRectF(0, 0, W, bottom * 0.7), stars, 1.4);
}

// A row of buildings standing on baseY with lit windows.
void skyline(QPainter& p, Rng& rng, double baseY, double minH, double maxH, const QColor& body,
             double litChance) {
    // Starts left of the canvas so the first building is cut by the edge instead of lining up with
    // it. Each step is at least 50 units, so the loop is sure to end past the right edge.
    double x = -20;
    while (x < W + 20) {
        const double w = rng.uniform(50, 120);
        const double h = rng.uniform(minH, maxH);
        p.setPen(Qt::NoPen);
        // Has to be set again for every building, because the beacon and the windows of the
        // previous one leave another brush behind.
        p.setBrush(body);
        p.drawRect(QRectF(x, baseY - h, w, h));
        if (rng.chance(0.25)) {
            p.drawRect(QRectF(x + w * 0.4, baseY - h - 30, 4, 30)); // antenna
            p.setBrush(QColor(255, 60, 60));
            p.drawEllipse(QPointF(x + w * 0.4 + 2, baseY - h - 30), 3, 3);
        }
        for (double wy = baseY - h + 10; wy < baseY - 10; wy += 14) {
            // Windows are 6 by 8 on a grid of 11 by 14, which leaves wall between them. A building
            // 50 wide gets columns at 6, 17, 28 and 39, so the last one ends 5 units before the
            // corner.
            for (double wx = x + 6; wx < x + w - 8; wx += 11) {
                if (rng.chance(litChance)) {
                    // The tint is drawn only for lit windows, so a different litChance uses up a
                    // different count of random numbers and reshapes the buildings that follow.
                    p.setBrush(mix(QColor(255, 210, 120), QColor(200, 230, 255), rng.uniform()));
                    p.drawRect(QRectF(wx, wy, 6, 8));
                }
            }
        }
        x += w + rng.uniform(0, 12);
    }
}

void cityRiver(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(701);
    const int water = 520;
    nightSky(p, rng, water, 150);
    glow(p, QPointF(512, water), 600, QColor(120, 80, 160, 90));
    // The first row is paler with few lights and reads as distant. The second is darker, more
    // varied in height and better lit, and covers it in part.
    skyline(p, rng, water, 100, 220, QColor(30, 34, 60), 0.15);
    skyline(p, rng, water, 60, 360, QColor(16, 18, 34), 0.35);
    p.end();
    reflect(canvas, water, QColor(10, 14, 40), 0.5, 4);
    QPainter q(&canvas);
    q.setRenderHints(smoothHints());
    // The embankment spans from 4 units above the waterline to 2 below and hides the seam. It is
    // painted after reflect, so neither it nor its lamps are mirrored.
    q.fillRect(QRectF(0, water - 4, W, 6), QColor(20, 20, 30));
    q.setPen(QPen(QColor(255, 220, 150, 200), 2));
    for (int i = 0; i < 40; ++i) {
        const double x = i * 26 + 4;
        q.drawPoint(QPointF(x, water - 6));
        glow(q, QPointF(x, water - 6), 10, QColor(255, 220, 150, 140));
    }
    q.end();
    addGrain(canvas, 71, 4);
}

void neonSign(QPainter& p, const QRectF& box, const QColor& colour) {
    // The halo is sized from the longer side, so it reaches beyond both ends of a tall, narrow
    // sign. It is painted first to stay behind the box.
    glow(p, box.center(), std::max(box.width(), box.height()) * 1.1, withAlpha(colour, 80));
    p.setPen(QPen(colour.lighter(150), 4));
    p.setBrush(withAlpha(scaled(colour, 0.3), 220));
    p.drawRoundedRect(box, 6, 6);
    p.setPen(QPen(QColor(255, 255, 255, 230), 3, Qt::SolidLine, Qt::RoundCap));
    // One stroke per full 24 units of height. A sign 56 high gets 2 and one 260 high gets 10; the
    // lowest stroke then ends at least 4 units above the bottom of the box. Below 24 there are
    // none.
    const int strokes = static_cast<int>(box.height() / 24);
    for (int k = 0; k < strokes; ++k) {
        const double y = box.top() + 14 + k * 24;
        p.drawLine(QPointF(box.left() + box.width() * 0.25, y),
                   QPointF(box.right() - box.width() * 0.25, y + 6));
    }
    p.setPen(Qt::NoPen);
}

void neonStreet(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(702);
    const QPointF vanish(512, 380);
    fillVertical(p, QRectF(0, 0, W, H),
                 {{0.0, QColor(10, 8, 24)}, {0.5, QColor(40, 20, 60)}, {1.0, QColor(20, 14, 30)}});
    // Building walls on both sides in perspective.
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath wall;
        // The inner edge of a wall is 100 units high, 40 from the vanishing point, and the outer
        // edge runs from -10 to 760, which gives the slant of a street seen in depth.
        wall.moveTo(vanish + QPointF(side * 40, -40));
        wall.lineTo(vanish + QPointF(side * 40, 60));
        wall.lineTo(QPointF(side < 0 ? 0 : W, 760));
        wall.lineTo(QPointF(side < 0 ? 0 : W, -10));
        wall.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(24, 20, 36));
        p.drawPath(wall);
    }
    // Vertical neon signs receding.
    const std::array<QColor, 5> neon = {QColor(255, 60, 160), QColor(60, 220, 255),
                                        QColor(255, 200, 60), QColor(140, 90, 255),
                                        QColor(80, 255, 140)};
    for (int i = 8; i >= 0; --i) {
        // Distance shrinks by powers of 0.72. At i = 8, t is about 0.07 and the sign is 19 wide
        // and 56 high; at i = 0 it is 84 by 260. Going from 8 down to 0 lets near signs overlap
        // far ones.
        const double t = std::pow(0.72, i);
        for (int side = -1; side <= 1; side += 2) {
            const double x = vanish.x() + side * (50 + t * 430);
            const double y = vanish.y() - 40 - t * 260;
            const double w = 14 + t * 70;
            const double h = 40 + t * 220;
            // With side at -1 or 1 the sum is at least 1, so the index cannot be negative. For i =
            // 0 the left sign takes colour 1 and the right one colour 3; the fixed difference of 2
            // keeps a facing pair from matching.
            neonSign(p, QRectF(x - w / 2, y, w, h), neon[(i * 2 + side + 2) % 5]);
        }
    }
    // Wet street with smeared reflections.
    fillVertical(p, QRectF(0, 440, W, H - 440),
                 {{0.0, QColor(30, 20, 40)}, {1.0, QColor(14, 10, 20)}});
    for (int i = 0; i < 120; ++i) {
        const double y = rng.uniform(450, H);
        const double x = rng.uniform(0, W);
        // Low alpha and the palette of the signs make these vertical streaks read as light smeared
        // on wet ground.
        p.setPen(QPen(withAlpha(neon[rng.below(5)], 70), rng.uniform(2, 6)));
        p.drawLine(QPointF(x, y), QPointF(x, y + rng.uniform(10, 60)));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 30));
    for (int k = 0; k < 8; ++k) {
        const double t = std::pow(0.75, k);
        // Lane marks shrink into the distance: the first is 24 by 30 at y 740, the eighth about 3
        // by 4 at y 480. Half the width is taken off x, so they stay centred under the vanishing
        // point.
        p.drawRect(QRectF(vanish.x() - 3 * t * 4, 440 + t * 300, 6 * t * 4, 30 * t));
    }
    p.end();
    addGrain(canvas, 72, 5);
}

void burst(QPainter& p, Rng& rng, QPointF at, double r, const QColor& colour) {
    glow(p, at, r * 1.3, withAlpha(colour, 60));
    const int rays = 48;
    for (int k = 0; k < rays; ++k) {
        // 6.2832 is a full turn, so the 48 rays lie about 0.131 radians apart. The jitter of up to
        // 0.03 either way is too small for neighbours to change places.
        const double a = k * 6.2832 / rays + rng.uniform(-0.03, 0.03);
        const double len = r * rng.uniform(0.8, 1.05);
        // Adding 0.15 to the vertical part makes the sparks sag as if falling: a ray with len =
        // 150 ends 22.5 units lower than it would in an even circle.
        const QPointF end = at + QPointF(std::cos(a), std::sin(a) + 0.15) * len;
        QLinearGradient g(at, end);
        // The trail is transparent at the centre and reaches full colour at the tip, so the burst
        // looks hollow with bright ends.
        g.setColorAt(0.0, withAlpha(colour, 0));
        g.setColorAt(1.0, colour);
        p.setPen(QPen(QBrush(g), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(at + QPointF(std::cos(a), std::sin(a)) * r * 0.2, end);
        p.setPen(Qt::NoPen);
        p.setBrush(colour.lighter(140));
        p.drawEllipse(end, 2.5, 2.5);
    }
}

void fireworks(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(703);
    const int water = 560;
    nightSky(p, rng, water, 60);
    burst(p, rng, QPointF(300, 200), 150, QColor(255, 90, 120));
    burst(p, rng, QPointF(620, 150), 190, QColor(255, 210, 90));
    burst(p, rng, QPointF(820, 280), 120, QColor(110, 200, 255));
    burst(p, rng, QPointF(480, 330), 90, QColor(160, 255, 140));
    burst(p, rng, QPointF(120, 330), 80, QColor(220, 140, 255));
    // The buildings come after the bursts so they stand in front of them, and before reflect so
    // that both are on the canvas when the water is made.
    skyline(p, rng, water, 60, 200, QColor(12, 12, 24), 0.3);
    p.end();
    reflect(canvas, water, QColor(8, 10, 30), 0.45, 5);
    addGrain(canvas, 73, 4);
}

void moonLake(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(704);
    const int water = 470;
    fillVertical(p, QRectF(0, 0, W, water), {{0.0, QColor(8, 16, 40)}, {1.0, QColor(40, 60, 100)}});
    paintStars(p, rng, QRectF(0, 0, W, 360), 220, 1.5);
    const QPointF moon(640, 170);
    glow(p, moon, 260, QColor(200, 220, 255, 90));
    p.setPen(Qt::NoPen);
    // The gradient centre is shifted up and left from the disc, which darkens the lower right side
    // and makes the moon look round.
    QRadialGradient face(moon - QPointF(14, 14), 70);
    face.setColorAt(0.0, QColor(255, 252, 236));
    face.setColorAt(1.0, QColor(220, 222, 210));
    p.setBrush(face);
    p.drawEllipse(moon, 56, 56);
    p.setBrush(QColor(190, 190, 180, 120));
    p.drawEllipse(moon + QPointF(-16, -8), 12, 10);
    p.drawEllipse(moon + QPointF(14, 18), 16, 12);
    // Painted after the moon and the stars, so the cloud veils anything it drifts across.
    paintCloud(p, rng, QPointF(300, 230), 300, QColor(80, 90, 130, 160), QColor(30, 40, 70, 140));
    p.setBrush(QColor(16, 24, 40));
    p.drawPath(peaks(rng, water, 4, 60, 150, 120, 220, 10));
    for (int i = 0; i < 40; ++i) {
        paintConifer(p, QPointF(rng.uniform(-20, W + 20), water + 2), rng.uniform(30, 80),
                     QColor(8, 14, 24));
    }
    p.end();
    reflect(canvas, water, QColor(10, 20, 40), 0.4, 3);
    QPainter q(&canvas);
    q.setRenderHints(smoothHints());
    for (int i = 0; i < 300; ++i) {
        const double y = rng.uniform(water + 4, H);
        // The path of light widens with distance from the far shore: 50 units to either side at y
        // 570. A single draw spreads the glints evenly over that width.
        const double spread = 10 + (y - water) * 0.4;
        const double x = moon.x() + rng.uniform(-1, 1) * spread;
        q.setPen(QPen(QColor(230, 240, 255, static_cast<int>(rng.uniform(60, 200))), 1.5));
        q.drawLine(QPointF(x - 6, y), QPointF(x + 6, y));
    }
    // Reeds and a jetty in the foreground.
    q.setPen(Qt::NoPen);
    q.setBrush(QColor(10, 10, 16));
    q.drawRect(QRectF(0, 690, 360, 16));
    for (int k = 0; k < 6; ++k) {
        // The posts begin at y 700, inside the deck that reaches down to 706, so there is no gap.
        // The last one ends at x 350, just short of the jetty's end at 360.
        q.drawRect(QRectF(20 + k * 64, 700, 10, 70));
    }
    q.setPen(QPen(QColor(8, 10, 14), 2.5));
    for (int i = 0; i < 70; ++i) {
        const double x = rng.uniform(760, W + 10);
        QPainterPath reed;
        reed.moveTo(x, H);
        // The tip may drift 40 units to the left but only 20 to the right, so the reeds as a group
        // lean left as if in a breeze.
        reed.quadTo(x + rng.uniform(-10, 10), H - 100, x + rng.uniform(-40, 20),
                    H - rng.uniform(120, 260));
        q.drawPath(reed);
    }
    q.end();
    addGrain(canvas, 74, 4);
}

void lantern(QPainter& p, QPointF at, double r) {
    glow(p, at, r * 3.2, QColor(255, 120, 60, 90));
    p.setPen(Qt::NoPen);
    QRadialGradient g(at - QPointF(r * 0.3, r * 0.3), r * 1.3);
    g.setColorAt(0.0, QColor(255, 200, 120));
    g.setColorAt(0.6, QColor(230, 50, 40));
    g.setColorAt(1.0, QColor(140, 20, 20));
    p.setBrush(g);
    p.drawEllipse(at, r, r * 0.82);
    p.setBrush(QColor(230, 180, 60));
    // The upper band ends 0.76 r above the centre while the body reaches 0.82 r, so they overlap;
    // the lower band mirrors this. Everything is in terms of r, so a lantern keeps its shape at
    // any size.
    p.drawRect(QRectF(at.x() - r * 0.4, at.y() - r * 0.92, r * 0.8, r * 0.16));
    p.drawRect(QRectF(at.x() - r * 0.4, at.y() + r * 0.76, r * 0.8, r * 0.16));
    p.setPen(QPen(QColor(230, 180, 60), 2));
    p.drawLine(at + QPointF(0, r * 0.9), at + QPointF(0, r * 1.5));
    p.setPen(Qt::NoPen);
}

void nightMarket(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(705);
    // The sky covers the whole canvas here, and the street fill then takes over from y 560.
    nightSky(p, rng, H, 80);
    // Stalls with striped awnings along a street.
    fillVertical(p, QRectF(0, 560, W, H - 560),
                 {{0.0, QColor(60, 40, 40)}, {1.0, QColor(30, 20, 24)}});
    for (int i = 0; i < 6; ++i) {
        const double x = -20 + i * 180;
        glow(p, QPointF(x + 80, 520), 160, QColor(255, 170, 80, 110));
        p.setBrush(QColor(50, 30, 30));
        p.drawRect(QRectF(x, 440, 160, 140));
        p.setBrush(QColor(255, 190, 110));
        p.drawRect(QRectF(x + 10, 470, 140, 70));
        for (int k = 0; k < 8; ++k) {
            p.setBrush(k % 2 ? QColor(240, 240, 230) : QColor(200, 40, 50));
            QPainterPath stripe;
            // Eight stripes of 22.5 make an awning 180 wide over a stall of 160, so it overhangs
            // by 10 on each side. Stalls are also 180 apart, so the awnings meet edge to edge.
            stripe.moveTo(x - 10 + k * 22.5, 420);
            stripe.lineTo(x + 12.5 + k * 22.5, 420);
            stripe.lineTo(x + 12.5 + k * 22.5, 450);
            stripe.quadTo(x + 1 + k * 22.5, 462, x - 10 + k * 22.5, 450);
            p.drawPath(stripe);
        }
        p.setBrush(QColor(70, 40, 30));
        for (int k = 0; k < 5; ++k) {
            p.drawEllipse(QPointF(x + 24 + k * 28, 540), 10, 6);
        }
    }
    // Strings of red lanterns sagging across the street.
    for (int row = 0; row < 3; ++row) {
        const double y0 = 100 + row * 110;
        QPainterPath wire;
        wire.moveTo(-10, y0);
        wire.quadTo(512, y0 + 80, W + 10, y0);
        p.setPen(QPen(QColor(20, 16, 20), 2));
        // Without an empty brush the curve would be filled as a solid shape instead of showing as
        // a wire.
        p.setBrush(Qt::NoBrush);
        p.drawPath(wire);
        for (int k = 0; k < 9; ++k) {
            // The row term staggers the strings so lanterns do not line up in columns. The
            // fraction must stay between 0 and 1: it runs from 0.5 / 9.5, about 0.05, to 9.1 /
            // 9.5, about 0.96.
            const QPointF at = wire.pointAtPercent((k + 0.5 + row * 0.3) / 9.5);
            // The drop of 30 suits the sizes used: at the largest radius, 30, the top band begins
            // 27.6 above the centre, just under the wire. Larger lanterns need a longer drop.
            lantern(p, at + QPointF(0, 30), 22 + row * 4);
        }
    }
    // Silhouettes of the crowd.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(16, 10, 14));
    for (int i = 0; i < 16; ++i) {
        const double x = rng.uniform(0, W);
        const double h = rng.uniform(120, 170);
        p.drawEllipse(QPointF(x, H - h), 16, 18);
        // The body starts 2 units inside the head and runs 16 past the bottom edge, so the figure
        // seems to stand partly out of view.
        p.drawRoundedRect(QRectF(x - 26, H - h + 16, 52, h), 20, 20);
    }
    p.end();
    addGrain(canvas, 75, 4);
}

void lightBridge(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(706);
    const int water = 500;
    nightSky(p, rng, water, 120);
    skyline(p, rng, water, 40, 150, QColor(24, 26, 50), 0.2);
    // A suspension bridge: two towers, catenary cables strung with lights, a deck.
    const double deckY = 440;
    const std::array<double, 2> towers = {260, 764};
    p.setPen(Qt::NoPen);
    for (double tx : towers) {
        p.setBrush(QColor(40, 44, 70));
        p.drawRect(QRectF(tx - 16, 180, 32, water - 180));
        glow(p, QPointF(tx, 200), 60, QColor(255, 200, 120, 120));
    }
    auto cable = [&](double x0, double y0, double x1, double y1, double sag) {
        QPainterPath path;
        path.moveTo(x0, y0);
        // A quadratic curve goes only halfway towards its control point. For the middle span the
        // control lies at 190 + 220 = 410, so the cable's lowest point is at y 300, well above the
        // deck at 440.
        path.quadTo((x0 + x1) / 2, std::max(y0, y1) + sag, x1, y1);
        p.setPen(QPen(QColor(90, 90, 120), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        // Counts both ends, so there are 25 lights and the first and last sit on the cable's
        // anchor points.
        for (int k = 0; k <= 24; ++k) {
            const QPointF at = path.pointAtPercent(k / 24.0);
            glow(p, at, 12, QColor(255, 230, 160, 200));
            p.setPen(QPen(QColor(120, 120, 150, 120), 1));
            p.drawLine(at, QPointF(at.x(), deckY));
        }
    };
    // The outer cables run to points 40 units beyond the canvas, so their ends are not visible.
    cable(-40, deckY - 60, towers[0], 190, 80);
    cable(towers[0], 190, towers[1], 190, 220);
    cable(towers[1], 190, W + 40, deckY - 60, 80);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 32, 50));
    // The deck is painted after the cables and covers the lower ends of the hangers.
    p.drawRect(QRectF(-10, deckY, W + 20, 18));
    for (int k = 0; k < 60; ++k) {
        glow(p, QPointF(k * 18, deckY + 4), 8, QColor(255, 160, 80, 200));
    }
    p.end();
    reflect(canvas, water, QColor(8, 12, 30), 0.45, 4);
    addGrain(canvas, 76, 4);
}

void starTrails(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(707);
    fillVertical(p, QRectF(0, 0, W, H),
                 {{0.0, QColor(4, 8, 26)}, {0.7, QColor(20, 30, 70)}, {1.0, QColor(60, 50, 80)}});
    const QPointF pole(600, 120);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 420; ++i) {
        // The square root spreads the trails evenly over the area of the circle; a plain draw
        // would crowd them around the pole. A draw of 0.25 gives 456 rather than 231. The added 6
        // keeps the radius above zero.
        const double r = std::sqrt(rng.uniform()) * 900 + 6;
        const double start = rng.uniform(0, 360);
        const double span = rng.uniform(30, 50);
        const QColor c = mix(QColor(255, 255, 255),
                             rng.chance(0.5) ? QColor(150, 190, 255) : QColor(255, 210, 160),
                             rng.uniform(0, 0.7));
        p.setPen(QPen(withAlpha(c, static_cast<int>(rng.uniform(60, 200))), rng.uniform(0.8, 2.0)));
        // drawArc takes angles in sixteenths of a degree, hence the factor 16: a span of 40
        // degrees is passed as 640. The rectangle is the bounding box of the full circle around
        // the pole.
        p.drawArc(QRectF(pole.x() - r, pole.y() - r, r * 2, r * 2), static_cast<int>(start * 16),
                  static_cast<int>(span * 16));
    }
    // A silhouetted hill with a lone tree and a tent glowing.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(8, 8, 14));
    // The hill goes on after the trails and hides those that pass below the skyline.
    p.drawPath(ridge(rng, 620, 50, 300, 3));
    p.setPen(QPen(QColor(8, 8, 14), 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(260, 610), QPointF(250, 460));
    p.setPen(QPen(QColor(8, 8, 14), 5, Qt::SolidLine, Qt::RoundCap));
    for (int k = 0; k < 7; ++k) {
        const double y = 470 + k * 18;
        // Even k points left and odd k right, and the branches shorten going down: 60 units at the
        // top for k = 0 and 20 at the bottom for k = 6. Their tips rise 30 units.
        p.drawLine(QPointF(252, y), QPointF(252 + (k % 2 ? 60 : -60) * (1 - k / 9.0), y - 30));
    }
    p.setPen(Qt::NoPen);
    // The glow is laid down before the tent, so the tent keeps a crisp edge against its own light.
    glow(p, QPointF(780, 610), 90, QColor(255, 180, 90, 160));
    p.setBrush(QColor(255, 190, 110));
    p.drawPolygon(QPolygonF({QPointF(740, 630), QPointF(780, 580), QPointF(820, 630)}));
    p.end();
    addGrain(canvas, 77, 5);
}

constexpr std::array kScenes = {
    SceneEntry{"都市天际线", cityRiver}, SceneEntry{"霓虹街巷", neonStreet},
    SceneEntry{"烟花盛典", fireworks},   SceneEntry{"月夜湖畔", moonLake},
    SceneEntry{"灯笼夜市", nightMarket}, SceneEntry{"大桥灯影", lightBridge},
    SceneEntry{"星轨", starTrails},
};

} // namespace

// Gives read-only access to the static table, so callers neither own nor free anything.
std::span<const SceneEntry> nightScenes() {
    return kScenes;
}

} // namespace lumivex::scenes
