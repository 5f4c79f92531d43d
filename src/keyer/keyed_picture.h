#pragma once

#include <optional>

#include <QImage>
#include <QSize>

#include "imaging/colour.h"

// How a photo is keyed.
struct KeyMethod {
    std::optional<Colour> keyColour; // unset: the backdrop colour found in the photo
    int tolerance = 85;              // 1 to 100
    bool exact = false;              // the tolerance-box key instead of the refined matte
};

// The photo keyed over a background: the composite (Format_RGB32) and the matte
// (Format_Grayscale8, 255 subject), both of the photo's size.
struct KeyedPicture {
    QImage composite;
    QImage alpha;
};

// A background of `size`: the picture scaled smoothly to cover it, centred and cropped.
QImage coverBackground(const QImage& picture, QSize size);

// A plain background of `size`.
QImage plainBackground(Colour colour, QSize size);

// Keys `photo` and lays it over `background`, which has the photo's size. The refined matte is
// the booth's keySubject; the exact key is the booth's box key (buildKeyMask, then
// blendThroughMask) on 24-bit bitmaps. Null pictures for a null photo or a background of another
// size.
KeyedPicture keyPicture(const QImage& photo, const QImage& background, const KeyMethod& method);
