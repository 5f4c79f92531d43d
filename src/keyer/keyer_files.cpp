#include "keyer/keyer_files.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include "core/atomic_file.h"
#include "imaging/codecs/exif_orientation.h"
#include "imaging/codecs/picture_decoder.h"
#include "imaging/codecs/tiff_codec.h"

namespace {

constexpr int kJpegQuality = 92;
// Larger than any picture file the decoders accept in practice (100 megapixels).
constexpr qint64 kMaxPictureFileBytes = qint64{512} << 20;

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

std::optional<ConvertedFormat> outputFormatFor(const QString& fileName) {
    return formatOfSuffix(QFileInfo(fileName).suffix());
}

std::vector<std::uint8_t> encodeOutput(const QImage& picture, ConvertedFormat format) {
    return encodePicture(picture, format, kJpegQuality);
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
