#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

// The product's mark: a camera aperture of six blades in `colour`, the gaps between the blades in
// `gaps`, centred on `centre`.
void paintAperture(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour,
                   const QColor& gaps);
