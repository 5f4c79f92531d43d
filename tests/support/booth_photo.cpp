/*
 * Paints a synthetic photo, roughens it with noise from a fixed seed so that each run gives the
 * same pixels, and can encode it as JPEG in memory.
 */
#include "booth_photo.h"

#include <random>

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>

QImage boothPhoto() {
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient backdrop(0, 0, 4000, 3000);
    backdrop.setColorAt(0, QColor(16, 170, 40));
    backdrop.setColorAt(1, QColor(26, 184, 48));
    painter.fillRect(image.rect(), backdrop);
    painter.setBrush(QColor(200, 150, 120));
    painter.drawEllipse(1500, 400, 1000, 1200);
    painter.setBrush(QColor(40, 60, 140));
    painter.drawRect(1200, 1500, 1600, 1500);
    // Painting has to be finished before the pixels are changed directly through scanLine.
    painter.end();
    std::minstd_rand noise(42);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Gives -3 to 3, added alike to all three channels, so brightness varies rather than
            // hue; qBound keeps the sums within 0 to 255.
            const int d = static_cast<int>(noise() % 7) - 3;
            const QRgb p = row[x];
            row[x] = qRgb(qBound(0, qRed(p) + d, 255), qBound(0, qGreen(p) + d, 255),
                          qBound(0, qBlue(p) + d, 255));
        }
    }
    return image;
}

// Draws the photo anew on each call, so callers that need the bytes repeatedly should keep them.
QByteArray boothPhotoJpeg(int quality) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    boothPhoto().save(&buffer, "JPG", quality);
    return jpeg;
}
