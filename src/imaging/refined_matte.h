#pragma once

#include <QImage>

#include "imaging/colour.h"

// Distances in the chroma plane of YCbCr between a pixel and the backdrop as lit behind it.
struct MatteThresholds {
    int key = 8;      // at or below: fully backdrop
    int subject = 60; // at or above: fully subject; linear between
};

// The subject cut from a plain backdrop with a soft edge, for pictures that are printed.
// - The backdrop's light is measured across the photo from the pixels that are surely backdrop,
//   so uneven light and shadows key cleanly.
// - The alpha follows each pixel's chroma distance to that light between the two thresholds.
//   Near the backdrop (hair, outlines, see-through parts) it follows instead how far the pixel
//   lies from the light toward the edge of the colour cube, against how far the subject nearby
//   lies: a faint dark strand and a faint bright one then get alike alphas.
// - Hard steps of the alpha get a one-pixel blur.
// - The backdrop's share is taken back out of every see-through pixel, and the key's spill is
//   pulled out of the subject (the key's strongest channel held to the larger of the other two).
// Returns Format_ARGB32_Premultiplied of the photo's size; null for a null photo.
QImage refineMatte(const QImage& photo, Colour keyColour, MatteThresholds thresholds = {});
