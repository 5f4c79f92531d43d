#include "imaging/codecs/picture_decoder.h"

#include "imaging/codecs/bitmap_reader.h"
#include "imaging/codecs/gif_reader.h"
#include "imaging/codecs/jpeg_decoder.h"
#include "imaging/codecs/picture_limits.h"
#include "imaging/codecs/png_reader.h"
#include "imaging/codecs/qt_picture_reader.h"

// JPEG goes straight to libjpeg-turbo; the other formats go through Qt's image handlers. Tried
// against Qt 6.4: cut-off bitmaps and GIFs come back from Qt as part-filled pictures, a PNG cut
// off after its pixel data decodes, cut-off icons fail. So bitmaps, GIFs and PNGs are first
// walked by their own readers, without decoding, to see that the whole file is present, as the
// JPEG decoder insists on reaching the end marker.

namespace {

const QSize kNoSize(0, 0);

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

// `size` is the one the header declares, 0 x 0 when refused (qtDeclaredSize).
QImage decodeWithQt(PictureFormat format, QSize size, std::span<const std::uint8_t> bytes) {
    if (size.isEmpty() || !isComplete(format, bytes))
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
    return decodeWithQt(format, qtDeclaredSize(format, bytes), bytes);
}

QImage decodePicture(std::span<const std::uint8_t> bytes, const PictureProbe& probe,
                     PngPolicy png) {
    if (!isAcceptedFormat(probe.format, png))
        return {};
    if (probe.format == PictureFormat::Jpeg)
        return decodeJpeg(bytes);
    return decodeWithQt(probe.format, probe.size, bytes);
}

QSize pictureSize(std::span<const std::uint8_t> bytes, PngPolicy png) {
    const PictureFormat format = sniffPictureFormat(bytes);
    if (!isAcceptedFormat(format, png))
        return kNoSize;
    if (format == PictureFormat::Jpeg)
        return jpegSize(bytes);
    return qtDeclaredSize(format, bytes);
}
