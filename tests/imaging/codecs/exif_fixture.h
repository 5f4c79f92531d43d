#pragma once

// JPEG bytes with an APP1 Exif segment written by hand, for the orientation tests.

#include <array>
#include <cstdint>
#include <vector>

#include <QImage>
#include <QPainter>

#include "picture_fixtures.h"

namespace exif_fixture {

using Bytes = std::vector<std::uint8_t>;

// The payload of an Exif segment in Intel byte order: its header, the TIFF header, and IFD0
// with the one Orientation entry (tag 0x0112, SHORT, one value) and no next IFD.
inline Bytes orientationPayload(std::uint16_t value) {
    const auto low = static_cast<std::uint8_t>(value), high = static_cast<std::uint8_t>(value >> 8);
    // clang-format off
    return {'E', 'x', 'i', 'f', 0, 0,     // Exif header
            'I', 'I', 42, 0, 8, 0, 0, 0,  // TIFF header: Intel order, IFD0 at offset 8
            1, 0,                         // one entry
            0x12, 0x01, 3, 0, 1, 0, 0, 0, // Orientation, SHORT, one value
            low, high, 0, 0,              // the value, padded to four bytes
            0, 0, 0, 0};                  // no next IFD
    // clang-format on
}

// The JPEG with an APP1 segment holding `payload` right after its SOI marker.
inline Bytes withApp1(const Bytes& jpeg, const Bytes& payload) {
    const std::size_t length = payload.size() + 2;
    Bytes out = {0xFF, 0xD8, 0xFF, 0xE1};
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(length));
    out.insert(out.end(), payload.begin(), payload.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

inline Bytes withOrientation(const Bytes& jpeg, std::uint16_t value) {
    return withApp1(jpeg, orientationPayload(value));
}

// The upright picture: 64 x 32 in the four picture_fixture::kQuadrants colours, so every turn and
// mirror shows. Its quadrant edges fall on the encoder's 16-pixel blocks in either direction.
inline constexpr QSize kUprightSize(64, 32);

// Which upright quadrant (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right) a camera stores
// in its top-left, top-right, bottom-left and bottom-right quadrant for orientations 1 to 8.
inline constexpr std::array<std::array<int, 4>, 9> kStoredQuadrants = {{
    {0, 1, 2, 3}, // (no orientation 0)
    {0, 1, 2, 3}, // as stored
    {1, 0, 3, 2}, // mirrored left to right
    {3, 2, 1, 0}, // turned half
    {2, 3, 0, 1}, // mirrored top to bottom
    {0, 2, 1, 3}, // transposed
    {1, 3, 0, 2}, // stored a quarter turn anticlockwise
    {3, 1, 2, 0}, // transverse
    {2, 0, 3, 1}, // stored a quarter turn clockwise
}};

// The pixels a camera stores for the upright picture with this orientation: 32 x 64 for 5 to 8.
inline QImage storedImage(int orientation) {
    const bool sideways = orientation >= 5;
    const QSize size = sideways ? kUprightSize.transposed() : kUprightSize;
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const int w = size.width() / 2, h = size.height() / 2;
    const std::array<int, 4>& q = kStoredQuadrants[orientation];
    painter.fillRect(0, 0, w, h, QColor(picture_fixture::kQuadrants[q[0]]));
    painter.fillRect(w, 0, w, h, QColor(picture_fixture::kQuadrants[q[1]]));
    painter.fillRect(0, h, w, h, QColor(picture_fixture::kQuadrants[q[2]]));
    painter.fillRect(w, h, w, h, QColor(picture_fixture::kQuadrants[q[3]]));
    return image;
}

// A camera JPEG of the upright picture stored with this orientation and tagged with it.
inline Bytes orientedJpeg(int orientation) {
    return withOrientation(picture_fixture::encode(storedImage(orientation), "jpg"),
                           static_cast<std::uint16_t>(orientation));
}

} // namespace exif_fixture
