#pragma once

#include <cstdint>
#include <vector>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTest>
#include <QWidget>

#include "imaging/bitmap_conversion.h"

// Pictures made in code and small helpers shared by the widget tests.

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

inline std::vector<std::uint8_t> encoded(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return {data.begin(), data.end()};
}

// What the widget shows, as RGB32 for pixel reads.
inline QImage grabbed(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QColor colourAt(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y));
}

inline bool showAndWait(QWidget& window) {
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

// Collects the areas a widget is asked to paint.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};
