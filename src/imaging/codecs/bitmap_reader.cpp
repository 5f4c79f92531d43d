#include "imaging/codecs/bitmap_reader.h"

#include <algorithm>
#include <optional>

#include "imaging/codecs/header_bytes.h"
#include "imaging/codecs/picture_limits.h"

namespace {

constexpr std::size_t kBitmapFileHeader = 14;
constexpr std::uint32_t kOs2InfoHeader = 12;
constexpr std::uint32_t kWindowsInfoHeader = 40;

struct BitmapHeader {
    std::uint32_t rowsOffset = 0; // as the file header gives it; may be 0 or too small
    std::uint32_t infoSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0; // negative for rows stored top-down
    std::uint32_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t paletteColours = 0;
};

std::optional<BitmapHeader> readBitmapHeader(std::span<const std::uint8_t> b) {
    if (b.size() < kBitmapFileHeader + kOs2InfoHeader)
        return std::nullopt;
    BitmapHeader h;
    h.rowsOffset = readLe32(b, 10);
    h.infoSize = readLe32(b, 14);
    if (h.infoSize == kOs2InfoHeader) {
        h.width = static_cast<std::int16_t>(readLe16(b, 18));
        h.height = static_cast<std::int16_t>(readLe16(b, 20));
        h.bitCount = readLe16(b, 24);
        return h;
    }
    if (h.infoSize < kWindowsInfoHeader || b.size() < kBitmapFileHeader + kWindowsInfoHeader)
        return std::nullopt;
    h.width = static_cast<std::int32_t>(readLe32(b, 18));
    h.height = static_cast<std::int32_t>(readLe32(b, 22));
    h.bitCount = readLe16(b, 28);
    h.compression = readLe32(b, 30);
    h.imageSize = readLe32(b, 34);
    h.paletteColours = readLe32(b, 46);
    return h;
}

// Where the pixel rows start: after the headers, colour masks and palette, or further on when the
// file header says so (Qt ignores an offset that points back into the headers).
std::uint64_t bitmapRowsStart(const BitmapHeader& h) {
    constexpr std::uint32_t kBitFields = 3, kAlphaBitFields = 6;
    std::uint64_t masks = 0;
    if (h.infoSize == kWindowsInfoHeader && h.compression == kBitFields)
        masks = 12;
    if (h.infoSize == kWindowsInfoHeader && h.compression == kAlphaBitFields)
        masks = 16;
    std::uint64_t palette = 0;
    if (h.bitCount <= 8) {
        const std::uint64_t colours = h.paletteColours ? h.paletteColours : 1u << h.bitCount;
        palette = colours * (h.infoSize == kOs2InfoHeader ? 3 : 4);
    }
    const std::uint64_t afterHeaders = kBitmapFileHeader + h.infoSize + masks + palette;
    return std::max<std::uint64_t>(h.rowsOffset, afterHeaders);
}

// Whether a run-length stream keeps every run inside its row and every row inside the picture,
// and goes on to its end-of-picture code (or ends its last row). Qt's decoder clips runs that
// overrun, so a stream like that would otherwise pass as a picture.
bool rleStaysInside(std::span<const std::uint8_t> s, std::int64_t width, std::int64_t height,
                    bool fourBit) {
    constexpr std::uint8_t kEndOfLine = 0, kEndOfPicture = 1, kDelta = 2;
    std::int64_t x = 0, y = 0;
    std::size_t at = 0;
    while (at + 2 <= s.size()) {
        const std::uint8_t count = s[at], code = s[at + 1];
        at += 2;
        if (count > 0 || code > kDelta) {
            // A run of `count` pixels, or `code` pixels given one by one and padded to 16 bits.
            const std::int64_t pixels = count > 0 ? count : code;
            if (y >= height || x + pixels > width)
                return false;
            x += pixels;
            if (count == 0)
                at += (static_cast<std::size_t>(fourBit ? (code + 1) / 2 : code) + 1) / 2 * 2;
        } else if (code == kEndOfLine) {
            x = 0;
            if (++y > height)
                return false;
        } else if (code == kEndOfPicture) {
            return true;
        } else if (at + 2 > s.size()) {
            return false;
        } else { // a move right and up
            x += s[at];
            y += s[at + 1];
            at += 2;
            if (x > width || y > height)
                return false;
        }
    }
    return at <= s.size() && y == height;
}

} // namespace

// Whether every pixel row is present and, in a run-length bitmap, every run inside the picture.
// A run-length stream is read as far as the compressed size the header gives, or to the end of
// the file when that is 0. Only uncompressed bitmaps may store their rows top-down.
bool bitmapIsComplete(std::span<const std::uint8_t> b) {
    constexpr std::uint32_t kRle8 = 1, kRle4 = 2, kMaxBitCount = 32;
    const std::optional<BitmapHeader> h = readBitmapHeader(b);
    if (!h || h->bitCount > kMaxBitCount)
        return false;
    const std::int64_t rows = h->height < 0 ? -h->height : h->height;
    if (!isAcceptedPictureSize(h->width, rows))
        return false;
    const std::uint64_t start = bitmapRowsStart(*h);
    if (h->compression == kRle8 || h->compression == kRle4) {
        const std::uint64_t end = h->imageSize ? start + h->imageSize : b.size();
        const bool fourBit = h->compression == kRle4;
        return h->height > 0 && h->bitCount == (fourBit ? 4u : 8u) && start < end &&
               end <= b.size() && coversItsArea(h->width * rows, end - start) &&
               rleStaysInside(b.subspan(start, end - start), h->width, h->height, fourBit);
    }
    const std::uint64_t stride = (static_cast<std::uint64_t>(h->width) * h->bitCount + 31) / 32 * 4;
    return start + stride * static_cast<std::uint64_t>(rows) <= b.size();
}

// The size from the header, a top-down bitmap's height made positive (Qt reports it negative).
QSize bitmapDeclaredSize(std::span<const std::uint8_t> b) {
    const std::optional<BitmapHeader> h = readBitmapHeader(b);
    if (!h)
        return QSize(0, 0);
    const std::int64_t rows = h->height < 0 ? -h->height : h->height;
    if (!isAcceptedPictureSize(h->width, rows))
        return QSize(0, 0);
    return QSize(static_cast<int>(h->width), static_cast<int>(rows));
}
