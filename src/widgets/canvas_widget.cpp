#include "widgets/canvas_widget.h"

#include <QPaintEvent>
#include <QPainter>

CanvasWidget::CanvasWidget(QWidget* parent) : PointerWidget(parent), canvas_(width(), height()) {
    // Every pixel comes from the canvas: nothing to erase or blend with behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&canvas_, &Canvas::changed, this, qOverload<const QRect&>(&QWidget::update));
}

Canvas& CanvasWidget::canvas() {
    followSize();
    return canvas_;
}

const Canvas& CanvasWidget::canvas() const {
    followSize();
    return canvas_;
}

QColor CanvasWidget::backgroundColour() const {
    return toQColor(canvas().backgroundColour());
}

void CanvasWidget::setBackgroundColour(const QColor& colour) {
    canvas().setBackgroundColour(colourFromQColor(colour));
}

int CanvasWidget::penWidth() const {
    return canvas_.penWidth();
}

void CanvasWidget::setPenWidth(int width) {
    canvas_.setPenWidth(width);
}

QColor CanvasWidget::penColour() const {
    return toQColor(canvas_.penColour());
}

void CanvasWidget::setPenColour(const QColor& colour) {
    canvas_.setPenColour(colourFromQColor(colour));
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
    followSize();
    QPainter painter(this);
    const QRect area = event->rect().intersected(canvas_.content().rect());
    if (displayTable_.empty()) {
        painter.drawImage(area.topLeft(), canvas_.content(), area);
        return;
    }
    QImage shown = canvas_.content().copy(area).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            row[x] = qRgb(displayTable_[qRed(row[x])], displayTable_[qGreen(row[x])],
                          displayTable_[qBlue(row[x])]);
    }
    painter.drawImage(area.topLeft(), shown);
}

void CanvasWidget::setDisplayTable(std::vector<std::uint8_t> table) {
    displayTable_ = table.size() == 256 ? std::move(table) : std::vector<std::uint8_t>();
    update();
}

void CanvasWidget::resizeEvent(QResizeEvent* event) {
    followSize();
    QWidget::resizeEvent(event);
}

void CanvasWidget::followSize() const {
    // Only a real change rebuilds the canvas: showing a widget delivers a resize event for the
    // size it already had, which must not wipe what was drawn meanwhile.
    if (canvas_.width() != width() || canvas_.height() != height())
        canvas_.resize(width(), height());
}
