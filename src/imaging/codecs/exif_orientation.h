#pragma once

#include <cstdint>
#include <span>

#include <QImage>
#include <QSize>

// The EXIF Orientation tag (1 to 8) of a JPEG's first Exif segment: how the stored pixels turn to
// show the picture upright. 1 (stored upright) when the bytes are no JPEG, carry no Exif segment,
// a damaged one, or a value outside 1 to 8.
int exifOrientation(std::span<const std::uint8_t> jpegBytes);

// True for the orientations 5 to 8, whose upright picture has width and height swapped.
constexpr bool orientationSwapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

// The size of the upright picture whose stored pixels are `stored` in size; also the stored size
// for an upright one, since swapping sides is its own inverse.
QSize orientedSize(QSize stored, int orientation);

// The stored pixels turned and mirrored so the picture stands upright; unchanged for 1 or any
// value outside 1 to 8.
QImage uprightImage(const QImage& stored, int orientation);
