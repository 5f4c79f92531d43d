#pragma once

// What the picture readers share: the size limit every picture is held to (checked before any
// pixel memory is allocated), and the bound on how many pixels compressed data may stand for.

#include <cstdint>

#include <QSize>

// Largest picture the program decodes, in pixels. A file that declares more is refused before any
// pixel memory is allocated.
inline constexpr std::int64_t kMaxPicturePixels = 100'000'000;

// True for a size of at least 1 x 1 and at most kMaxPicturePixels pixels.
constexpr bool isAcceptedPictureSize(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPicturePixels && height <= kMaxPicturePixels &&
           width * height <= kMaxPicturePixels;
}

// `size`, or 0 x 0 when a picture of that size is not accepted (isAcceptedPictureSize).
inline QSize acceptedOrEmpty(QSize size) {
    return isAcceptedPictureSize(size.width(), size.height()) ? size : QSize(0, 0);
}

// Compressed pixel data can describe at most this many pixels a byte: LZW codes of at least three
// bits stand for at most 4,096 pixels each (2,730 a byte at best), run-length pairs for 255 pixels
// in two bytes. Only a stream that leaves nearly all of a vast picture undefined (a run-length
// bitmap ended or skipped ahead at once, a GIF screen far larger than its frame) goes beyond it:
// a picture of a few hundred bytes would otherwise take hundreds of megabytes and seconds to
// decode.
inline constexpr std::uint64_t kMaxPixelsPerCompressedByte = 4096;

inline bool coversItsArea(std::int64_t area, std::uint64_t compressedBytes) {
    return static_cast<std::uint64_t>(area) <= compressedBytes * kMaxPixelsPerCompressedByte;
}
