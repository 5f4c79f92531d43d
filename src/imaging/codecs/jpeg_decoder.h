#pragma once

#include <cstdint>
#include <span>

#include <QImage>
#include <QSize>

// JPEG decoding straight through libjpeg-turbo. Results are Format_RGB32, grayscale and CMYK
// pictures included. A null image for truncated or damaged data, for a declared size of 0 or above
// kMaxPicturePixels (checked before any pixel memory is allocated), or for a file of more than 300
// scans (each scan of a progressive picture costs a pass over all of it).
QImage decodeJpeg(std::span<const std::uint8_t> bytes);

// Decodes at the smallest DCT scale of 1/8, 1/4, 1/2 and 1/1 whose result is still at least
// `minimumSize` in both directions (a direction of 0 or less asks for nothing). At full size when
// the picture is smaller than `minimumSize`. Refuses what decodeJpeg refuses.
QImage decodeJpegAtLeast(std::span<const std::uint8_t> bytes, QSize minimumSize);

// The declared size, from the header alone; 0 x 0 when the header cannot be read or the size is
// refused.
QSize jpegSize(std::span<const std::uint8_t> bytes);

// The size the header declares, before any limit (a JPEG's sides are at most 65,535); invalid
// when the header cannot be read.
QSize jpegHeaderSize(std::span<const std::uint8_t> bytes);

// Most scans a JPEG of this size may have before its decode is stopped and the file refused.
// Encoders write about ten; a file of hundreds of tiny scans makes the decoder walk the whole
// coefficient buffer once per scan, so the larger the picture the fewer scans it may have: at most
// 300, at least 40, and never more than 3000 scans x megapixels (under a second of decoding).
int maxJpegScans(std::int64_t width, std::int64_t height);
