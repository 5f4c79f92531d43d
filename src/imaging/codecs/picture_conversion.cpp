/*
 * Turns picture bytes into another file format by way of a QImage: convertPicture checks the
 * format number, decodeAny picks a decoder, encodePicture picks an encoder. Failure travels as an
 * empty value, a null image or an empty vector, and each step is tested before the next starts.
 */
#include "imaging/codecs/picture_conversion.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include "core/atomic_file.h"
#include "imaging/bitmap_conversion.h"
#include "imaging/bitmap_view.h"
#include "imaging/codecs/gif_codec.h"
#include "imaging/codecs/jpeg_encoder.h"
#include "imaging/codecs/picture_decoder.h"
#include "imaging/codecs/tiff_codec.h"

namespace {

// Must pass before the cast in convertPicture. It relies on Bmp and Png being the lowest and
// highest values with no gaps between: 0 and 6 fail, 1 to 5 pass.
bool isFormatNumber(int format) {
    return format >= static_cast<int>(ConvertedFormat::Bmp) &&
           format <= static_cast<int>(ConvertedFormat::Png);
}

QImage decodeAny(std::span<const std::uint8_t> bytes, ConvertedFormat format) {
    // A canvas bitmap (what the booth saves) going to JPEG is its rows already: copied, not
    // decoded, and handed to the encoder in their own layout.
    if (format == ConvertedFormat::Jpeg && BitmapView(bytes).isWellFormed())
        return qImageFromBitmapBytes(bytes);
    // Asked before decodePicture, whose format sniffing has no TIFF case and would give a null
    // image.
    if (looksLikeTiff(bytes))
        return decodeTiff(bytes);
    return decodePicture(bytes, PngPolicy::Accept);
}

} // namespace

bool convertPicture(std::span<const std::uint8_t> bytes, int format, const QString& outputPath,
                    std::vector<std::uint8_t>& encoded) {
    if (!isFormatNumber(format))
        return false;
    const auto converted = static_cast<ConvertedFormat>(format);
    const QImage image = decodeAny(bytes, converted);
    if (image.isNull())
        return false;
    // Held apart from `encoded` until no step can return false any more, so a failure leaves the
    // caller's old bytes in place.
    std::vector<std::uint8_t> result = encodePicture(image, converted);
    if (result.empty())
        return false;
    const QString path = outputPath.trimmed();
    if (!path.isEmpty())
        writeFileAtomically(path, result);
    encoded = std::move(result);
    return true;
}

std::optional<ConvertedFormat> formatOfSuffix(QStringView suffix) {
    const QString lower = suffix.toString().toLower();
    if (lower == u"bmp")
        return ConvertedFormat::Bmp;
    if (lower == u"gif")
        return ConvertedFormat::Gif;
    if (lower == u"tif" || lower == u"tiff")
        return ConvertedFormat::Tiff;
    if (lower == u"png")
        return ConvertedFormat::Png;
    if (lower == u"jpg" || lower == u"jpeg")
        return ConvertedFormat::Jpeg;
    return std::nullopt;
}

std::vector<std::uint8_t> encodePng(const QImage& image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // A null image makes write() return false, so it ends as an empty vector too.
    if (!QImageWriter(&buffer, "png").write(image))
        return {};
    return {data.begin(), data.end()};
}

std::vector<std::uint8_t> encodePicture(const QImage& image, ConvertedFormat format,
                                        int jpegQuality) {
    switch (format) {
    case ConvertedFormat::Bmp:
        // Whatever format the decoder returned, the bitmap code gets RGB32 rows without alpha.
        return imageBytesFromQImage(image.convertToFormat(QImage::Format_RGB32)).bytes();
    case ConvertedFormat::Jpeg:
        return encodeJpeg(image, jpegQuality);
    case ConvertedFormat::Gif:
        return encodeGif(image);
    case ConvertedFormat::Tiff:
        return encodeTiff(image);
    case ConvertedFormat::Png:
        return encodePng(image);
    }
    return {};
}
