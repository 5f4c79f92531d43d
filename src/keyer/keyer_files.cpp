#include "keyer/keyer_files.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryFile>

#include "core/atomic_file.h"
#include "imaging/bitmap_conversion.h"
#include "imaging/codecs/exif_orientation.h"
#include "imaging/codecs/gif_codec.h"
#include "imaging/codecs/jpeg_encoder.h"
#include "imaging/codecs/picture_decoder.h"
#include "imaging/codecs/tiff_codec.h"

namespace {

constexpr int kJpegQuality = 92;
// Larger than any picture file the decoders accept in practice (100 megapixels).
constexpr qint64 kMaxPictureFileBytes = qint64{512} << 20;

std::vector<std::uint8_t> encodePng(const QImage& picture) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(picture))
        return {};
    return {data.begin(), data.end()};
}

} // namespace

ReadPicture readPictureFile(const QString& path) {
    const std::vector<std::uint8_t> bytes = readWholeFile(path, kMaxPictureFileBytes);
    if (bytes.empty())
        return {{}, PictureReadError::Unreadable};
    QImage picture =
        looksLikeTiff(bytes) ? decodeTiff(bytes) : decodePicture(bytes, PngPolicy::Accept);
    if (picture.isNull())
        return {{}, PictureReadError::NotAPicture};
    if (sniffPictureFormat(bytes) == PictureFormat::Jpeg)
        picture = uprightImage(picture, exifOrientation(bytes));
    return {picture, PictureReadError::None};
}

std::optional<OutputFormat> outputFormatFor(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"jpg" || suffix == u"jpeg")
        return OutputFormat::Jpeg;
    if (suffix == u"png")
        return OutputFormat::Png;
    if (suffix == u"bmp")
        return OutputFormat::Bitmap;
    if (suffix == u"tif" || suffix == u"tiff")
        return OutputFormat::Tiff;
    if (suffix == u"gif")
        return OutputFormat::Gif;
    return std::nullopt;
}

std::vector<std::uint8_t> encodeOutput(const QImage& picture, OutputFormat format) {
    switch (format) {
    case OutputFormat::Jpeg:
        return encodeJpeg(picture, kJpegQuality);
    case OutputFormat::Png:
        return encodePng(picture);
    case OutputFormat::Bitmap:
        return imageBytesFromQImage(picture).bytes();
    case OutputFormat::Tiff:
        return encodeTiff(picture);
    case OutputFormat::Gif:
        return encodeGif(picture);
    }
    return {};
}

bool writeOutputFile(const QString& path, std::span<const std::uint8_t> bytes, bool replace) {
    if (replace)
        return writeFileAtomically(path, bytes);
    const QFileInfo target(path);
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.lumivex-key-XXXXXX"));
    if (!temporary.open())
        return false;
    const auto size = static_cast<qint64>(bytes.size());
    if (temporary.write(reinterpret_cast<const char*>(bytes.data()), size) != size ||
        !temporary.flush())
        return false;
    // The rename never replaces an existing file. On failure the temporary file is removed when it
    // goes out of scope; after success the file under its new name must stay.
    if (!temporary.rename(target.absoluteFilePath()))
        return false;
    temporary.setAutoRemove(false);
    return true;
}
