#pragma once

#include <cstdint>
#include <vector>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

#include "imaging/bitmap_conversion.h"

// Pictures made in code, shared by the tests of the imaging models and of the widgets.

inline const QColor kTopLeft(200, 30, 30);
inline const QColor kTopRight(30, 200, 30);
inline const QColor kBottomLeft(30, 30, 200);
inline const QColor kBottomRight(200, 200, 30);

// A picture of four solid quarters, so position, orientation and scaling all show.
inline QImage quarters(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    const int midX = width / 2;
    const int midY = height / 2;
    QPainter painter(&image);
    painter.fillRect(0, 0, midX, midY, kTopLeft);
    painter.fillRect(midX, 0, width - midX, midY, kTopRight);
    painter.fillRect(0, midY, midX, height - midY, kBottomLeft);
    painter.fillRect(midX, midY, width - midX, height - midY, kBottomRight);
    return image;
}

inline QImage solid(int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

inline std::vector<std::uint8_t> bitmapBytes(const QImage& image) {
    return imageBytesFromQImage(image).takeBytes();
}

// The picture in a file format Qt writes ("BMP", "JPG", "PNG"...), lossy formats at quality 95.
inline std::vector<std::uint8_t> encoded(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return {data.begin(), data.end()};
}

// A 2000 x 1500 photo: a plain backdrop with a block of another colour in its middle third (the
// person), so keying, placement and scaling all show.
inline QImage personOnBackdrop(const QColor& backdrop, const QColor& person) {
    QImage image(2000, 1500, QImage::Format_RGB32);
    image.fill(backdrop);
    QPainter(&image).fillRect(700, 500, 600, 500, person);
    return image;
}
