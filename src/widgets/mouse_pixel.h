#pragma once

#include <QMouseEvent>
#include <QPoint>
#include <QtMath>

// The widget pixel under the pointer. Positions may carry fractions on scaled screens; the pixel
// is the one the point lies in, not the nearest corner.
inline QPoint pixelAt(const QMouseEvent* event) {
    return {qFloor(event->position().x()), qFloor(event->position().y())};
}
