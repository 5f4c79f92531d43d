/*
 * Writes and reads TIFF data in memory by giving libtiff callbacks that read, write and seek in a
 * MemoryStream. A stream carries either an output vector or an input span, and libtiff holds only
 * a pointer to it, so it must outlive the open TIFF. Encoding sets the tags, writes the rows and
 * then the directory, and closes the file before the bytes are returned. Decoding checks the
 * signature and the declared size before it allocates an image.
 */
#include "imaging/codecs/tiff_codec.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <tiffio.h>

#include "imaging/codecs/picture_decoder.h"

namespace {

// A growable or read-only byte stream for TIFFClientOpen.
struct MemoryStream {
    // Not owned. When set, size and data come from this vector and `in` is ignored.
    std::vector<std::uint8_t>* out = nullptr; // writing
    std::span<const std::uint8_t> in;         // reading
    toff_t position = 0;

    toff_t size() const { return out ? out->size() : in.size(); }
    const std::uint8_t* data() const { return out ? out->data() : in.data(); }
};

MemoryStream& streamOf(thandle_t handle) {
    return *static_cast<MemoryStream*>(handle);
}

tsize_t readProc(thandle_t handle, tdata_t buffer, tsize_t size) {
    MemoryStream& s = streamOf(handle);
    // A position at or past the end leaves 0 bytes; with 10 left and 16 asked for, the count is
    // 10.
    const toff_t available = s.position < s.size() ? s.size() - s.position : 0;
    const auto count = std::min<toff_t>(available, static_cast<toff_t>(size));
    std::memcpy(buffer, s.data() + s.position, count);
    s.position += count;
    return static_cast<tsize_t>(count);
}

tsize_t writeProc(thandle_t handle, tdata_t buffer, tsize_t size) {
    MemoryStream& s = streamOf(handle);
    if (!s.out)
        return 0;
    const auto end = s.position + static_cast<toff_t>(size);
    // Grows only when the write passes the end, so going back to patch earlier bytes keeps what
    // follows them.
    if (end > s.out->size())
        s.out->resize(end);
    std::memcpy(s.out->data() + s.position, buffer, static_cast<std::size_t>(size));
    s.position = end;
    return size;
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    MemoryStream& s = streamOf(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = s.position;
    else if (whence == SEEK_END)
        base = s.size();
    // The target is not held to the stream's size: a later read there returns 0, and a later write
    // grows the vector, with zeros in the gap.
    s.position = base + offset;
    return s.position;
}

int closeProc(thandle_t) {
    return 0;
}

toff_t sizeProc(thandle_t handle) {
    return streamOf(handle).size();
}

int mapProc(thandle_t, tdata_t*, toff_t*) {
    return 0; // no mapping: libtiff reads through readProc
}

void unmapProc(thandle_t, tdata_t, toff_t) {}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffFile = std::unique_ptr<TIFF, TiffCloser>;

TiffFile openStream(MemoryStream& stream, const char* mode) {
    return TiffFile(TIFFClientOpen("memory", mode, &stream, readProc, writeProc, seekProc,
                                   closeProc, sizeProc, mapProc, unmapProc));
}

// The handlers are process-wide, so they are set once. Failures still show in libtiff's return
// values.
void silenceLibtiff() {
    static const bool silenced = [] {
        TIFFSetWarningHandler(nullptr);
        TIFFSetErrorHandler(nullptr);
        return true;
    }();
    (void)silenced;
}

bool writeRows(TIFF* tiff, const QImage& rgb) {
    const auto width = static_cast<std::uint32_t>(rgb.width());
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(rgb.height()));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // Comes after the size and sample tags, because libtiff works out its default strip height
    // from the bytes in a row.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    for (int y = 0; y < rgb.height(); ++y) {
        // Rows go one at a time because QImage pads each to a multiple of 4 bytes: 5 pixels occupy
        // 16 bytes, of which 15 are samples.
        auto* row = const_cast<uchar*>(rgb.constScanLine(y));
        if (TIFFWriteScanline(tiff, row, static_cast<std::uint32_t>(y), 0) < 0)
            return false;
    }
    return TIFFWriteDirectory(tiff) != 0;
}

} // namespace

std::vector<std::uint8_t> encodeTiff(const QImage& image) {
    if (image.isNull())
        return {};
    silenceLibtiff();
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::vector<std::uint8_t> out;
    MemoryStream stream{&out, {}, 0};
    {
        TiffFile tiff = openStream(stream, "w");
        if (!tiff || !writeRows(tiff.get(), rgb))
            return {};
    } // closing flushes the directory
    return out;
}

QImage decodeTiff(std::span<const std::uint8_t> bytes) {
    if (!looksLikeTiff(bytes))
        return {};
    silenceLibtiff();
    MemoryStream stream{nullptr, bytes, 0};
    TiffFile tiff = openStream(stream, "r");
    if (!tiff)
        return {};
    // A missing tag leaves its 0 in place, which the size check refuses.
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    if (!isAcceptedPictureSize(width, height))
        return {};
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    // ABGR in memory order on little-endian machines; swapped to ARGB32 below.
    auto* raster = reinterpret_cast<std::uint32_t*>(image.bits());
    // The top row comes first, as QImage stores it. The final 0 tells libtiff to carry on after a
    // read error where it can.
    if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, raster, ORIENTATION_TOPLEFT, 0))
        return {};
    // Exchanges red and blue: opaque red arrives as 0xFF0000FF and leaves as 0xFFFF0000.
    return image.rgbSwapped();
}

bool looksLikeTiff(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kIntel[] = {'I', 'I', 42, 0};
    static constexpr std::uint8_t kMotorola[] = {'M', 'M', 0, 42};
    return bytes.size() >= 8 && (std::equal(kIntel, kIntel + 4, bytes.begin()) ||
                                 std::equal(kMotorola, kMotorola + 4, bytes.begin()));
}
