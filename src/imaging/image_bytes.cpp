/*
 * Writes the 54-byte bitmap header field by field and, for a blank image, extends it with zeroed
 * pixel bytes; a size that has no file length gives an empty result from both.
 */
#include "imaging/image_bytes.h"

namespace {

// Low byte first, as bitmap files store their fields, whatever the machine's own byte order:
// 0x1234 is written as 34 12.
void putU16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void putU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    putU16(b, at, v & 0xFFFFu);
    putU16(b, at + 2, v >> 16);
}

} // namespace

std::vector<std::uint8_t> ImageBytes::headerFor(int width, int height) {
    const std::size_t size = fileSizeFor(width, height);
    if (size == 0)
        return {};
    // Fields not written below stay zero, among them the compression field, where zero means
    // uncompressed.
    std::vector<std::uint8_t> b(kHeaderSize, 0);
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
    return b;
}

ImageBytes ImageBytes::blank(int width, int height) {
    std::vector<std::uint8_t> b = headerFor(width, height);
    b.resize(fileSizeFor(width, height), 0);
    return ImageBytes(std::move(b));
}
