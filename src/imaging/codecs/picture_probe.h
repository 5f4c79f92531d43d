#pragma once

#include <cstdint>
#include <span>

#include <QSize>

#include "imaging/codecs/picture_format.h"

// What one look at a picture file's header tells, read once and handed on to the decode and, when
// the decode fails, to telling why.
struct PictureProbe {
    PictureFormat format = PictureFormat::Unknown;
    // The stored pixel size a decode gives; 0 x 0 when the header cannot be read or declares a
    // size the program refuses (as pictureSize gives it).
    QSize size{0, 0};
    // The size the header declares before any limit; invalid when none can be read.
    QSize declaredSize;
    // A JPEG's EXIF orientation (see exifOrientation); 1 for every other format.
    int orientation = 1;

    // Whether the header declares a size beyond what the program decodes: what tells a refused
    // picture from a damaged one.
    bool declaresTooManyPixels() const;
};

// Reads the header of bytes whose format is already known (from sniffPictureFormat), PNG
// included. For PictureFormat::Unknown only declaredSize is filled, from whichever of Qt's
// handlers recognises the bytes.
PictureProbe probePicture(std::span<const std::uint8_t> bytes, PictureFormat format);
