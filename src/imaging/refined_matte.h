#pragma once

#include <cstdint>
#include <optional>

#include <QImage>

#include "imaging/colour.h"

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

// The largest photo the matte takes: its working buffers come to about 13 bytes a pixel.
inline constexpr std::int64_t kMaxMattePixels = 50'000'000;

// The subject cut from its backdrop, calibrated on the photo itself: premultiplied
// Format_ARGB32_Premultiplied of the photo's size with the backdrop's spill taken out; null for a
// null photo or one above kMaxMattePixels.
// - The backdrop's light is measured across the frame from the pixels surely backdrop (near the
//   key colour's hue, then near the light found, by the spread measured on the border), or taken
//   per pixel from the clean plate brought to the photo's exposure.
// - The alpha is linear in the colour difference (the backdrop's leading channel less the larger
//   of the other two) between the backdrop's own and none, its ends moved in by the noise of the
//   difference measured on the backdrop; the tolerance scales those margins.
// - The backdrop's share is taken out of every see-through pixel, then the spill: the leading
//   channel held to the others plus the lead the subject has of its own nearby.
// Large photos are cut out on several threads (rowBandsFor).
QImage keySubject(const QImage& photo, const MatteOptions& options);

// The same on `bands` bands of rows, each on a thread of its own: the result is the same
// whatever the number.
QImage keySubject(const QImage& photo, const MatteOptions& options, int bands);

// The backdrop colour measured in a photo of a person before a plain backdrop.
Colour findBackdropColour(const QImage& photo);
