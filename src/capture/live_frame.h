#pragma once

#include <optional>

#include <QImage>
#include <QSize>

#include "imaging/colour.h"
#include "imaging/image_bytes.h"
#include "imaging/refined_matte.h"

// What a camera frame is keyed with: the background it is blended over (its size is the working
// size), the key colour, the tolerance and the colour of the scratch layer the subject is drawn on
// (the composition keeps it at the key colour), and the matte's options when the booth cuts the
// subject out with the matte rather than the tolerance-box key.
struct LiveKeyInput {
    ImageBytes background;
    Colour keyColour = 0;
    int tolerance = 0;
    Colour scratchColour = 0;
    std::optional<MatteOptions> matte;
};

// The frame as a 24-bit bitmap of `size`: copied pixel for pixel at its own size, otherwise each
// pixel the rounded mean of the 2 x 2 source pixels around its centre (stretched, as the live
// picture is shown). Empty for a null frame or an empty size.
ImageBytes workingFrame(const QImage& frame, QSize size);

// The frame as the shot taken of it will be composed: the 24-bit bitmap a shot saves, decoded as a
// shot is, drawn at a fresh subject placement on a scratch layer of the background's size, keyed
// (or cut out by the matte) and blended over the background. So the live picture is pixel for pixel the first composite
// after the shot. Empty for a null frame or a background that is no well-formed bitmap.
ImageBytes keyLiveFrame(const QImage& frame, const LiveKeyInput& input);
