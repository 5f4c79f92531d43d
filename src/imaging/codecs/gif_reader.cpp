/*
 * Walks the block structure of a GIF to learn its size and whether it reaches its trailer, without
 * decompressing pixels. readGifLayout steps from block to block, with helpers that return the
 * index after a block or nothing when the bytes run out. gifDeclaredSize and gifIsComplete each
 * make their own walk and judge the layout it returns.
 */
#include "imaging/codecs/gif_reader.h"

#include <optional>

#include "imaging/codecs/header_bytes.h"
#include "imaging/codecs/picture_limits.h"

namespace {

constexpr std::size_t kGifScreenDescriptorEnd = 13;
constexpr std::size_t kGifFrameDescriptor = 10;

// The table has 3 bytes for each of 2^(n + 1) colours, n being the low three bits: flags 0x80 give
// 6 bytes, 0x87 give 768. Without the top bit there is no table.
std::size_t gifColourTableBytes(std::uint8_t flags) {
    return (flags & 0x80) ? std::size_t{3} << ((flags & 0x07) + 1) : 0;
}

// Index just past a run of length-prefixed data blocks ended by an empty one; none when cut off.
std::optional<std::size_t> skipGifDataBlocks(std::span<const std::uint8_t> b, std::size_t at) {
    while (at < b.size()) {
        const std::size_t length = b[at];
        ++at;
        if (length == 0)
            return at;
        // This may step past the end of a cut-off file; the loop condition then ends the walk with
        // no index.
        at += length;
    }
    return std::nullopt;
}

// Index just past a frame: descriptor, optional local colour table, LZW code size, data blocks.
std::optional<std::size_t> skipGifFrame(std::span<const std::uint8_t> b, std::size_t at) {
    // Checked first because the flags are read from the descriptor's last byte, at + 9.
    if (b.size() < at + kGifFrameDescriptor)
        return std::nullopt;
    return skipGifDataBlocks(b, at + kGifFrameDescriptor + gifColourTableBytes(b[at + 9]) + 1);
}

// Leaves the layout's sizes at 0 x 0 when the descriptor is cut off.
void readGifFirstFrame(std::span<const std::uint8_t> b, std::size_t at, GifLayout& layout) {
    if (b.size() < at + kGifFrameDescriptor)
        return;
    const int screenWidth = static_cast<int>(readLe16(b, 6));
    const int screenHeight = static_cast<int>(readLe16(b, 8));
    const int left = static_cast<int>(readLe16(b, at + 1));
    const int top = static_cast<int>(readLe16(b, at + 3));
    layout.frameSize =
        QSize(static_cast<int>(readLe16(b, at + 5)), static_cast<int>(readLe16(b, at + 7)));
    // Qt takes the logical screen, or where that is 0 the frame's extent.
    layout.size = QSize(screenWidth > 0 ? screenWidth : left + layout.frameSize.width(),
                        screenHeight > 0 ? screenHeight : top + layout.frameSize.height());
}

} // namespace

GifLayout readGifLayout(std::span<const std::uint8_t> b) {
    constexpr std::uint8_t kExtension = 0x21, kFrame = 0x2C, kTrailer = 0x3B;
    GifLayout layout;
    if (b.size() < kGifScreenDescriptorEnd)
        return layout;
    bool sawFrame = false;
    std::optional<std::size_t> at = kGifScreenDescriptorEnd + gifColourTableBytes(b[10]);
    // Ending this loop without meeting the trailer leaves `complete` false, but the sizes of a
    // first frame already read are kept.
    while (at && *at < b.size()) {
        switch (b[*at]) {
        case kExtension:
            at = skipGifDataBlocks(b, *at + 2); // the data blocks follow the label
            break;
        case kFrame:
            if (!sawFrame)
                readGifFirstFrame(b, *at, layout);
            sawFrame = true;
            at = skipGifFrame(b, *at);
            break;
        case kTrailer:
            // A trailer with no frame before it does not count as a complete picture.
            layout.complete = sawFrame;
            return layout;
        default: // not a block: damaged
            return layout;
        }
    }
    return layout;
}

QSize gifDeclaredSize(std::span<const std::uint8_t> bytes) {
    const GifLayout layout = readGifLayout(bytes);
    if (acceptedOrEmpty(layout.frameSize).isEmpty())
        return QSize(0, 0);
    return acceptedOrEmpty(layout.size);
}

bool gifIsComplete(std::span<const std::uint8_t> bytes) {
    const GifLayout layout = readGifLayout(bytes);
    // Multiplied in 64 bits, as 65535 x 65535 is 4294836225 and overflows an int.
    const std::int64_t area = std::int64_t{layout.size.width()} * layout.size.height();
    return layout.complete && coversItsArea(area, bytes.size());
}
