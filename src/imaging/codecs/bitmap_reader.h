#pragma once

#include <cstdint>
#include <span>

#include <QSize>

// Windows and OS/2 bitmaps, walked without decoding: Qt's handler returns a cut-off bitmap as a
// part-filled picture and clips runs that overrun their row.

// Whether every pixel row is present and, in a run-length bitmap, every run inside the picture.
// A run-length stream is read as far as the compressed size the header gives, or to the end of
// the file when that is 0. Only uncompressed bitmaps may store their rows top-down.
bool bitmapIsComplete(std::span<const std::uint8_t> bytes);

// The size from the header, a top-down bitmap's height made positive (Qt reports it negative);
// 0 x 0 for a header cut off or a size beyond the limit.
QSize bitmapDeclaredSize(std::span<const std::uint8_t> bytes);
