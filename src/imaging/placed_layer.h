#pragma once

#include <QImage>
#include <QPoint>

#include "imaging/colour.h"
#include "imaging/image_bytes.h"

// A layer of `width` x `height` filled with `fill`, with `picture` (Format_BGR888, the bitmap's
// own byte order) over it, its top-left corner at `at` and clipped to the layer; a null picture
// leaves the fill alone. Empty for a size of 0 or less. Each row is written once.
ImageBytes placedLayer(int width, int height, Colour fill, const QImage& picture, QPoint at);
