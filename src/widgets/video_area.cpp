#include "widgets/video_area.h"

#include <QPainter>
#include <QPainterPath>

VideoArea::VideoArea(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VideoArea::showFrame(const QImage& frame) {
    frame_ = frame;
    update();
}

void VideoArea::setOverlayText(const QString& text) {
    if (text == overlayText_)
        return;
    overlayText_ = text;
    update();
}

void VideoArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (frame_.isNull()) {
        painter.fillRect(rect(), Qt::black);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), frame_);
    }
    if (!overlayText_.isEmpty())
        paintOverlay(painter);
}

void VideoArea::paintOverlay(QPainter& painter) {
    // White figures with a dark outline stay readable over any picture.
    QFont font = painter.font();
    font.setPixelSize(qMax(12, height() / 2));
    font.setBold(true);
    QPainterPath path;
    path.addText(0, 0, font, overlayText_);
    const QRectF bounds = path.boundingRect();
    path.translate(rect().center() - bounds.center());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 200), qMax(2, height() / 80)));
    painter.setBrush(Qt::white);
    painter.drawPath(path);
}
