#include "imaging/codecs/picture_decoder.h"

#include <algorithm>
#include <optional>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "imaging/codecs/jpeg_decoder.h"

// JPEG goes straight to libjpeg-turbo; the other formats go through Qt's image handlers. Tried
// against Qt 6.4: cut-off bitmaps and GIFs come back from Qt as part-filled pictures, a PNG cut
// off after its pixel data decodes, cut-off icons fail. So bitmaps, GIFs and PNGs are first
// walked here, without decoding, to see that the whole file is present, as the JPEG decoder
// insists on reaching the end marker.

namespace {

const QSize kNoSize(0, 0);

QSize acceptedOrEmpty(QSize size) {
    return isAcceptedPictureSize(size.width(), size.height()) ? size : kNoSize;
}

std::uint32_t readU16(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}

std::uint32_t readU32(std::span<const std::uint8_t> b, std::size_t at) {
    return readU16(b, at) | (readU16(b, at + 2) << 16);
}

// Bitmaps.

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
    h.rowsOffset = readU32(b, 10);
    h.infoSize = readU32(b, 14);
    if (h.infoSize == kOs2InfoHeader) {
        h.width = static_cast<std::int16_t>(readU16(b, 18));
        h.height = static_cast<std::int16_t>(readU16(b, 20));
        h.bitCount = readU16(b, 24);
        return h;
    }
    if (h.infoSize < kWindowsInfoHeader || b.size() < kBitmapFileHeader + kWindowsInfoHeader)
        return std::nullopt;
    h.width = static_cast<std::int32_t>(readU32(b, 18));
    h.height = static_cast<std::int32_t>(readU32(b, 22));
    h.bitCount = readU16(b, 28);
    h.compression = readU32(b, 30);
    h.imageSize = readU32(b, 34);
    h.paletteColours = readU32(b, 46);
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

// Compressed pixel data can describe at most this many pixels a byte: LZW codes of at least three
// bits stand for at most 4,096 pixels each (2,730 a byte at best), run-length pairs for 255 pixels
// in two bytes. Only a stream that leaves nearly all of a vast picture undefined (a run-length
// bitmap ended or skipped ahead at once, a GIF screen far larger than its frame) goes beyond it:
// a picture of a few hundred bytes would otherwise take hundreds of megabytes and seconds to
// decode.
constexpr std::uint64_t kMaxPixelsPerCompressedByte = 4096;

bool coversItsArea(std::int64_t area, std::uint64_t compressedBytes) {
    return static_cast<std::uint64_t>(area) <= compressedBytes * kMaxPixelsPerCompressedByte;
}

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
        return kNoSize;
    const std::int64_t rows = h->height < 0 ? -h->height : h->height;
    if (!isAcceptedPictureSize(h->width, rows))
        return kNoSize;
    return QSize(static_cast<int>(h->width), static_cast<int>(rows));
}

// GIFs.

constexpr std::size_t kGifScreenDescriptorEnd = 13;
constexpr std::size_t kGifFrameDescriptor = 10;

struct GifLayout {
    QSize size{0, 0};      // of the picture Qt decodes the first frame into
    QSize frameSize{0, 0}; // of the first frame itself
    bool complete = false; // every block is there, through the trailer
};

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
        at += length;
    }
    return std::nullopt;
}

// Index just past a frame: descriptor, optional local colour table, LZW code size, data blocks.
std::optional<std::size_t> skipGifFrame(std::span<const std::uint8_t> b, std::size_t at) {
    if (b.size() < at + kGifFrameDescriptor)
        return std::nullopt;
    return skipGifDataBlocks(b, at + kGifFrameDescriptor + gifColourTableBytes(b[at + 9]) + 1);
}

void readGifFirstFrame(std::span<const std::uint8_t> b, std::size_t at, GifLayout& layout) {
    if (b.size() < at + kGifFrameDescriptor)
        return;
    const int screenWidth = static_cast<int>(readU16(b, 6));
    const int screenHeight = static_cast<int>(readU16(b, 8));
    const int left = static_cast<int>(readU16(b, at + 1));
    const int top = static_cast<int>(readU16(b, at + 3));
    layout.frameSize =
        QSize(static_cast<int>(readU16(b, at + 5)), static_cast<int>(readU16(b, at + 7)));
    // Qt takes the logical screen, or where that is 0 the frame's extent.
    layout.size = QSize(screenWidth > 0 ? screenWidth : left + layout.frameSize.width(),
                        screenHeight > 0 ? screenHeight : top + layout.frameSize.height());
}

// Walks the blocks through to the trailer without decoding any pixels.
GifLayout readGifLayout(std::span<const std::uint8_t> b) {
    constexpr std::uint8_t kExtension = 0x21, kFrame = 0x2C, kTrailer = 0x3B;
    GifLayout layout;
    if (b.size() < kGifScreenDescriptorEnd)
        return layout;
    bool sawFrame = false;
    std::optional<std::size_t> at = kGifScreenDescriptorEnd + gifColourTableBytes(b[10]);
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
        return kNoSize;
    return acceptedOrEmpty(layout.size);
}

