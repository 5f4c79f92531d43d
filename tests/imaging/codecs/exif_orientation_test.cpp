/*
 * Checks that the Exif orientation of a JPEG is read, that pixels and sizes are turned upright by
 * it, and that a missing or broken tag counts as 1, meaning upright. The fixtures make a plain
 * JPEG and splice a hand-written APP1 segment in behind its SOI marker; damagedPayload changes
 * single bytes of that segment to break one rule at a time. The last test also loads a damaged
 * file through the picture loader.
 */
#include <gtest/gtest.h>

#include "exif_fixture.h"
#include "imaging/codecs/exif_orientation.h"
#include "imaging/codecs/jpeg_decoder.h"
#include "imaging/picture_handle.h"
#include "picture_fixtures.h"

namespace {

using exif_fixture::Bytes;

Bytes plainJpeg() {
    return picture_fixture::encode(exif_fixture::storedImage(1), "jpg");
}

// The orientation payload with `patch` applied at offsets into it.
Bytes damagedPayload(std::uint16_t value,
                     std::initializer_list<std::pair<std::size_t, int>> patch) {
    // Offsets count from the "E" of the Exif header, so 14 is the entry count, 18 the type and 20
    // to 23 the value count. They must lie below the payload's 32 bytes, as the write is
    // unchecked.
    Bytes payload = exif_fixture::orientationPayload(value);
    for (const auto& [at, byte] : patch)
        payload[at] = static_cast<std::uint8_t>(byte);
    return payload;
}

TEST(ExifOrientationTest, EachOrientationTurnsTheStoredPixelsUpright) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(testing::Message() << "orientation " << orientation);
        const Bytes jpeg = exif_fixture::orientedJpeg(orientation);
        EXPECT_EQ(exifOrientation(jpeg), orientation);
        const QImage upright = uprightImage(decodeJpeg(jpeg), orientation);
        EXPECT_EQ(upright.size(), exif_fixture::kUprightSize);
        // orientedSize works from the stored size in the header: for orientations 5 to 8 the file
        // holds 32 x 64 and the sides must be swapped.
        EXPECT_EQ(orientedSize(jpegSize(jpeg), orientation), exif_fixture::kUprightSize);
        picture_fixture::expectQuadrants(upright, 40);
    }
}

TEST(ExifOrientationTest, ReadsBigEndianAndBehindOtherSegments) {
    // Motorola byte order: "MM", 42 and the offset, count, tag, type, count and value big-endian.
    const Bytes motorola = {'E',  'x',  'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1,
                            0x01, 0x12, 0,   3,   0, 0, 0,   1,   0, 6,  0, 0, 0, 0, 0, 0};
    EXPECT_EQ(exifOrientation(exif_fixture::withApp1(plainJpeg(), motorola)), 6);
    // Qt writes a JFIF APP0 segment first; an Exif segment after it still counts.
    const Bytes jpeg = plainJpeg();
    ASSERT_EQ(jpeg[3], 0xE0);
    // The length field at bytes 4 and 5 is big-endian and counts itself but not the marker, so a
    // length of 16 ends the segment at offset 20.
    const auto app0End = static_cast<std::ptrdiff_t>(4 + (std::size_t{jpeg[4]} << 8 | jpeg[5]));
    // Wrapping a bare SOI marker gives SOI plus APP1; the insert below skips the first two bytes,
    // which leaves the segment alone.
    const Bytes app1 = exif_fixture::withOrientation({0xFF, 0xD8}, 8);
    Bytes behind(jpeg.begin(), jpeg.begin() + app0End);
    behind.insert(behind.end(), app1.begin() + 2, app1.end());
    behind.insert(behind.end(), jpeg.begin() + app0End, jpeg.end());
    EXPECT_EQ(exifOrientation(behind), 8);
}

TEST(ExifOrientationTest, MissingDamagedOrOutOfRangeTagsMeanUpright) {
    const Bytes jpeg = plainJpeg();
    // Declares 0x1000 = 4096 bytes, while the payload's 32 are all that follow.
    Bytes lengthPastEnd = {0xFF, 0xD8, 0xFF, 0xE1, 0x10, 0x00};
    const Bytes payload = exif_fixture::orientationPayload(6);
    lengthPastEnd.insert(lengthPastEnd.end(), payload.begin(), payload.end());
    // The load check at the end picks case 6, "cut inside the entry", by its index, so a new row
    // belongs after it.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"no exif", jpeg},
        {"empty", {}},
        {"bitmap", picture_fixture::encode(exif_fixture::storedImage(1), "bmp")},
        {"value 0", exif_fixture::withOrientation(jpeg, 0)},
        {"value 9", exif_fixture::withOrientation(jpeg, 9)},
        {"value 0xFFFF", exif_fixture::withOrientation(jpeg, 0xFFFF)},
        {"cut inside the entry",
         exif_fixture::withApp1(jpeg, picture_fixture::prefix(payload, 22))},
        {"header only", exif_fixture::withApp1(jpeg, picture_fixture::prefix(payload, 6))},
        {"entry count past the end", exif_fixture::withApp1(jpeg, damagedPayload(6, {{14, 0xFF}}))},
        {"two values", exif_fixture::withApp1(jpeg, damagedPayload(6, {{20, 2}}))},
        {"no values", exif_fixture::withApp1(jpeg, damagedPayload(6, {{20, 0}}))},
        {"huge value count", exif_fixture::withApp1(jpeg, damagedPayload(6, {{23, 0x7F}}))},
        {"LONG type", exif_fixture::withApp1(jpeg, damagedPayload(6, {{18, 4}}))},
        {"IFD offset past the end", exif_fixture::withApp1(jpeg, damagedPayload(6, {{11, 0x7F}}))},
        {"unknown byte order",
         exif_fixture::withApp1(jpeg, damagedPayload(6, {{6, 'X'}, {7, 'X'}}))},
        {"segment longer than the file", lengthPastEnd},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exifOrientation(c.bytes), 1) << c.name;
    // A damaged tag leaves the picture to load as it is stored.
    const PictureHandle loaded =
        loadUprightPictureAtLeast(cases[6].bytes, exif_fixture::kUprightSize);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded.image().size(), exif_fixture::kUprightSize);
    picture_fixture::expectQuadrants(loaded.image(), 40);
}

} // namespace
