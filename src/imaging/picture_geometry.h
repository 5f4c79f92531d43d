#pragma once

#include <QRect>
#include <QSize>

class QImage;
class QPainter;

// Where a canvas draws its background picture: centred at its own size, or, when larger than the
// canvas in either direction, first shrunk uniformly by the smaller of the two ratios (never
// enlarged). An empty rectangle for an empty picture or canvas.
QRect centredShrinkRect(QSize picture, QSize canvas);

// Where a picture box shows its picture: scaled uniformly (up or down) to the largest size that
// fits inside the box, centred.
QRect fitRect(QSize picture, QSize box);

// True when showing a picture at `target` keeps or shrinks it in both directions: a smoothly
// pre-scaled copy is then both the better looking and no larger than the picture itself.
bool shrinksPicture(QSize picture, QSize target);

// The picture at `size` as drawPictureScaled shows it: itself at its own size, otherwise scaled
// smoothly (area averaging when shrinking, bilinear when enlarging).
QImage smoothlyScaled(const QImage& picture, QSize size);

// Draws the picture stretched to `target` over what the painter holds (alpha composited). A shrunk
// picture is pre-scaled by area averaging, so strong reductions do not alias; an enlarged one is
// filtered bilinearly by the painter, which computes only the visible part of a huge target.
void drawPictureScaled(QPainter& painter, const QRect& target, const QImage& picture);
