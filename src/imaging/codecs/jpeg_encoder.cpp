#include "imaging/codecs/jpeg_encoder.h"

#include <algorithm>
#include <cstdlib>

#include "imaging/codecs/jpeg_errors.h"

// Errors jump back to the setjmp in compress(); the compressor and its output buffer are owned by
// a JpegSink in the caller's frame.

namespace {

class JpegSink {
public:
    JpegSink() { info_.err = errors_.manager(); }
    ~JpegSink() {
        jpeg_destroy_compress(&info_);
        std::free(buffer_);
    }
    JpegSink(const JpegSink&) = delete;
    JpegSink& operator=(const JpegSink&) = delete;

    std::jmp_buf& jump() { return errors_.jump(); }
    jpeg_compress_struct& info() { return info_; }
    unsigned char** buffer() { return &buffer_; }
    unsigned long* size() { return &size_; }
    std::vector<std::uint8_t> bytes() const { return {buffer_, buffer_ + size_}; }

private:
    JpegErrors errors_;
    jpeg_compress_struct info_{};
    unsigned char* buffer_ = nullptr;
    unsigned long size_ = 0;
};

// Opaque 32-bit pixels in QImage::Format_RGB32 byte order.
constexpr J_COLOR_SPACE kRgb32ColourSpace =
    Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// How the compressor reads the rows of an image of this format; JCS_UNKNOWN when it needs a
// conversion first. The colour conversion inside libjpeg gives the same result from each layout.
struct RowLayout {
    J_COLOR_SPACE space = JCS_UNKNOWN;
    int components = 0;
};

RowLayout rowLayout(QImage::Format format) {
    switch (format) {
    case QImage::Format_RGB32:
        return {kRgb32ColourSpace, 4};
    case QImage::Format_BGR888:
        return {JCS_EXT_BGR, 3};
    case QImage::Format_RGB888:
        return {JCS_EXT_RGB, 3};
    default:
        return {};
    }
}

bool compress(JpegSink& sink, const QImage& image, int quality, int dotsPerInch) {
    const RowLayout layout = rowLayout(image.format());
    if (setjmp(sink.jump()))
        return false;
    jpeg_compress_struct& info = sink.info();
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, sink.buffer(), sink.size());
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = layout.components;
    info.in_color_space = layout.space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (dotsPerInch > 0) {
        info.density_unit = 1; // dots per inch
        info.X_density = static_cast<UINT16>(dotsPerInch);
        info.Y_density = static_cast<UINT16>(dotsPerInch);
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPLE*>(image.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

std::vector<std::uint8_t> encodeJpeg(const QImage& image, int quality, int dotsPerInch) {
    if (image.isNull())
        return {};
    // Opaque layouts the compressor reads as they are; the others become RGB32 first.
    const QImage rows = rowLayout(image.format()).space == JCS_UNKNOWN
                            ? image.convertToFormat(QImage::Format_RGB32)
                            : image;
    JpegSink sink;
    if (!compress(sink, rows, quality, std::clamp(dotsPerInch, 0, 65535)))
        return {};
    return sink.bytes();
}
