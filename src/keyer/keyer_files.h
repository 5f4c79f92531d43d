#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <QImage>
#include <QString>

#include "imaging/codecs/picture_conversion.h"

// Reading pictures for the keyer and writing its results.

// Why a picture file could not be read.
enum class PictureReadError { None, Unreadable, NotAPicture };

struct ReadPicture {
    QImage picture; // upright (a JPEG's EXIF orientation applied); null on failure
    PictureReadError error = PictureReadError::None;
};

// Reads a picture file (JPEG, bitmap, PNG, GIF, TIFF, icon); the file size and the picture size are
// bounded by the program's readers.
ReadPicture readPictureFile(const QString& path);

// The format for the file name's extension (case-insensitive): .jpg .jpeg .png .bmp .tif .tiff
// .gif; unset for any other.
std::optional<ConvertedFormat> outputFormatFor(const QString& fileName);

// The picture encoded in `format` (JPEG at quality 92); empty when encoding fails.
std::vector<std::uint8_t> encodeOutput(const QImage& picture, ConvertedFormat format);

// Writes the bytes to `path` through a temporary file in the same folder, renamed into place, so
// the file is either whole or absent. Without `replace` an existing file is never replaced (the
// rename itself refuses to, so a file that appears meanwhile is kept too).
bool writeOutputFile(const QString& path, std::span<const std::uint8_t> bytes, bool replace);
