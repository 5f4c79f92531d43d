#pragma once

#include <optional>

#include <QImage>

#include "imaging/colour.h"

// Distances in the chroma plane of YCbCr between a pixel and the backdrop as lit behind it.
struct MatteThresholds {
    int key = 8;      // at or below: fully backdrop
    int subject = 60; // at or above: fully subject; linear between
};

// The subject cut from a plain backdrop with a soft edge, for pictures that are printed.
// - The backdrop's light is measured across the photo from the pixels that are surely backdrop,
//   so uneven light and shadows key cleanly. Pixels that differ from that light by no more than
//   compression noise (JPEG ringing around the subject) are backdrop.
// - The alpha follows each pixel's chroma distance to that light between the two thresholds,
//   the distance taken as in the key's own light. Solid subject (far from the backdrop and from
//   its colour) is opaque. Near the backdrop (hair, outlines, see-through parts) the alpha
//   follows instead how far the pixel lies from the light toward the edge of the colour cube,
//   against how far the solid subject nearby lies: a faint dark strand and a faint bright one
//   then get alike alphas.
// - Hard steps of the alpha get a one-pixel blur.
// - The backdrop's share is taken back out of every see-through pixel, then the key's spill:
//   the least share of the key colour whose removal holds the key's strongest channel to the
//   larger of the other two, the rest brought back up by that share (the key's light took the
//   place of part of the subject's own).
// Returns Format_ARGB32_Premultiplied of the photo's size; null for a null photo.
QImage refineMatte(const QImage& photo, Colour keyColour, MatteThresholds thresholds = {});

// What the booth, the sheets and the command-line keyer hand the matte.
struct MatteOptions {
    // The key colour the operator picked: where the measurement of the backdrop starts. Unset:
    // the backdrop colour is found in the frame itself.
    std::optional<Colour> keyColour;
    // The tolerance on the box key's own scale (1 to 100, kDefaultTolerance the booth's default):
    // higher removes more, lower keeps more.
    int tolerance = kDefaultTolerance;
    // The empty backdrop shot once by the operator, of any size (laid over the photo's), used
    // per pixel; null for none.
    QImage cleanPlate;

    static constexpr int kDefaultTolerance = 85;
};

// The subject cut from its backdrop, calibrated on the photo itself: premultiplied
// Format_ARGB32_Premultiplied of the photo's size with the backdrop's spill taken out; null for a
// null photo.
QImage keySubject(const QImage& photo, const MatteOptions& options);

// The backdrop colour measured in a photo of a person before a plain backdrop.
Colour findBackdropColour(const QImage& photo);
