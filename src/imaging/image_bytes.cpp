#include "imaging/image_bytes.h"

namespace {

void putU16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void putU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    putU16(b, at, v & 0xFFFFu);
    putU16(b, at + 2, v >> 16);
}

} // namespace

std::size_t ImageBytes::strideFor(int width) {
    if (width <= 0)
        return 0;
    return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
}

std::size_t ImageBytes::fileSizeFor(int width, int height) {
    if (width <= 0 || height <= 0)
        return 0;
    return kHeaderSize + strideFor(width) * static_cast<std::size_t>(height);
}

ImageBytes ImageBytes::blank(int width, int height) {
    const std::size_t size = fileSizeFor(width, height);
    if (size == 0)
        return {};
    std::vector<std::uint8_t> b(size, 0);
    b[0] = 'B';
    b[1] = 'M';
    putU32(b, 2, static_cast<std::uint32_t>(size));
    putU32(b, 10, kHeaderSize);
    putU32(b, 14, 40);
    putU32(b, 18, static_cast<std::uint32_t>(width));
    putU32(b, 22, static_cast<std::uint32_t>(height));
    putU16(b, 26, 1);
    putU16(b, 28, kBitCount);
    putU32(b, 34, static_cast<std::uint32_t>(size - kHeaderSize));
    return ImageBytes(std::move(b));
}

bool ImageBytes::isWellFormed() const {
    return bytes_.size() >= kHeaderSize && bytes_[0] == 'B' && bytes_[1] == 'M' &&
           bitCount() == kBitCount && compression() == 0 && pixelOffset() == kHeaderSize &&
           width() > 0 && height() > 0 && bytes_.size() == fileSizeFor(width(), height());
}

std::size_t ImageBytes::rowOffset(int y) const {
    return kHeaderSize + strideFor(width()) * static_cast<std::size_t>(height() - 1 - y);
}

std::uint32_t ImageBytes::pixel(int x, int y) const {
    const std::uint8_t* p = bytes_.data() + rowOffset(y) + static_cast<std::size_t>(x) * 3;
    return p[2] | (p[1] << 8) | (static_cast<std::uint32_t>(p[0]) << 16);
}

std::uint32_t ImageBytes::readU32(std::size_t at) const {
    if (bytes_.size() < at + 4)
        return 0;
    return static_cast<std::uint32_t>(readU16(at)) |
           (static_cast<std::uint32_t>(readU16(at + 2)) << 16);
}

int ImageBytes::readU16(std::size_t at) const {
    if (bytes_.size() < at + 2)
        return 0;
    return bytes_[at] | (bytes_[at + 1] << 8);
}
