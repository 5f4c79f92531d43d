#pragma once

#include <QImage>
#include <QList>
#include <QRgb>

// Reducing a picture to the 256 colours a GIF holds.

// A palette made for one picture.
struct GifPalette {
    QList<QRgb> colours;
    // The first colours that are each the exact colour of a plain area of the picture.
    int plainCount = 0;
};

// At most `maxColours` (1 to 256) colours for the picture: median cut over its colours, each box
// split where the two halves' squared error is least, the means then refined by two rounds of
// k-means. A colour that fills a large area on its own (a plain backdrop, lettering) keeps an
// entry of its exact value, at most half of them. No colours for a null picture.
GifPalette medianCutPalette(const QImage& picture, int maxColours = 256);

// The picture in the palette's colours, Floyd-Steinberg dithered with a serpentine scan: the
// error of each pixel is spread over its neighbours, so a smooth gradient shows no bands. A pixel
// of a plain colour is drawn as it is and passes no error on, so plain areas stay plain.
// Format_Indexed8 with the palette's colours as its colour table; null for a null picture or no
// colours.
QImage ditherToPalette(const QImage& picture, const GifPalette& palette);

// The picture as Format_Indexed8 for a GIF: its own colours exactly when it has at most 256,
// else medianCutPalette and ditherToPalette.
QImage indexedForGif(const QImage& picture);
