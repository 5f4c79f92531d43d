/*
 * Supplies the shared drawing pieces for scene foregrounds: plants, balloons, snow, picture frames
 * and outline shapes. Functions that return a path only build geometry, while the paint functions
 * draw on the caller's QPainter, and all but the vine put its state back. A frame takes two steps:
 * the path from frameAround goes to paintFrame together with the opening it was cut from. Random
 * variation comes from the caller's Rng, so the order of calls affects the result. softenEdges
 * works on pixels instead, so it affects only what is already painted.
 */
#include "foreground_kit.h"

#include <algorithm>
#include <cmath>

#include <QLinearGradient>
#include <QRadialGradient>

namespace lumivex::scenes {

// The leaf is built along +x from the origin, then moved and turned clockwise, so 90 points it
// straight down. The gradient lies in the same turned space and follows the leaf.
void paintLeaf(QPainter& p, QPointF base, double angleDegrees, double length,
               const QColor& colour) {
    p.save();
    p.translate(base);
    p.rotate(angleDegrees);
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    leaf.cubicTo(length * 0.3, -length * 0.32, length * 0.75, -length * 0.25, length, 0);
    leaf.cubicTo(length * 0.75, length * 0.25, length * 0.3, length * 0.32, 0, 0);
    QLinearGradient g(0, -length * 0.3, 0, length * 0.3);
    g.setColorAt(0.0, colour.lighter(125));
    g.setColorAt(1.0, scaled(colour, 0.7));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(leaf);
    p.setPen(QPen(withAlpha(colour.lighter(150), 160), std::max(1.0, length * 0.03)));
    p.drawLine(QPointF(length * 0.05, 0), QPointF(length * 0.9, 0));
    p.restore();
}

void paintBlossom(QPainter& p, QPointF at, double radius, int petals, const QColor& petal,
                  const QColor& centre) {
    p.save();
    p.setPen(Qt::NoPen);
    for (int k = 0; k < petals; ++k) {
        const double a = k * 6.2832 / petals;
        // Petals sit 0.55 radius out and extend 0.55 radius each way, so they run from the centre
        // to 1.1 radius.
        const QPointF c = at + QPointF(std::cos(a), std::sin(a)) * radius * 0.55;
        QRadialGradient g(at, radius * 1.1);
        g.setColorAt(0.0, scaled(petal, 0.8));
        g.setColorAt(1.0, petal.lighter(115));
        p.setBrush(g);
        p.save();
        p.translate(c);
        p.rotate(a * 57.2958);
        p.drawEllipse(QPointF(0, 0), radius * 0.55, radius * 0.38);
        p.restore();
    }
    p.setBrush(centre);
    p.drawEllipse(at, radius * 0.25, radius * 0.25);
    p.restore();
}

void paintHangingVine(QPainter& p, Rng& rng, double x, double length, const QColor& leaf,
                      const QColor& flower) {
    QPainterPath stem;
    stem.moveTo(x, -10);
    const double sway = rng.uniform(-40, 40);
    stem.cubicTo(x + sway, length * 0.3, x - sway * 0.5, length * 0.7, x + sway * 0.3, length);
    p.setPen(QPen(QColor(70, 90, 40), 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(stem);
    // A length under 18 gives no leaves, so the loop and its division by leaves are skipped.
    const int leaves = static_cast<int>(length / 18);
    for (int k = 0; k < leaves; ++k) {
        const double t = (k + 0.5) / leaves;
        const QPointF at = stem.pointAtPercent(t);
        const double side = k % 2 ? 1 : -1;
        // 90 is straight down, so leaves hang at 20 to 60 degrees on the right and 120 to 160 on
        // the left, shrinking towards the tip.
        paintLeaf(p, at, 90 - side * rng.uniform(30, 70), rng.uniform(22, 38) * (1.1 - t * 0.4),
                  mix(leaf, leaf.lighter(130), rng.uniform()));
        if (flower.alpha() > 0 && rng.chance(0.35)) {
            paintBlossom(p, at + QPointF(side * 10, 6), rng.uniform(8, 13), 5, flower,
                         QColor(255, 220, 110));
        }
    }
}

QPainterPath frameAround(const QPainterPath& opening) {
    QPainterPath all;
    all.addRect(QRectF(0, 0, kSceneWidth, kSceneHeight));
    return all.subtracted(opening);
}

void paintFrame(QPainter& p, const QPainterPath& frame, const QPainterPath& opening,
                const QBrush& brush, const QColor& light, const QColor& shade, double bevel) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPath(frame);
    p.setClipPath(frame);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(shade, bevel * 2));
    // The clip hides whatever falls in the opening. With bevel 10, on a straight left edge the
    // shade reaches 6 pixels into the frame and the light 8, covering it; on a right edge the
    // shade reaches 14 and the light 2, so the dark side shows.
    p.drawPath(opening.translated(bevel * 0.4, bevel * 0.4));
    p.setPen(QPen(light, bevel));
    p.drawPath(opening.translated(-bevel * 0.3, -bevel * 0.3));
    p.restore();
}

QPainterPath starPath(QPointF centre, double outer, double inner, double rotationDegrees) {
    QPainterPath star;
    for (int k = 0; k < 10; ++k) {
        const double a = (rotationDegrees - 90 + k * 36) * 3.14159265 / 180.0;
        const double r = k % 2 ? inner : outer;
        const QPointF pt = centre + QPointF(std::cos(a), std::sin(a)) * r;
        k == 0 ? star.moveTo(pt) : star.lineTo(pt);
    }
    star.closeSubpath();
    return star;
}

// size is not the width: the curves stop short of their control points and reach about 0.85 size
// to either side. The tip lies 0.95 size below the centre and the notch 0.45 above.
QPainterPath heartPath(QPointF centre, double size) {
    QPainterPath heart;
    const double s = size;
    heart.moveTo(centre + QPointF(0, s * 0.95));
    heart.cubicTo(centre + QPointF(-s * 1.25, s * 0.1), centre + QPointF(-s * 1.0, -s * 0.95),
                  centre + QPointF(0, -s * 0.45));
    heart.cubicTo(centre + QPointF(s * 1.0, -s * 0.95), centre + QPointF(s * 1.25, s * 0.1),
                  centre + QPointF(0, s * 0.95));
    heart.closeSubpath();
    return heart;
}

void paintBalloon(QPainter& p, QPointF at, double radius, const QColor& colour, QPointF stringEnd) {
    p.save();
    QPainterPath string;
    string.moveTo(at + QPointF(0, radius * 1.15));
    string.cubicTo(at + QPointF(radius * 0.3, radius * 2), stringEnd + QPointF(-20, -60),
                   stringEnd);
    p.setPen(QPen(QColor(240, 240, 240, 220), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(string);
    p.setPen(Qt::NoPen);
    QRadialGradient g(at - QPointF(radius * 0.35, radius * 0.4), radius * 1.4);
    g.setColorAt(0.0, colour.lighter(150));
    g.setColorAt(0.5, colour);
    g.setColorAt(1.0, scaled(colour, 0.55));
    p.setBrush(g);
    p.drawEllipse(at, radius * 0.88, radius * 1.05);
    // The knot covers the start of the string and is 12 pixels wide whatever the radius.
    p.drawPolygon(QPolygonF({at + QPointF(-6, radius * 1.02), at + QPointF(6, radius * 1.02),
                             at + QPointF(0, radius * 1.18)}));
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(at + QPointF(-radius * 0.38, -radius * 0.45), radius * 0.16, radius * 0.25);
    p.restore();
}

void paintSnowfall(QPainter& p, Rng& rng, int flakes, double minR, double maxR) {
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < flakes; ++i) {
        const QPointF at(rng.uniform(0, kSceneWidth), rng.uniform(0, kSceneHeight));
        // Cubing the random value favours small flakes: 0.5 becomes 0.125, so a range of 2 to 10
        // gives 3.
        const double r = minR + std::pow(rng.uniform(), 3.0) * (maxR - minR);
        QRadialGradient g(at, r);
        g.setColorAt(0.0, QColor(255, 255, 255, 240));
        g.setColorAt(0.6, QColor(255, 255, 255, 200));
        g.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setBrush(g);
        p.drawEllipse(at, r, r);
    }
    p.restore();
}

void softenEdges(QImage& layer) {
    // The average needs premultiplied colour, or the hidden colour of transparent pixels would
    // bleed into the edges. The caller's image keeps this format afterwards.
    const QImage source = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The two images share pixels until scanLine() detaches layer, so the loop reads unblurred
    // source rows while it writes.
    layer = source;
    const int w = source.width();
    const int h = source.height();
    for (int y = 0; y < h; ++y) {
        const QRgb* rows[3] = {
            reinterpret_cast<const QRgb*>(source.constScanLine(std::max(0, y - 1))),
            reinterpret_cast<const QRgb*>(source.constScanLine(y)),
            reinterpret_cast<const QRgb*>(source.constScanLine(std::min(h - 1, y + 1)))};
        auto* out = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int a = 0, r = 0, g = 0, b = 0;
            for (const QRgb* row : rows) {
                for (int dx = -1; dx <= 1; ++dx) {
                    // Clamping repeats border pixels, so the divisor is always 9; at a corner, the
                    // corner pixel counts four times.
                    const QRgb c = row[std::clamp(x + dx, 0, w - 1)];
                    a += qAlpha(c);
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                }
            }
            out[x] = qRgba(r / 9, g / 9, b / 9, a / 9);
        }
    }
}

} // namespace lumivex::scenes
