#include "widgets/crop_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

namespace {

// Each wheel step sizes the frame by this share.
constexpr double kWheelStep = 0.05;

} // namespace

CropView::CropView(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::SizeAllCursor);
}

void CropView::setPhoto(const QImage& photo) {
    photo_ = photo;
    shown_ = QImage();
    update();
}

void CropView::setFrameRule(FrameRule rule) {
    rule_ = std::move(rule);
    setFrame(frame_);
}

void CropView::setFrame(const QRect& frame) {
    frame_ = rule_ ? rule_(frame) : frame;
    update();
}

double CropView::scale() const {
    if (photo_.isNull())
        return 1.0;
    return std::min(double(width()) / photo_.width(), double(height()) / photo_.height());
}

QRect CropView::photoArea() const {
    const QSize size = (QSizeF(photo_.size()) * scale()).toSize();
    return {QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size};
}

QRectF CropView::onScreen(const QRect& frame) const {
    const double s = scale();
    const QPoint origin = photoArea().topLeft();
    return {origin.x() + frame.x() * s, origin.y() + frame.y() * s, frame.width() * s,
            frame.height() * s};
}

void CropView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (photo_.isNull())
        return;
    const QRect area = photoArea();
    if (shown_.size() != area.size())
        shown_ = photo_.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(area.topLeft(), shown_);
    // Outside the frame is dimmed, so the part that will be printed stands out.
    const QRectF inside = onScreen(frame_);
    QPainterPath outside;
    outside.addRect(area);
    outside.addRect(inside);
    painter.fillPath(outside, QColor(0, 0, 0, 110));
    painter.setPen(QPen(Qt::white, 2, Qt::DashLine));
    painter.drawRect(inside);
}

void CropView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || photo_.isNull())
        return;
    dragging_ = true;
    dragFrom_ = event->position();
    frameAtPress_ = frame_;
}

void CropView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_)
        return;
    const QPointF moved = (event->position() - dragFrom_) / scale();
    setFrame(frameAtPress_.translated(moved.toPoint()));
}

void CropView::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton)
        return;
    mouseMoveEvent(event);
    dragging_ = false;
    emit frameChosen(frame_);
}

void CropView::wheelEvent(QWheelEvent* event) {
    if (photo_.isNull() || event->angleDelta().y() == 0)
        return;
    const double factor = event->angleDelta().y() > 0 ? 1 + kWheelStep : 1 - kWheelStep;
    const QSize size = (QSizeF(frame_.size()) * factor).toSize();
    QRect sized(QPoint(0, 0), size);
    sized.moveCenter(frame_.center());
    setFrame(sized);
    emit frameChosen(frame_);
}
