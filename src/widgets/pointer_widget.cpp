#include "widgets/pointer_widget.h"

#include "widgets/mouse_pixel.h"

PointerWidget::PointerWidget(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true); // moves arrive without a button held
}

void PointerWidget::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event->button(), pixelAt(event));
}

void PointerWidget::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event->buttons(), pixelAt(event));
}

void PointerWidget::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseReleased(event->button(), pixelAt(event));
}
