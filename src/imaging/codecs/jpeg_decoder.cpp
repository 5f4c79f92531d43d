#include "imaging/codecs/jpeg_decoder.h"

#include <algorithm>
#include <climits>

#include <QtGlobal>

#include "imaging/codecs/jpeg_errors.h"
#include "imaging/codecs/picture_decoder.h"

// After jpeglib.h (through jpeg_errors.h): which warning codes exist depends on the library
// configuration it includes.
#include <jerror.h>

// Errors jump back to the setjmp in decodeInto or readSize; the decompress object is owned by a
// JpegSource in the caller's frame.

namespace {

// Opaque 32-bit pixels in QImage::Format_RGB32 byte order. The ...A variants (not ...X) make
// libjpeg-turbo write 0xFF into the fourth byte, which Format_RGB32 requires.
constexpr J_COLOR_SPACE kRgb32ColourSpace =
    Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// Warnings that mean the data is cut short or damaged. libjpeg would carry on and fill the rest
// with grey or garbage; a photo like that is refused instead.
bool isDamageWarning(int code) {
    switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
        return true;
    default:
        return false;
    }
}

// Called by libjpeg again and again while it reads the picture data.
void stopAfterTooManyScans(j_common_ptr info) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number >
        maxJpegScans(decompress->image_width, decompress->image_height))
        JpegErrors::abort(info);
}

// A decompress object reading from memory. Destroying it frees everything libjpeg allocated, also
// after an error jump in the middle of a decode.
class JpegSource {
public:
    explicit JpegSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
        info_.err = errors_.manager();
    }
    ~JpegSource() { jpeg_destroy_decompress(&info_); } // safe on a zeroed, never created object
    JpegSource(const JpegSource&) = delete;
    JpegSource& operator=(const JpegSource&) = delete;

    std::jmp_buf& jump() { return errors_.jump(); }
    jpeg_decompress_struct& info() { return info_; }

    // Creates the decompressor and reads up to the first frame header. May jump: call only after
    // setjmp(jump()).
    void readHeader() {
        jpeg_create_decompress(&info_);
        progress_.progress_monitor = stopAfterTooManyScans;
        info_.progress = &progress_;
        jpeg_mem_src(&info_, bytes_.data(), static_cast<unsigned long>(bytes_.size()));
        jpeg_read_header(&info_, TRUE);
    }

    bool hasAcceptedSize() const {
        return isAcceptedPictureSize(info_.image_width, info_.image_height);
    }

private:
    JpegErrors errors_{isDamageWarning};
    jpeg_progress_mgr progress_{};
    jpeg_decompress_struct info_{};
    std::span<const std::uint8_t> bytes_;
};

bool covers(const jpeg_decompress_struct& info, QSize minimumSize) {
    return static_cast<qint64>(info.output_width) >= minimumSize.width() &&
           static_cast<qint64>(info.output_height) >= minimumSize.height();
}

// Picks the smallest 1/denominator scale whose output still covers minimumSize.
void chooseScale(jpeg_decompress_struct& info, QSize minimumSize) {
    info.scale_num = 1;
    for (unsigned int denominator : {8u, 4u, 2u}) {
        info.scale_denom = denominator;
        jpeg_calc_output_dimensions(&info);
        if (covers(info, minimumSize))
            return;
    }
    info.scale_denom = 1;
}

bool isCmyk(const jpeg_decompress_struct& info) {
    return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

// CMYK arrives as four bytes a pixel, the size of an RGB32 pixel, so a row converts in place.
// Adobe applications (the usual source of CMYK JPEGs, recognised by their marker) store the
// channels inverted.
void cmykRowToRgb32(std::uint8_t* row, JDIMENSION width, bool inverted) {
    auto* pixels = reinterpret_cast<QRgb*>(row);
    for (JDIMENSION x = 0; x < width; ++x) {
        const std::uint8_t* p = row + 4 * static_cast<std::size_t>(x);
        int c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) {
            c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        }
        pixels[x] = qRgb((c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
    }
}

void readRows(jpeg_decompress_struct& info, QImage& image) {
    const bool cmyk = info.out_color_space == JCS_CMYK;
    const bool inverted = info.saw_Adobe_marker;
    std::uint8_t* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = bits + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk)
            cmykRowToRgb32(row, info.output_width, inverted);
    }
}

// The whole decode between setjmp and the last libjpeg call; false on any error or damage.
bool decodeInto(JpegSource& source, QSize minimumSize, QImage& image) {
    if (setjmp(source.jump()))
        return false;
    source.readHeader();
    if (!source.hasAcceptedSize())
        return false;
    jpeg_decompress_struct& info = source.info();
    info.out_color_space = isCmyk(info) ? JCS_CMYK : kRgb32ColourSpace;
    chooseScale(info, minimumSize);
    jpeg_start_decompress(&info);
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                   QImage::Format_RGB32);
    if (image.isNull())
        return false;
    readRows(info, image);
    jpeg_finish_decompress(&info); // reads on to the end marker, so a cut-off tail is noticed
    return true;
}

bool readSize(JpegSource& source, QSize& size) {
    if (setjmp(source.jump()))
        return false;
    source.readHeader();
    size = QSize(static_cast<int>(source.info().image_width),
                 static_cast<int>(source.info().image_height));
    return true;
}

QImage decode(std::span<const std::uint8_t> bytes, QSize minimumSize) {
    JpegSource source(bytes);
    QImage image;
    if (!decodeInto(source, minimumSize, image))
        return {};
    return image;
}

} // namespace

QImage decodeJpeg(std::span<const std::uint8_t> bytes) {
    return decode(bytes, QSize(INT_MAX, INT_MAX));
}

QImage decodeJpegAtLeast(std::span<const std::uint8_t> bytes, QSize minimumSize) {
    return decode(bytes, minimumSize);
}

QSize jpegSize(std::span<const std::uint8_t> bytes) {
    return acceptedOrEmpty(jpegHeaderSize(bytes));
}

QSize jpegHeaderSize(std::span<const std::uint8_t> bytes) {
    JpegSource source(bytes);
    QSize size;
    if (!readSize(source, size))
        return QSize();
    return size;
}

int maxJpegScans(std::int64_t width, std::int64_t height) {
    constexpr double kScanMegapixels = 3000; // what a picture may cost, in scans x megapixels
    constexpr int kFewest = 40;
    constexpr int kMost = 300;
    const double megapixels = static_cast<double>(width) * static_cast<double>(height) / 1e6;
    if (megapixels <= kScanMegapixels / kMost)
        return kMost;
    return std::max(kFewest, static_cast<int>(kScanMegapixels / megapixels));
}
