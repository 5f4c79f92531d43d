// 微观世界: dew on a leaf, snowflake crystals, cells, pollen, a circuit board, soap bubbles and
// sand grains, seen close up with a shallow depth of field.
#include <array>
#include <cmath>

#include <QLinearGradient>
#include <QRadialGradient>

#include "scene_catalogue.h"
#include "scene_kit.h"

namespace lumivex::scenes {

namespace {

// Paints seven close-up scenes with QPainter, each onto an image the caller passes in, and exposes
// them as a table of titles and functions. A scene opens a painter, seeds its own generator with a
// fixed number, fills the background and then layers shapes from back to front. Helpers that take
// the generator draw from the scene's single sequence, so adding, removing or reordering a random
// call changes everything painted after it. Each scene ends its painter before handing the same
// image to addGrain.
constexpr double W = kSceneWidth;
constexpr double H = kSceneHeight;

void bokeh(QPainter& p, Rng& rng, int count, const QColor& a, const QColor& b, double minR,
           double maxR) {
    for (int i = 0; i < count; ++i) {
        const QPointF at(rng.uniform(0, W), rng.uniform(0, H));
        const double r = rng.uniform(minR, maxR);
        QRadialGradient g(at, r);
        const QColor c = mix(a, b, rng.uniform());
        // Opacity rises from 70 at the centre to 90 at 85% of the radius, then falls to zero,
        // giving each disc a faint rim without a hard outline.
        g.setColorAt(0.0, withAlpha(c, 70));
        g.setColorAt(0.85, withAlpha(c, 90));
        g.setColorAt(1.0, withAlpha(c, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(at, r, r);
    }
}

// A water drop: darker rim, bright caustic at the bottom, a specular highlight at the top.
void drop(QPainter& p, QPointF at, double r, const QColor& under) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    // The shadow goes down first, shifted right and down (3 and 5 units for a radius of 20), so
    // the body hides all but a sliver of it.
    p.drawEllipse(at + QPointF(r * 0.15, r * 0.25), r, r * 0.9);
    // The gradient centre sits 0.3 r below the drop's centre. For r = 20 the top edge is 24.4
    // units from it, beyond the gradient radius of 22, and takes the darkest colour, while the
    // bottom edge is only 12.4 away and stays light.
    QRadialGradient body(at + QPointF(0, r * 0.3), r * 1.1);
    body.setColorAt(0.0, under.lighter(160));
    body.setColorAt(0.7, under);
    body.setColorAt(1.0, scaled(under, 0.5));
    p.setBrush(body);
    p.drawEllipse(at, r, r * 0.92);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(at + QPointF(-r * 0.35, -r * 0.4), r * 0.22, r * 0.14);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(at + QPointF(r * 0.2, r * 0.5), r * 0.4, r * 0.16);
}

void dewLeaf(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(501);
    fillVertical(p, QRectF(0, 0, W, H), {{0.0, QColor(30, 60, 30)}, {1.0, QColor(80, 120, 40)}});
    bokeh(p, rng, 40, QColor(200, 230, 120), QColor(255, 250, 200), 30, 90);
    // One big leaf crossing the frame diagonally.
    QPainterPath leaf;
    leaf.moveTo(-60, 760);
    leaf.cubicTo(100, 200, 700, -40, 1100, 80);
    leaf.cubicTo(900, 500, 300, 800, -60, 760);
    QLinearGradient g(0, H, W, 0);
    g.setColorAt(0.0, QColor(40, 110, 30));
    g.setColorAt(1.0, QColor(140, 200, 60));
    // The leaf has no outline because bokeh left the painter with Qt::NoPen.
    p.setBrush(g);
    p.drawPath(leaf);
    p.save();
    // The side veins below have fixed lengths and overshoot the leaf, so the clip trims them to
    // its outline. The matching restore drops the clip, letting dew near the edge overhang it, and
    // brings back Qt::NoPen.
    p.setClipPath(leaf);
    p.setPen(QPen(QColor(200, 240, 140, 160), 6));
    QPainterPath midrib;
    midrib.moveTo(-60, 760);
    midrib.quadTo(500, 380, 1100, 80);
    p.setBrush(Qt::NoBrush);
    p.drawPath(midrib);
    p.setPen(QPen(QColor(190, 230, 130, 110), 2.5));
    for (int k = 1; k < 14; ++k) {
        // Runs from 1/14 to 13/14, so no veins sprout from the two tips.
        const double t = k / 14.0;
        const QPointF on = midrib.pointAtPercent(t);
        p.drawLine(on, on + QPointF(120, 200));
        p.drawLine(on, on + QPointF(-160, -150));
    }
    p.restore();
    for (int i = 0; i < 40; ++i) {
        const QPointF at = midrib.pointAtPercent(rng.uniform(0.1, 0.9)) +
                           QPointF(rng.uniform(-200, 200), rng.uniform(-120, 120));
        // Only the centre is tested, and a miss is skipped rather than retried, so 40 is an upper
        // limit. A miss also draws no size from the generator, which means reshaping the leaf
        // changes the later drops too.
        if (leaf.contains(at)) {
            drop(p, at, rng.uniform(6, 34), QColor(110, 170, 60));
        }
    }
    // Ending the painter first means addGrain works on an image with no active painter; the other
    // scenes keep the same order.
    p.end();
    addGrain(canvas, 51, 3);
}

// Draws one upright arm six times, turning the painter 60 degrees after each. The angle is in
// degrees, and save and restore keep the move and turns from reaching the caller.
void snowflake(QPainter& p, QPointF at, double r, double angle, const QColor& colour) {
    p.save();
    p.translate(at);
    p.rotate(angle);
    p.setPen(QPen(colour, std::max(1.5, r * 0.05), Qt::SolidLine, Qt::RoundCap));
    for (int arm = 0; arm < 6; ++arm) {
        p.drawLine(QPointF(0, 0), QPointF(0, -r));
        for (int k = 1; k <= 3; ++k) {
            const double y = -r * k / 4.0;
            // Branches shorten towards the tip: 0.28 r, 0.21 r and 0.14 r. The outermost starts at
            // 0.75 r and rises to 0.89 r, so it stays below the arm's end.
            const double len = r * (0.35 - k * 0.07);
            p.drawLine(QPointF(0, y), QPointF(len, y - len));
            p.drawLine(QPointF(0, y), QPointF(-len, y - len));
        }
        p.rotate(60);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(0, 0), r * 0.1, r * 0.1);
    p.restore();
}

void snowCrystals(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(502);
    fillVertical(p, QRectF(0, 0, W, H), {{0.0, QColor(10, 24, 60)}, {1.0, QColor(30, 70, 130)}});
    bokeh(p, rng, 50, QColor(120, 170, 255), QColor(220, 240, 255), 10, 60);
    snowflake(p, QPointF(512, 384), 230, 8, QColor(230, 246, 255, 240));
    for (int i = 0; i < 9; ++i) {
        snowflake(p, QPointF(rng.uniform(0, W), rng.uniform(0, H)), rng.uniform(30, 110),
                  rng.uniform(0, 60),
                  QColor(200, 230, 255, static_cast<int>(rng.uniform(110, 220))));
    }
    glow(p, QPointF(512, 384), 300, QColor(160, 210, 255, 60));
    p.end();
    addGrain(canvas, 52, 3);
}

void cells(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(503);
    // The last stop is nearly black at 620 units, and the corner at (0, 0) is 640 away, so the
    // picture darkens there like the edge of a round eyepiece view.
    QRadialGradient field(QPointF(512, 384), 620);
    field.setColorAt(0.0, QColor(250, 236, 244));
    field.setColorAt(0.8, QColor(230, 190, 214));
    field.setColorAt(1.0, QColor(40, 20, 30));
    p.fillRect(QRectF(0, 0, W, H), field);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 34; ++i) {
        const QPointF at(rng.uniform(0, W), rng.uniform(0, H));
        const double r = rng.uniform(40, 90);
        QPainterPath membrane;
        // Step 24 returns to the starting angle and closes the outline. The sine adds three lobes,
        // with the radius between 0.88 r and 1.12 r, and i shifts their phase so neighbouring
        // cells differ.
        for (int k = 0; k <= 24; ++k) {
            const double a = k * 6.2832 / 24;
            const double rr = r * (1 + 0.12 * std::sin(a * 3 + i));
            const QPointF pt = at + QPointF(std::cos(a) * rr, std::sin(a) * rr * 0.85);
            k == 0 ? membrane.moveTo(pt) : membrane.lineTo(pt);
        }
        QRadialGradient body(at, r);
        body.setColorAt(0.0, QColor(240, 170, 210, 150));
        body.setColorAt(0.9, QColor(200, 110, 170, 170));
        body.setColorAt(1.0, QColor(150, 60, 130, 220));
        p.setBrush(body);
        p.drawPath(membrane);
        // The shift is at most 0.3 r on each axis. With a half-width of 0.32 r the nucleus reaches
        // 0.62 r sideways, inside the membrane's smallest radius of 0.88 r.
        const QPointF nucleus = at + QPointF(rng.uniform(-r, r) * 0.3, rng.uniform(-r, r) * 0.3);
        QRadialGradient n(nucleus, r * 0.35);
        n.setColorAt(0.0, QColor(110, 50, 150, 230));
        n.setColorAt(1.0, QColor(70, 30, 120, 230));
        p.setBrush(n);
        p.drawEllipse(nucleus, r * 0.32, r * 0.28);
        p.setBrush(QColor(40, 10, 80, 200));
        p.drawEllipse(nucleus + QPointF(r * 0.05, -r * 0.04), r * 0.08, r * 0.08);
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawEllipse(at + QPointF(-r * 0.4, -r * 0.4), r * 0.2, r * 0.1);
    }
    p.end();
    addGrain(canvas, 53, 4);
}

void pollenGrain(QPainter& p, Rng& rng, QPointF at, double r, const QColor& colour, int alpha) {
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(scaled(colour, 0.7), alpha));
    // Spikes are painted before the body, which covers their bases at 0.9 r. For r = 100 the tips
    // reach 118, so 18 units show.
    for (int k = 0; k < 40; ++k) {
        const double a = rng.uniform(0, 6.2832);
        const QPointF tip = at + QPointF(std::cos(a), std::sin(a)) * r * 1.18;
        QPainterPath spike;
        // Perpendicular to the spike's direction; added and subtracted, it gives the two base
        // corners.
        const QPointF side(-std::sin(a) * r * 0.06, std::cos(a) * r * 0.06);
        spike.moveTo(at + QPointF(std::cos(a), std::sin(a)) * r * 0.9 + side);
        spike.lineTo(tip);
        spike.lineTo(at + QPointF(std::cos(a), std::sin(a)) * r * 0.9 - side);
        p.drawPath(spike);
    }
    QRadialGradient g(at - QPointF(r * 0.35, r * 0.4), r * 1.3);
    g.setColorAt(0.0, withAlpha(colour.lighter(150), alpha));
    g.setColorAt(0.6, withAlpha(colour, alpha));
    g.setColorAt(1.0, withAlpha(scaled(colour, 0.45), alpha));
    p.setBrush(g);
    p.drawEllipse(at, r, r);
}

void pollen(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(504);
    fillVertical(p, QRectF(0, 0, W, H), {{0.0, QColor(40, 20, 10)}, {1.0, QColor(90, 50, 20)}});
    bokeh(p, rng, 40, QColor(255, 160, 40), QColor(255, 230, 120), 30, 100);
    // Layers run from far to near: 8, 6 and 4 grains, with radii from 30, 75 and 120 upwards and
    // alpha 120, 185 and 250, so nearer grains are fewer, larger and more solid.
    for (int layer = 0; layer < 3; ++layer) {
        for (int i = 0; i < 8 - layer * 2; ++i) {
            const double r = 30 + layer * 45 + rng.uniform(0, 30);
            pollenGrain(p, rng, QPointF(rng.uniform(0, W), rng.uniform(0, H)), r,
                        mix(QColor(230, 160, 30), QColor(250, 220, 80), rng.uniform()),
                        120 + layer * 65);
        }
    }
    p.end();
    addGrain(canvas, 54, 4);
}

void circuitBoard(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(505);
    fillVertical(p, QRectF(0, 0, W, H), {{0.0, QColor(10, 70, 40)}, {1.0, QColor(20, 100, 60)}});
    paintNoise(p, rng, QRectF(0, 0, W, H), QColor(0, 40, 20, 0), QColor(0, 40, 20, 120), 1.0, 40,
               3);
    // Traces run in straight lines with 45-degree turns, ending in gold pads.
    const QColor copper(190, 210, 120);
    for (int i = 0; i < 80; ++i) {
        // Only the start snaps to a 16-unit grid (100 becomes 96); segment lengths are not
        // rounded, so ends can fall anywhere.
        QPointF at(std::round(rng.uniform(0, W) / 16) * 16,
                   std::round(rng.uniform(0, H) / 16) * 16);
        QPainterPath trace;
        trace.moveTo(at);
        for (int seg = 0; seg < 3; ++seg) {
            const int dir = rng.below(4);
            const double len = rng.uniform(40, 200);
            // The factor 0.7 approximates 1/√2, so a diagonal of len 100 moves 70 by 70 and is
            // about 99 long. No direction goes up.
            const QPointF step = dir == 0   ? QPointF(len, 0)
                                 : dir == 1 ? QPointF(0, len)
                                 : dir == 2 ? QPointF(len * 0.7, len * 0.7)
                                            : QPointF(-len * 0.7, len * 0.7);
            at += step;
            trace.lineTo(at);
        }
        p.setPen(QPen(withAlpha(copper, 200), rng.chance(0.3) ? 6 : 3, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(trace);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 190, 90));
        // By now the point has moved to the end of the trace, so the pad lands there. The dark
        // disc on top leaves a gold ring 4 units wide.
        p.drawEllipse(at, 7, 7);
        p.setBrush(QColor(20, 40, 30));
        p.drawEllipse(at, 3, 3);
    }
    // A chip with pins and a few components.
    const QRectF chip(360, 250, 300, 260);
    p.setBrush(QColor(200, 200, 200));
    for (int k = 0; k < 12; ++k) {
        // Pins overlap the chip by 2 units and are drawn before its body, which hides the joint.
        // The last one spans 629 to 639, short of the right edge at 660.
        p.drawRect(QRectF(chip.left() + 16 + k * 23, chip.top() - 16, 10, 18));
        p.drawRect(QRectF(chip.left() + 16 + k * 23, chip.bottom() - 2, 10, 18));
    }
    QLinearGradient body(chip.topLeft(), chip.bottomRight());
    body.setColorAt(0.0, QColor(50, 52, 56));
    body.setColorAt(1.0, QColor(20, 20, 24));
    p.setBrush(body);
    p.drawRoundedRect(chip, 6, 6);
    p.setBrush(QColor(70, 72, 76));
    p.drawEllipse(QPointF(chip.left() + 24, chip.top() + 24), 8, 8);
    for (int i = 0; i < 10; ++i) {
        const QPointF at(rng.uniform(40, W - 80), rng.uniform(40, H - 40));
        // A part extends up to 46 units right of its point, so the 60-unit margin keeps it off the
        // chip. Rejected points are skipped, leaving ten parts at most.
        if (chip.adjusted(-60, -60, 60, 60).contains(at)) {
            continue;
        }
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(at.x() - 6, at.y(), 52, 14));
        p.setBrush(rng.chance(0.5) ? QColor(40, 40, 40) : QColor(200, 150, 90));
        p.drawRoundedRect(QRectF(at.x(), at.y() - 3, 40, 20), 4, 4);
    }
    glow(p, QPointF(200, 150), 400, QColor(255, 255, 255, 40));
    vignette(p, 0.5);
    p.end();
    addGrain(canvas, 55, 3);
}

