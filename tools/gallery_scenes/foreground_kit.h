// Drawing helpers for the foreground layers that lie in front of the person: leaves, flowers,
// hanging vines, frames cut out of the picture, stars, hearts, balloons and falling snow. All draw
// onto a transparent canvas with antialiased edges.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include "scene_kit.h"

namespace lumivex::scenes {

void paintLeaf(QPainter& p, QPointF base, double angleDegrees, double length, const QColor& colour);
void paintBlossom(QPainter& p, QPointF at, double radius, int petals, const QColor& petal,
                  const QColor& centre);
// A vine hanging from the top edge at x down to the given length, leaves and flowers along it.
void paintHangingVine(QPainter& p, Rng& rng, double x, double length, const QColor& leaf,
                      const QColor& flower);
// The area of the canvas outside the opening: a frame with an opening of any shape.
QPainterPath frameAround(const QPainterPath& opening);
// Fills a frame with a brush and gives it a bevelled inner edge (light above, shade below).
void paintFrame(QPainter& p, const QPainterPath& frame, const QPainterPath& opening,
                const QBrush& brush, const QColor& light, const QColor& shade, double bevel);
QPainterPath starPath(QPointF centre, double outer, double inner, double rotationDegrees = 0);
QPainterPath heartPath(QPointF centre, double size);
void paintBalloon(QPainter& p, QPointF at, double radius, const QColor& colour, QPointF stringEnd);
void paintSnowfall(QPainter& p, Rng& rng, int flakes, double minR, double maxR);
// Softens every edge of a finished layer by a pixel (a 3 x 3 box blur of the premultiplied
// pixels), so that no edge is cut hard against the person behind it.
void softenEdges(QImage& layer);

} // namespace lumivex::scenes
