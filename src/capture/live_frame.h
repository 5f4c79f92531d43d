#pragma once

#include <QImage>
#include <QSize>

#include "imaging/colour.h"
#include "imaging/image_bytes.h"

// What a camera frame is keyed with: the background it is blended over (its size is the size the
// frame is brought to), the key colour and the tolerance.
struct LiveKeyInput {
    ImageBytes background;
    Colour keyColour = 0;
    int tolerance = 0;
};

// The frame as a 24-bit bitmap of `size`: copied pixel for pixel at its own size, otherwise each
// pixel the rounded mean of the 2 x 2 source pixels around its centre (stretched, as the live
// picture is shown). Empty for a null frame or an empty size.
ImageBytes workingFrame(const QImage& frame, QSize size);

// The frame brought to the background's size, keyed with buildKeyMask and blended over the
// background with blendThroughMask, exactly as a still composition of that picture is. Empty
// for a null frame or a background that is no well-formed bitmap.
ImageBytes keyLiveFrame(const QImage& frame, const LiveKeyInput& input);
