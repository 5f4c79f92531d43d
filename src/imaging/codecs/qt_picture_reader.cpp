#include "imaging/codecs/qt_picture_reader.h"

#include "imaging/codecs/picture_limits.h"

namespace {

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

} // namespace

QtPictureReader::QtPictureReader(std::span<const std::uint8_t> bytes, const char* format)
    : data_(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                    static_cast<qsizetype>(bytes.size()))),
      buffer_(&data_), reader_(&buffer_, format) {
    allowPicturesUpToTheCap();
    buffer_.open(QIODevice::ReadOnly);
    reader_.setAutoDetectImageFormat(format == nullptr);
}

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
