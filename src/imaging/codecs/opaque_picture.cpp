#include "imaging/codecs/opaque_picture.h"

#include <vector>

#include "imaging/codecs/header_bytes.h"
#include "imaging/codecs/picture_decoder.h"
#include "imaging/codecs/picture_format.h"

// Qt's handlers replace a transparent pixel's colour (a GIF's by white, an icon's by black when
// premultiplying), so the transparency is taken out of a copy of the file before Qt reads it.

namespace {

using Bytes = std::vector<std::uint8_t>;

// Clears the "transparent colour" flag of every graphic control extension. Stops quietly at
// anything damaged; the decoder refuses that afterwards.
void clearGifTransparency(Bytes& b) {
    constexpr std::uint8_t kExtension = 0x21, kGraphicControl = 0xF9, kFrame = 0x2C;
    constexpr std::size_t kScreenDescriptorEnd = 13, kFrameDescriptor = 10;
    auto colourTable = [&](std::size_t flagsAt) {
        return (b[flagsAt] & 0x80) ? std::size_t{3} << ((b[flagsAt] & 0x07) + 1) : 0;
    };
    auto skipDataBlocks = [&](std::size_t at) {
        while (at < b.size() && b[at] != 0)
            at += 1 + b[at];
        return at + 1;
    };
    if (b.size() < kScreenDescriptorEnd)
        return;
    std::size_t at = kScreenDescriptorEnd + colourTable(10);
    while (at + 2 < b.size()) {
        if (b[at] == kExtension) {
            if (b[at + 1] == kGraphicControl && b[at + 2] >= 4 && at + 3 < b.size())
                b[at + 3] &= 0xFE;
            at = skipDataBlocks(at + 2);
        } else if (b[at] == kFrame && at + kFrameDescriptor < b.size()) {
            at = skipDataBlocks(at + kFrameDescriptor + colourTable(at + 9) + 1);
        } else {
            return;
        }
    }
}

// Makes one icon image opaque: a 32-bit image gets alpha 255 in every pixel, and every image's
// mask is cleared, since a set mask bit means "transparent". Images stored as PNG stay as they
// are.
void clearIconImageTransparency(Bytes& b, std::size_t at, std::size_t end) {
    constexpr std::size_t kInfoHeader = 40;
    if (end > b.size() || at + kInfoHeader > end || readLe32(b, at) < kInfoHeader)
        return;
    const std::uint64_t width = readLe32(b, at + 4);
    const std::uint64_t height = readLe32(b, at + 8) / 2; // colour rows, then as many mask rows
    const std::uint32_t bitCount = readLe16(b, at + 14);
    if (width > 0xFFFF || height > 0xFFFF || bitCount == 0 || bitCount > 32)
        return;
    const std::uint64_t colours =
        bitCount <= 8 ? (readLe32(b, at + 32) ? readLe32(b, at + 32) : 1u << bitCount) : 0;
    const std::uint64_t pixels = at + readLe32(b, at) + colours * 4;
    const std::uint64_t stride = (width * bitCount + 31) / 32 * 4;
    const std::uint64_t mask = pixels + stride * height;
    if (bitCount == 32)
        for (std::uint64_t i = pixels + 3; i < mask && i < end; i += 4)
            b[i] = 0xFF;
    const std::uint64_t maskEnd =
        std::min<std::uint64_t>(mask + (width + 31) / 32 * 4 * height, end);
    for (std::uint64_t i = mask; i < maskEnd; ++i)
        b[i] = 0;
}

void clearIconTransparency(Bytes& b) {
    constexpr std::size_t kDirectory = 6, kEntry = 16;
    if (b.size() < kDirectory)
        return;
    const std::size_t count = readLe16(b, 4);
    for (std::size_t i = 0; i < count && kDirectory + (i + 1) * kEntry <= b.size(); ++i) {
        const std::size_t entry = kDirectory + i * kEntry;
        const std::uint64_t at = readLe32(b, entry + 12);
        clearIconImageTransparency(b, at, at + readLe32(b, entry + 8));
    }
}

// Decodes with `decode`, a GIF or an icon from a copy with its transparency taken out.
template <typename Decode>
QImage decodeOpaque(std::span<const std::uint8_t> bytes, PictureFormat format, Decode decode) {
    QImage image;
    if (format == PictureFormat::Gif || format == PictureFormat::Icon ||
        format == PictureFormat::Cursor) {
        Bytes opaque(bytes.begin(), bytes.end());
        if (format == PictureFormat::Gif)
            clearGifTransparency(opaque);
        else
            clearIconTransparency(opaque);
        image = decode(std::span<const std::uint8_t>(opaque));
    } else {
        image = decode(bytes);
    }
    if (image.isNull() || image.format() == QImage::Format_RGB32)
        return image;
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QImage decodeOpaquePicture(std::span<const std::uint8_t> bytes) {
    return decodeOpaque(bytes, sniffPictureFormat(bytes), [](std::span<const std::uint8_t> b) {
        return decodePicture(b, PngPolicy::Refuse);
    });
}

QImage decodeOpaquePicture(std::span<const std::uint8_t> bytes, const PictureProbe& probe) {
    // Taking the transparency out leaves the header as it was, so the probe still holds.
    return decodeOpaque(bytes, probe.format, [&](std::span<const std::uint8_t> b) {
        return decodePicture(b, probe, PngPolicy::Refuse);
    });
}
