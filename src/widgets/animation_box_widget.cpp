#include "widgets/animation_box_widget.h"

#include <QPaintEvent>
#include <QPainter>

AnimationBoxWidget::AnimationBoxWidget(QWidget* parent)
    : PointerWidget(parent), box_(width(), height()) {
    connect(&box_, &AnimationBox::changed, this, qOverload<>(&QWidget::update));
}

AnimationBox& AnimationBoxWidget::box() {
    followSize();
    return box_;
}

const AnimationBox& AnimationBoxWidget::box() const {
    followSize();
    return box_;
}

void AnimationBoxWidget::paintEvent(QPaintEvent* event) {
    // No fill: the widget's own background stays transparent.
    QPainter painter(this);
    box_.paint(painter, event->rect());
}

void AnimationBoxWidget::resizeEvent(QResizeEvent* event) {
    followSize();
    QWidget::resizeEvent(event);
}

void AnimationBoxWidget::followSize() const {
    if (box_.width() != width() || box_.height() != height())
        box_.resize(width(), height());
}