void bubbles(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(506);
    fillVertical(p, QRectF(0, 0, W, H), {{0.0, QColor(20, 30, 70)}, {1.0, QColor(60, 30, 90)}});
    bokeh(p, rng, 40, QColor(120, 120, 255), QColor(255, 140, 200), 20, 70);
    for (int i = 0; i < 16; ++i) {
        const QPointF at(rng.uniform(0, W), rng.uniform(0, H));
        const double r = rng.uniform(40, 170);
        QConicalGradient film(at, rng.uniform(0, 360));
        film.setColorAt(0.0, QColor(255, 120, 200, 120));
        film.setColorAt(0.25, QColor(120, 220, 255, 120));
        film.setColorAt(0.5, QColor(255, 250, 140, 120));
        film.setColorAt(0.75, QColor(140, 255, 170, 120));
        // Repeats the first colour so the conical gradient shows no seam where it wraps round.
        film.setColorAt(1.0, QColor(255, 120, 200, 120));
        p.setPen(QPen(QBrush(film), r * 0.06));
        QRadialGradient inside(at, r);
        inside.setColorAt(0.0, QColor(255, 255, 255, 0));
        inside.setColorAt(0.8, QColor(255, 255, 255, 10));
        inside.setColorAt(1.0, QColor(255, 255, 255, 70));
        p.setBrush(inside);
        p.drawEllipse(at, r, r);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(at + QPointF(-r * 0.45, -r * 0.45), r * 0.14, r * 0.08);
    }
    p.end();
    addGrain(canvas, 56, 3);
}

