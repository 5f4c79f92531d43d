#pragma once

#include <QRect>
#include <QSize>

// Where a canvas draws its background picture: centred at its own size, or, when larger than the
// canvas in either direction, first shrunk uniformly by the smaller of the two ratios (never
// enlarged). An empty rectangle for an empty picture or canvas.
QRect centredShrinkRect(QSize picture, QSize canvas);

// Where a picture box shows its picture: scaled uniformly (up or down) to the largest size that fits
// inside the box, centred.
QRect fitRect(QSize picture, QSize box);
