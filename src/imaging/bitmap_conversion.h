#pragma once

#include <cstdint>
#include <span>

#include <QImage>

#include "imaging/image_bytes.h"

// Conversions between QImage and the 24-bit bitmap layout of ImageBytes.

// The image as ImageBytes; empty for a null image. Alpha is dropped (pixels are taken as they are
// stored, not composed over a colour).
ImageBytes imageBytesFromQImage(const QImage& image);

// Well-formed bitmap bytes (see BitmapView) as a Format_BGR888 image, whose rows have the same
// layout top-down; a null image when the bytes are not well formed.
QImage qImageFromBitmapBytes(std::span<const std::uint8_t> bytes);
inline QImage qImageFromImageBytes(const ImageBytes& image) {
    return qImageFromBitmapBytes(image.bytes());
}