void sand(QImage& canvas) {
    QPainter p(&canvas);
    p.setRenderHints(smoothHints());
    Rng rng(507);
    p.fillRect(QRectF(0, 0, W, H), QColor(120, 90, 60));
    p.setPen(Qt::NoPen);
    const std::array<QColor, 6> minerals = {QColor(230, 200, 150), QColor(200, 160, 110),
                                            QColor(240, 230, 210), QColor(150, 110, 80),
                                            QColor(90, 80, 70),    QColor(220, 140, 90)};
    for (int i = 0; i < 900; ++i) {
        const QPointF at(rng.uniform(-20, W + 20), rng.uniform(-20, H + 20));
        const double r = rng.uniform(14, 40);
        // The bound must match the size of the minerals array.
        const QColor c = minerals[rng.below(6)];
        // Each grain gets its own origin and rotation; without the save and restore pair they
        // would pile up from one grain to the next.
        p.save();
        p.translate(at);
        p.rotate(rng.uniform(0, 180));
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawEllipse(QPointF(4, 5), r, r * 0.75);
        QRadialGradient g(QPointF(-r * 0.3, -r * 0.3), r * 1.4);
        g.setColorAt(0.0, c.lighter(140));
        g.setColorAt(0.6, c);
        g.setColorAt(1.0, scaled(c, 0.6));
        p.setBrush(g);
        p.drawEllipse(QPointF(0, 0), r, r * rng.uniform(0.6, 0.85));
        p.restore();
    }
    // A spiral shell fragment catching the light.
    p.save();
    p.translate(700, 380);
    // Discs grow as they wind outwards, each overlapping the earlier ones. Sixty steps of 0.25
    // radians make about 2.3 turns, with rr going from 4 to 98.4.
    for (int k = 0; k < 60; ++k) {
        const double a = k * 0.25;
        const double rr = 4 + k * 1.6;
        p.setBrush(mix(QColor(250, 230, 220), QColor(230, 170, 150), k / 60.0));
        p.drawEllipse(QPointF(std::cos(a) * rr * 0.8, std::sin(a) * rr * 0.8), rr * 0.5, rr * 0.5);
    }
    p.restore();
    QRadialGradient focus(QPointF(512, 384), 700);
    // With no stop before 0.5, the first colour also fills the centre, so the picture stays clear
    // out to 350 units and darkens beyond that.
    focus.setColorAt(0.5, QColor(0, 0, 0, 0));
    focus.setColorAt(1.0, QColor(30, 20, 10, 200));
    p.fillRect(QRectF(0, 0, W, H), focus);
    p.end();
    addGrain(canvas, 57, 4);
}

// The array size follows from the entries, so a new scene needs only its function defined above
// and a line here.
constexpr std::array kScenes = {
    SceneEntry{"叶上露珠", dewLeaf},      SceneEntry{"冰晶雪花", snowCrystals},
    SceneEntry{"细胞世界", cells},        SceneEntry{"花粉微光", pollen},
    SceneEntry{"芯片微观", circuitBoard}, SceneEntry{"七彩泡泡", bubbles},
    SceneEntry{"细沙微粒", sand},
};

} // namespace

// The span views an array with static storage, so it stays valid for the whole run and the caller
// owns nothing.
std::span<const SceneEntry> microScenes() {
    return kScenes;
}

} // namespace lumivex::scenes
