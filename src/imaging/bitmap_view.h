#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Reads the header of 24-bit bitmap file bytes without owning them. Fields read little-endian from
// their byte positions; 0 when the bytes are too short to hold the field.
class BitmapView {
public:
    static constexpr std::size_t kHeaderSize = 54;
    static constexpr int kBitCount = 24;

    explicit BitmapView(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Bytes per stored row for a width: width * 3 rounded up to a multiple of 4.
    static std::size_t strideFor(int width);
    // Length of a well-formed image of that size: 54 + stride * height; 0 for no area.
    static std::size_t fileSizeFor(int width, int height);

    std::uint32_t fileSizeField() const { return readU32(2); }
    std::uint32_t pixelOffset() const { return readU32(10); }
    std::uint32_t headerSize() const { return readU32(14); }
    std::int32_t width() const { return static_cast<std::int32_t>(readU32(18)); }
    std::int32_t height() const { return static_cast<std::int32_t>(readU32(22)); }
    int planes() const { return readU16(26); }
    int bitCount() const { return readU16(28); }
    std::uint32_t compression() const { return readU32(30); }
    std::uint32_t pixelDataSize() const { return readU32(34); }

    // True when the bytes are exactly a canvas image: "BM", 24 bits, no compression, positive
    // width and height, pixels at 54 and a length of 54 + stride * height.
    bool isWellFormed() const;
    // Offset of the first byte of row y counted from the top. Requires isWellFormed().
    std::size_t rowOffset(int y) const;
    // Pixel at column x, row y from the top, as a colour integer. Requires isWellFormed() and a
    // point inside the image.
    std::uint32_t pixel(int x, int y) const;

private:
    std::uint32_t readU32(std::size_t at) const;
    int readU16(std::size_t at) const;

    std::span<const std::uint8_t> bytes_;
};
