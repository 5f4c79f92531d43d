#include "capture/subject_file.h"

#include <QFileInfo>

#include "core/atomic_file.h"
#include "imaging/codecs/exif_orientation.h"
#include "imaging/codecs/picture_decoder.h"
#include "imaging/subject_state.h"

namespace {

SubjectFile refused(SubjectFileError error) {
    SubjectFile file;
    file.error = error;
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
    if (!info.isFile() || !info.isReadable())
        return refused(SubjectFileError::Unreadable);
    // The header first: a file that is no picture is refused before it is read whole.
    if (pictureFileSize(path).isEmpty())
        return refused(SubjectFileError::NotAPicture);
    const std::vector<std::uint8_t> bytes = readWholeFile(path);
    if (bytes.empty())
        return refused(SubjectFileError::Unreadable);
    return loadSubjectPicture(bytes, finishedWidth);
}

SubjectFile loadSubjectPicture(std::span<const std::uint8_t> bytes, int finishedWidth) {
    // A camera's portrait shot stores its pixels on their side; the subject is the upright one.
    const QSize natural =
        orientedSize(pictureSize(bytes, PngPolicy::Refuse), exifOrientation(bytes));
    if (natural.isEmpty())
        return refused(SubjectFileError::NotAPicture);
    SubjectFile file;
    file.picture = loadUprightPictureAtLeast(bytes, subjectDecodeSize(natural, finishedWidth));
    if (!file.picture)
        return refused(SubjectFileError::NotAPicture);
    file.naturalSize = natural;
    return file;
}