// PNG.

std::uint32_t readBe32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
           std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// Whether the chunks run whole through the end chunk (their checksums are left to libpng).
bool pngIsComplete(std::span<const std::uint8_t> b) {
    constexpr std::size_t kSignature = 8, kChunkHead = 8, kChunkCrc = 4;
    std::uint64_t at = kSignature;
    while (at + kChunkHead <= b.size()) {
        const bool isEnd =
            b[at + 4] == 'I' && b[at + 5] == 'E' && b[at + 6] == 'N' && b[at + 7] == 'D';
        at += kChunkHead + readBe32(b, at) + kChunkCrc;
        if (isEnd)
            return at <= b.size();
    }
    return false;
}

// Qt's handlers.

// Qt refuses to allocate an image above a process-wide limit (128 MB by default in Qt 6.4), less
// than a picture of kMaxPicturePixels at 32 bits a pixel needs. Raising it once leaves the cap to
// kMaxPicturePixels, which is checked before every read.
void allowPicturesUpToTheCap() {
    static const bool raised = [] {
        constexpr std::int64_t neededMegabytes = (kMaxPicturePixels * 4 + (1 << 20) - 1) >> 20;
        const int limit = QImageReader::allocationLimit();
        if (limit != 0 && limit < neededMegabytes)
            QImageReader::setAllocationLimit(static_cast<int>(neededMegabytes));
        return true;
    }();
    (void)raised;
}

// One of Qt's image handlers, reading the bytes where they are.
class QtPictureReader {
public:
    QtPictureReader(std::span<const std::uint8_t> bytes, const char* format)
        : data_(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                        static_cast<qsizetype>(bytes.size()))),
          buffer_(&data_), reader_(&buffer_, format) {
        allowPicturesUpToTheCap();
        buffer_.open(QIODevice::ReadOnly);
        reader_.setAutoDetectImageFormat(false);
    }

    QSize size() { return reader_.size(); }
    QImage read() { return reader_.read(); }

private:
    QByteArray data_;
    QBuffer buffer_;
    QImageReader reader_;
};

const char* qtFormatName(PictureFormat format) {
    switch (format) {
    case PictureFormat::Bitmap:
        return "bmp";
    case PictureFormat::Icon:
    case PictureFormat::Cursor: // Qt's icon handler reads cursors (type 2) as well
        return "ico";
    case PictureFormat::Gif:
        return "gif";
    default:
        return "png";
    }
}

QSize qtDeclaredSize(PictureFormat format, std::span<const std::uint8_t> bytes) {
    if (format == PictureFormat::Gif)
        return gifDeclaredSize(bytes); // Qt's GIF handler may report another size than it allocates
    if (format == PictureFormat::Bitmap)
        return bitmapDeclaredSize(bytes);
    return acceptedOrEmpty(QtPictureReader(bytes, qtFormatName(format)).size());
}

// Whether the file is all there. Qt checks icons itself.
bool isComplete(PictureFormat format, std::span<const std::uint8_t> bytes) {
    switch (format) {
    case PictureFormat::Bitmap:
        return bitmapIsComplete(bytes);
    case PictureFormat::Gif: {
        const GifLayout layout = readGifLayout(bytes);
        const std::int64_t area = std::int64_t{layout.size.width()} * layout.size.height();
        return layout.complete && coversItsArea(area, bytes.size());
    }
    case PictureFormat::Png:
        return pngIsComplete(bytes);
    default:
        return true;
    }
}

QImage toOutputFormat(const QImage& image) {
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

QImage decodeWithQt(PictureFormat format, std::span<const std::uint8_t> bytes) {
    if (qtDeclaredSize(format, bytes).isEmpty() || !isComplete(format, bytes))
        return {};
    const QImage image = QtPictureReader(bytes, qtFormatName(format)).read();
    if (!isAcceptedPictureSize(image.width(), image.height())) // also when the read failed
        return {};
    return toOutputFormat(image);
}

bool isAcceptedFormat(PictureFormat format, PngPolicy png) {
    return format != PictureFormat::Unknown &&
           (format != PictureFormat::Png || png == PngPolicy::Accept);
}

} // namespace

QImage decodePicture(std::span<const std::uint8_t> bytes, PngPolicy png) {
    const PictureFormat format = sniffPictureFormat(bytes);
    if (!isAcceptedFormat(format, png))
        return {};
    if (format == PictureFormat::Jpeg)
        return decodeJpeg(bytes);
    return decodeWithQt(format, bytes);
}

QSize pictureSize(std::span<const std::uint8_t> bytes, PngPolicy png) {
    const PictureFormat format = sniffPictureFormat(bytes);
    if (!isAcceptedFormat(format, png))
        return kNoSize;
    if (format == PictureFormat::Jpeg)
        return jpegSize(bytes);
    return qtDeclaredSize(format, bytes);
}
