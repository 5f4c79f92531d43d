#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// An image held as the complete bytes of a 24-bit uncompressed bitmap file: a 54-byte header, then
// rows from the bottom row up, pixels as blue, green, red, each row filled with zero bytes to a
// multiple of 4 bytes. Every canvas image has this form. An empty value means "no picture".
//
// The value holds whatever bytes it is given; the header accessors read them as they are and give 0
// when the bytes are too short to hold the field.
class ImageBytes {
public:
    static constexpr std::size_t kHeaderSize = 54;
    static constexpr int kBitCount = 24;

    ImageBytes() = default;
    explicit ImageBytes(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    // A well-formed image of the given size, every pixel black. Empty for a size of 0 or less.
    static ImageBytes blank(int width, int height);

    // Bytes per stored row for a width: width * 3 rounded up to a multiple of 4.
    static std::size_t strideFor(int width);
    // Length of a well-formed image of that size: 54 + stride * height.
    static std::size_t fileSizeFor(int width, int height);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> takeBytes() && { return std::move(bytes_); }
    bool isEmpty() const { return bytes_.empty(); }
    std::size_t size() const { return bytes_.size(); }
    const std::uint8_t* data() const { return bytes_.data(); }

    // Header fields, read little-endian from their byte positions.
    std::uint32_t fileSizeField() const { return readU32(2); }
    std::uint32_t pixelOffset() const { return readU32(10); }
    std::uint32_t headerSize() const { return readU32(14); }
    std::int32_t width() const { return static_cast<std::int32_t>(readU32(18)); }
    std::int32_t height() const { return static_cast<std::int32_t>(readU32(22)); }
    int planes() const { return readU16(26); }
    int bitCount() const { return readU16(28); }
    std::uint32_t compression() const { return readU32(30); }
    std::uint32_t pixelDataSize() const { return readU32(34); }

    // True when the bytes are exactly the layout above: "BM", 24 bits, no compression, positive
    // width and height, pixels at 54 and a length of 54 + stride * height.
    bool isWellFormed() const;

    // Pixel at column x, row y counted from the top, as a colour integer. Requires isWellFormed()
    // and a point inside the image.
    std::uint32_t pixel(int x, int y) const;
    // Offset of the first byte of row y (counted from the top). Requires isWellFormed().
    std::size_t rowOffset(int y) const;

    friend bool operator==(const ImageBytes&, const ImageBytes&) = default;

private:
    std::uint32_t readU32(std::size_t at) const;
    int readU16(std::size_t at) const;

    std::vector<std::uint8_t> bytes_;
};
