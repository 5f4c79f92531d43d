#pragma once

#include <cstdint>
#include <span>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QSize>

#include "imaging/codecs/picture_format.h"

// One of Qt's image handlers, reading picture-file bytes where they are. A null format asks Qt
// to tell the format from the bytes.
class QtPictureReader {
public:
    QtPictureReader(std::span<const std::uint8_t> bytes, const char* format);
    QtPictureReader(const QtPictureReader&) = delete;
    QtPictureReader& operator=(const QtPictureReader&) = delete;

    // The size the handler reads from the header; invalid when it cannot read one.
    QSize size() { return reader_.size(); }
    QImage read() { return reader_.read(); }

private:
    QByteArray data_;
    QBuffer buffer_;
    QImageReader reader_;
};

// The name of Qt's handler for a format Qt decodes (bitmap, icon, cursor, GIF, PNG).
const char* qtFormatName(PictureFormat format);
