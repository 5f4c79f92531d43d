#pragma once

// Pictures and pointer events for the subject-capture tests; pictures are made in code.

#include <cstdint>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "core/atomic_file.h"
#include "imaging/bitmap_conversion.h"
#include "imaging/codecs/jpeg_encoder.h"
#include "imaging/colour.h"

namespace capture_fixture {

inline const Colour kGreen = colourFromRgb(0, 255, 0);
inline const Colour kRed = colourFromRgb(230, 20, 20);
inline const Colour kBlue = colourFromRgb(10, 30, 200);

// A photo of a red block (the person) in front of a pure green backdrop.
inline QImage greenBackdropPhoto(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(toQColor(kGreen));
    QPainter(&image).fillRect(width / 4, height / 4, width / 2, height / 2, toQColor(kRed));
    return image;
}

// A person (red) standing left of centre in a 2000 x 1500 green-backdrop photo, cut off by its
// bottom edge: 400 wide, from 500 down.
inline QImage offCentrePerson() {
    QImage image(2000, 1500, QImage::Format_RGB32);
    image.fill(toQColor(kGreen));
    QPainter(&image).fillRect(200, 500, 400, 1000, toQColor(kRed));
    return image;
}

inline std::vector<std::uint8_t> bitmapBytes(const QImage& image) {
    return imageBytesFromQImage(image).bytes();
}

inline void writeFile(const QString& path, const std::vector<std::uint8_t>& bytes) {
    writeFileAtomically(path, bytes);
}

// A 24-bit bitmap header declaring `width` x `height` pixels, followed by a few bytes.
inline std::vector<std::uint8_t> hugeBitmap(std::int32_t width, std::int32_t height) {
    std::vector<std::uint8_t> bytes = imageBytesFromQImage(greenBackdropPhoto(8, 8)).bytes();
    for (int i = 0; i < 4; ++i) {
        bytes[18 + i] = static_cast<std::uint8_t>(width >> (8 * i));
        bytes[22 + i] = static_cast<std::uint8_t>(height >> (8 * i));
    }
    return bytes;
}

// A pointer event delivered straight to the widget, position in its pixels.
inline void sendMouse(QWidget* widget, QEvent::Type type, QPoint at,
                      Qt::MouseButton button = Qt::NoButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace capture_fixture
