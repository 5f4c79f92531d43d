#include "imaging/codecs/picture_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "imaging/codecs/bitmap_reader.h"
#include "imaging/codecs/gif_reader.h"
#include "imaging/codecs/jpeg_decoder.h"
#include "imaging/codecs/picture_limits.h"
#include "imaging/codecs/png_reader.h"

// JPEG goes straight to libjpeg-turbo; the other formats go through Qt's image handlers. Tried
// against Qt 6.4: cut-off bitmaps and GIFs come back from Qt as part-filled pictures, a PNG cut
// off after its pixel data decodes, cut-off icons fail. So bitmaps, GIFs and PNGs are first
// walked by their own readers, without decoding, to see that the whole file is present, as the
// JPEG decoder insists on reaching the end marker.

namespace {

const QSize kNoSize(0, 0);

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
    case PictureFormat::Gif:
        return gifIsComplete(bytes);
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
