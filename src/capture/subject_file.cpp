#include "capture/subject_file.h"

#include <QFileInfo>

#include "core/atomic_file.h"
#include "imaging/codecs/exif_orientation.h"
#include "imaging/codecs/picture_decoder.h"
#include "imaging/codecs/picture_format.h"
#include "imaging/codecs/picture_probe.h"
#include "imaging/codecs/tiff_codec.h"
#include "imaging/subject_state.h"

namespace {

// Larger files are not pictures the program reads.
constexpr qint64 kMaxSubjectFileBytes = qint64{512} << 20;
// Enough of a file to tell its format.
constexpr qint64 kFormatBytes = 16;

// TIFF goes to its own codec; sniffPictureFormat names every other format.
struct SubjectFormat {
    bool tiff = false;
    PictureFormat picture = PictureFormat::Unknown;

    bool isKnown() const { return tiff || picture != PictureFormat::Unknown; }
};

SubjectFormat formatOf(std::span<const std::uint8_t> bytes) {
    if (looksLikeTiff(bytes))
        return {.tiff = true};
    return {.picture = sniffPictureFormat(bytes)};
}

SubjectFile refused(SubjectFileError error) {
    SubjectFile file;
    file.error = error;
    return file;
}

// Why a picture of a known format did not decode: the size its header declares is beyond what the
// program decodes, or else the data is damaged.
SubjectFileError failureOf(const PictureProbe& probe) {
    return probe.declaresTooManyPixels() ? SubjectFileError::TooManyPixels
                                         : SubjectFileError::Damaged;
}

// A subject decoded whole: shrunk to the size every drawing of it needs when larger.
SubjectFile decodedSubject(QImage image, int finishedWidth) {
    SubjectFile file;
    file.naturalSize = image.size();
    const QSize needed = subjectDecodeSize(file.naturalSize, finishedWidth);
    if (image.width() > needed.width() && image.height() > needed.height())
        image = image.scaled(needed, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    file.picture = pictureFromImage(std::move(image));
    return file;
}

// A TIFF is read whole by libtiff; only a failure asks Qt what its header declares.
SubjectFile tiffSubject(std::span<const std::uint8_t> bytes, int finishedWidth) {
    QImage image = decodeTiff(bytes).convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return refused(failureOf(probePicture(bytes, PictureFormat::Unknown)));
    return decodedSubject(std::move(image), finishedWidth);
}

SubjectFile pngSubject(std::span<const std::uint8_t> bytes, const PictureProbe& probe,
                       int finishedWidth) {
    QImage image = decodePicture(bytes, probe, PngPolicy::Accept);
    if (image.isNull())
        return refused(failureOf(probe));
    return decodedSubject(std::move(image), finishedWidth);
}

// JPEG, bitmap, icon, cursor and GIF: decoded no larger than every drawing needs.
SubjectFile reducedSubject(std::span<const std::uint8_t> bytes, const PictureProbe& probe,
                           int finishedWidth) {
    // A camera's portrait shot stores its pixels on their side; the subject is the upright one.
    const QSize natural = orientedSize(probe.size, probe.orientation);
    if (natural.isEmpty())
        return refused(failureOf(probe));
    SubjectFile file;
    file.picture =
        loadUprightPictureAtLeast(bytes, probe, subjectDecodeSize(natural, finishedWidth));
    if (!file.picture)
        return refused(failureOf(probe));
    file.naturalSize = natural;
    return file;
}

// A subject of a format told from its first bytes: the header is read once, and what it says goes
// to the decode and to the reason for a failure.
SubjectFile subjectOfFormat(std::span<const std::uint8_t> bytes, SubjectFormat format,
                            int finishedWidth) {
    if (!format.isKnown())
        return refused(SubjectFileError::UnknownFormat);
    if (format.tiff)
        return tiffSubject(bytes, finishedWidth);
    const PictureProbe probe = probePicture(bytes, format.picture);
    if (probe.format == PictureFormat::Png)
        return pngSubject(bytes, probe, finishedWidth);
    return reducedSubject(bytes, probe, finishedWidth);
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
    const SubjectFormat format = formatOf({reinterpret_cast<const std::uint8_t*>(head.constData()),
                                           static_cast<std::size_t>(head.size())});
    if (!format.isKnown())
        return refused(SubjectFileError::UnknownFormat);
    const std::vector<std::uint8_t> bytes = readWholeFile(path, kMaxSubjectFileBytes);
    if (bytes.empty())
        return refused(SubjectFileError::Unreadable);
    // The whole file starts with the bytes just read, so their format stands.
    return subjectOfFormat(bytes, format, finishedWidth);
}

SubjectFile loadSubjectPicture(std::span<const std::uint8_t> bytes, int finishedWidth) {
    return subjectOfFormat(bytes, formatOf(bytes), finishedWidth);
}
