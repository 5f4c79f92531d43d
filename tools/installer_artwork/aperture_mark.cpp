/*
 * Builds the mark from three layers painted back to front: a full disc, six slim triangles laid
 * over it one every 60 degrees, and a lighter hub that hides where their points meet.
 */
#include "aperture_mark.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

void paintAperture(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour,
                   const QColor& gaps) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
    p.setBrush(gaps);
    for (int blade = 0; blade < 6; ++blade) {
        const double angle = blade * M_PI / 3.0;
        QPainterPath path;
        path.moveTo(centre);
        path.lineTo(centre + QPointF(std::cos(angle), std::sin(angle)) * radius * 0.92);
        // This corner sits 0.5 radians further round, so all six gaps slant alike.
        path.lineTo(centre + QPointF(std::cos(angle + 0.5), std::sin(angle + 0.5)) * radius * 0.5);
        path.closeSubpath();
        p.drawPath(path);
    }
    p.setBrush(colour.lighter(125));
    p.drawEllipse(centre, radius * 0.28, radius * 0.28);
    p.restore();
}
