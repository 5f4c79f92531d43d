/*
 * Works out bitmap sizes and offsets and reads little-endian header fields from borrowed bytes.
 * Field reads check the length themselves, while rowOffset and pixel rely on an earlier
 * isWellFormed.
 */
#include "imaging/bitmap_view.h"

std::size_t BitmapView::strideFor(int width) {
    if (width <= 0)
        return 0;
    // Width 5: 15 + 3 = 18, which divides to 4 and gives 16.
    return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
}

std::size_t BitmapView::fileSizeFor(int width, int height) {
    if (width <= 0 || height <= 0)
        return 0;
    return kHeaderSize + strideFor(width) * static_cast<std::size_t>(height);
}

bool BitmapView::isWellFormed() const {
    // The length test comes first so that the signature bytes exist when they are read.
    return bytes_.size() >= kHeaderSize && bytes_[0] == 'B' && bytes_[1] == 'M' &&
           bitCount() == kBitCount && compression() == 0 && pixelOffset() == kHeaderSize &&
           width() > 0 && height() > 0 && bytes_.size() == fileSizeFor(width(), height());
}

std::size_t BitmapView::rowOffset(int y) const {
    // Rows are stored bottom-up: with height 10, row 9 starts at byte 54.
    return kHeaderSize + strideFor(width()) * static_cast<std::size_t>(height() - 1 - y);
}

std::uint32_t BitmapView::pixel(int x, int y) const {
    const std::uint8_t* p = bytes_.data() + rowOffset(y) + static_cast<std::size_t>(x) * 3;
    // Stored as blue, green, red; red ends up in the lowest byte.
    return p[2] | (p[1] << 8) | (static_cast<std::uint32_t>(p[0]) << 16);
}

std::uint32_t BitmapView::readU32(std::size_t at) const {
    if (bytes_.size() < at + 4)
        return 0;
    return static_cast<std::uint32_t>(readU16(at)) |
           (static_cast<std::uint32_t>(readU16(at + 2)) << 16);
}

int BitmapView::readU16(std::size_t at) const {
    if (bytes_.size() < at + 2)
        return 0;
    return bytes_[at] | (bytes_[at + 1] << 8);
}
