#pragma once

#include <cstdint>
#include <span>

#include <QSize>
#include <QString>

#include "imaging/picture_handle.h"

// Why a subject file was refused.
enum class SubjectFileError {
    None,
    Unreadable,  // missing, unreadable or too large a file
    NotAPicture, // not a picture the loader decodes, damaged or cut short, or absurd dimensions
};

// A subject photo read from a file: the decoded picture and the file's own pixel size.
struct SubjectFile {
    PictureHandle picture;
    QSize naturalSize{0, 0};
    SubjectFileError error = SubjectFileError::None;

    bool isLoaded() const { return error == SubjectFileError::None; }
};

// The decoded size that serves every drawing of a subject of this natural size: twice the size it
// is drawn at with a fresh placement on a finished picture `finishedWidth` wide (1024 x 768 by
// default), so enlarging it a few steps still has pixels to spare.
QSize subjectDecodeSize(QSize naturalSize, int finishedWidth = 1024);

// Reads a subject photo. A JPEG is turned upright by its EXIF orientation, and a large one is
// decoded at a reduced DCT scale no smaller than subjectDecodeSize for `finishedWidth`; naturalSize
// is always the file's own, upright (a 4000 x 3000 shot turned a quarter is 3000 x 4000). On any
// failure the picture is null and the size 0 x 0.
SubjectFile loadSubjectFile(const QString& path, int finishedWidth = 1024);

// A subject photo from the bytes of a picture file already in memory (a camera shot), decoded the
// same way.
SubjectFile loadSubjectPicture(std::span<const std::uint8_t> bytes, int finishedWidth = 1024);
