#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/bitmap_view.h"

// An image held as the complete bytes of a 24-bit uncompressed bitmap file: a 54-byte header, then
// rows from the bottom row up, pixels as blue, green, red, each row filled with zero bytes to a
// multiple of 4 bytes. Every canvas image has this form. An empty value means "no picture".
//
// The value holds whatever bytes it is given; the header accessors (BitmapView) read them as they
// are and give 0 when the bytes are too short to hold the field.
class ImageBytes {
public:
    static constexpr std::size_t kHeaderSize = BitmapView::kHeaderSize;
    static constexpr int kBitCount = BitmapView::kBitCount;

    ImageBytes() = default;
    explicit ImageBytes(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    // A well-formed image of the given size, every pixel black. Empty for a size of 0 or less.
    static ImageBytes blank(int width, int height);
    // The 54 header bytes of a well-formed image of that size; empty for a size of 0 or less.
    static std::vector<std::uint8_t> headerFor(int width, int height);

    static std::size_t strideFor(int width) { return BitmapView::strideFor(width); }
    static std::size_t fileSizeFor(int width, int height) {
        return BitmapView::fileSizeFor(width, height);
    }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> takeBytes() && { return std::move(bytes_); }
    bool isEmpty() const { return bytes_.empty(); }
    std::size_t size() const { return bytes_.size(); }
    const std::uint8_t* data() const { return bytes_.data(); }

    // The header and pixel layout read over these bytes.
    BitmapView view() const { return BitmapView(bytes_); }
    std::uint32_t fileSizeField() const { return view().fileSizeField(); }
    std::uint32_t pixelOffset() const { return view().pixelOffset(); }
    std::uint32_t headerSize() const { return view().headerSize(); }
    std::int32_t width() const { return view().width(); }
    std::int32_t height() const { return view().height(); }
    int planes() const { return view().planes(); }
    int bitCount() const { return view().bitCount(); }
    std::uint32_t compression() const { return view().compression(); }
    std::uint32_t pixelDataSize() const { return view().pixelDataSize(); }
    bool isWellFormed() const { return view().isWellFormed(); }
    std::uint32_t pixel(int x, int y) const { return view().pixel(x, y); }
    std::size_t rowOffset(int y) const { return view().rowOffset(y); }

    friend bool operator==(const ImageBytes&, const ImageBytes&) = default;

private:
    std::vector<std::uint8_t> bytes_;
};
