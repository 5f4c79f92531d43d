#pragma once

#include <cstdint>
#include <span>

#include <QSize>
#include <QString>

#include "imaging/picture_handle.h"

// Why a subject file was refused.
enum class SubjectFileError {
    None,
    Missing,       // no file of that name
    Unreadable,    // not a regular file, or not readable
    FileTooLarge,  // more bytes than a picture file the program reads
    UnknownFormat, // not JPEG, bitmap, GIF, TIFF or PNG (an empty file included)
    TooManyPixels, // declares more pixels than the program decodes
    Damaged,       // damaged or cut short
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

// Reads a subject photo: JPEG, bitmap, GIF, TIFF or PNG. A JPEG is turned upright by its EXIF
// orientation, and a large one is decoded at a reduced DCT scale no smaller than
// subjectDecodeSize for `finishedWidth` (other formats are shrunk to it after decoding);
// naturalSize is always the file's own, upright (a 4000 x 3000 shot turned a quarter is 3000 x
// 4000). A PNG with transparency keeps it: drawn on the key-coloured scratch layer, its clear parts
// take the key colour, so its own alpha cuts the subject out whatever the key would find. On any
// failure the picture is null, the size 0 x 0 and the error says why.
SubjectFile loadSubjectFile(const QString& path, int finishedWidth = 1024);

// A subject photo from the bytes of a picture file already in memory (a camera shot), decoded the
// same way.
SubjectFile loadSubjectPicture(std::span<const std::uint8_t> bytes, int finishedWidth = 1024);
