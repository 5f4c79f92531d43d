#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <QImage>

// TIFF through libtiff, in memory.

// An 8-bit RGB TIFF (LZW compressed, alpha dropped). Empty for a null image or when libtiff fails.
std::vector<std::uint8_t> encodeTiff(const QImage& image);

// The first page as Format_ARGB32; a null image for data libtiff cannot read, or a declared size
// the program refuses (see isAcceptedPictureSize).
QImage decodeTiff(std::span<const std::uint8_t> bytes);

// True when the bytes start with a TIFF signature ("II*\0" or "MM\0*").
bool looksLikeTiff(std::span<const std::uint8_t> bytes);
