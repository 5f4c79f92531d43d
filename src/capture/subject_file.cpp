#include "capture/subject_file.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include "core/atomic_file.h"
#include "imaging/codecs/exif_orientation.h"
#include "imaging/codecs/picture_decoder.h"
#include "imaging/codecs/picture_format.h"
#include "imaging/codecs/tiff_codec.h"
#include "imaging/subject_state.h"

namespace {

// Larger files are not pictures the program reads.
constexpr qint64 kMaxSubjectFileBytes = qint64{512} << 20;
// Enough of a file to tell its format.
constexpr qint64 kFormatBytes = 16;

enum class SubjectFormat { Unknown, Tiff, Png, Other };

SubjectFormat formatOf(std::span<const std::uint8_t> bytes) {
    if (looksLikeTiff(bytes))
        return SubjectFormat::Tiff;
    switch (sniffPictureFormat(bytes)) {
    case PictureFormat::Unknown:
        return SubjectFormat::Unknown;
    case PictureFormat::Png:
        return SubjectFormat::Png;
    default:
        return SubjectFormat::Other;
    }
}

SubjectFile refused(SubjectFileError error) {
    SubjectFile file;
    file.error = error;
    return file;
}

std::int64_t littleEndian(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
    std::int64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes[at + std::size_t(i)];
    return value;
}

// The size a bitmap or GIF header declares (Qt's readers do not report absurd ones), else the one
// Qt's reader finds; invalid when none is found.
QSize declaredSize(std::span<const std::uint8_t> bytes) {
    const PictureFormat format = sniffPictureFormat(bytes);
    if (format == PictureFormat::Bitmap && bytes.size() >= 26) {
        // Signed (a negative height stores the rows top-down); kept within an int.
        const auto dimension = [&](std::size_t at) {
            const std::int64_t value = static_cast<std::int32_t>(littleEndian(bytes, at, 4));
            return int(std::min<std::int64_t>(std::abs(value), INT_MAX));
        };
        return {dimension(18), dimension(22)};
    }
    if (format == PictureFormat::Gif && bytes.size() >= 10)
        return {int(littleEndian(bytes, 6, 2)), int(littleEndian(bytes, 8, 2))};
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<qsizetype>(bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

// Why a picture of a known format did not decode: the size its header declares is beyond what the
// program decodes, or else the data is damaged.
SubjectFileError failureOf(std::span<const std::uint8_t> bytes) {
    const QSize declared = declaredSize(bytes);
    if (declared.isValid() && !isAcceptedPictureSize(declared.width(), declared.height()))
        return SubjectFileError::TooManyPixels;
    return SubjectFileError::Damaged;
}

// A subject decoded whole: shrunk to the size every drawing of it needs when larger.
SubjectFile decodedSubject(QImage image, std::span<const std::uint8_t> bytes, int finishedWidth) {
    if (image.isNull())
        return refused(failureOf(bytes));
    SubjectFile file;
    file.naturalSize = image.size();
    const QSize needed = subjectDecodeSize(file.naturalSize, finishedWidth);
    if (image.width() > needed.width() && image.height() > needed.height())
        image = image.scaled(needed, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    file.picture = pictureFromImage(std::move(image));
    return file;
}

} // namespace

QSize subjectDecodeSize(QSize naturalSize, int finishedWidth) {
    SubjectState fresh;
    fresh.subjectWidth = naturalSize.width();
    fresh.subjectHeight = naturalSize.height();
    return fresh.rectOnWidth(finishedWidth).size() * 2;
}

SubjectFile loadSubjectFile(const QString& path, int finishedWidth) {
    const QFileInfo info(path);
    if (!info.exists())
        return refused(SubjectFileError::Missing);
    if (!info.isFile() || !info.isReadable())
        return refused(SubjectFileError::Unreadable);
    if (info.size() > kMaxSubjectFileBytes)
        return refused(SubjectFileError::FileTooLarge);
    // The first bytes first: a file that is no picture is refused before it is read whole.
    QFile file;
    if (!openRegularFile(file, path))
        return refused(SubjectFileError::Unreadable);
    const QByteArray head = file.read(kFormatBytes);
    file.close();
    if (formatOf({reinterpret_cast<const std::uint8_t*>(head.constData()),
                  static_cast<std::size_t>(head.size())}) == SubjectFormat::Unknown)
        return refused(SubjectFileError::UnknownFormat);
    const std::vector<std::uint8_t> bytes = readWholeFile(path, kMaxSubjectFileBytes);
    if (bytes.empty())
        return refused(SubjectFileError::Unreadable);
    return loadSubjectPicture(bytes, finishedWidth);
}

SubjectFile loadSubjectPicture(std::span<const std::uint8_t> bytes, int finishedWidth) {
    switch (formatOf(bytes)) {
    case SubjectFormat::Unknown:
        return refused(SubjectFileError::UnknownFormat);
    case SubjectFormat::Tiff:
        return decodedSubject(decodeTiff(bytes).convertToFormat(QImage::Format_RGB32), bytes,
                              finishedWidth);
    case SubjectFormat::Png:
        return decodedSubject(decodePicture(bytes, PngPolicy::Accept), bytes, finishedWidth);
    case SubjectFormat::Other:
        break;
    }
    // A camera's portrait shot stores its pixels on their side; the subject is the upright one.
    const QSize natural =
        orientedSize(pictureSize(bytes, PngPolicy::Refuse), exifOrientation(bytes));
    if (natural.isEmpty())
        return refused(failureOf(bytes));
    SubjectFile file;
    file.picture = loadUprightPictureAtLeast(bytes, subjectDecodeSize(natural, finishedWidth));
    if (!file.picture)
        return refused(failureOf(bytes));
    file.naturalSize = natural;
    return file;
}
