#include "widgets/picture_box.h"

#include <QPaintEvent>
#include <QPainter>

#include "widgets/mouse_pixel.h"
#include "imaging/codecs/picture_decoder.h"
#include "imaging/picture_geometry.h"

namespace {

struct FrameLook {
    int style;
    int lineWidth;
};

// The frame each border style is drawn with. WinPanel is the classic two-pixel 3D edge, light and
// dark on opposite sides; the single line is one pixel in the text colour.
FrameLook frameLook(int borderStyle) {
    switch (borderStyle) {
    case PictureBox::Sunken3D:
        return {QFrame::WinPanel | QFrame::Sunken, 2};
    case PictureBox::Raised3D:
        return {QFrame::WinPanel | QFrame::Raised, 2};
    case PictureBox::ThinSunken:
        return {QFrame::Panel | QFrame::Sunken, 1};
    case PictureBox::Etched:
        return {QFrame::Box | QFrame::Sunken, 1};
    case PictureBox::SingleLine:
        return {QFrame::Box | QFrame::Plain, 1};
    default:
        return {QFrame::NoFrame, 0};
    }
}

} // namespace

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
    setBorderStyle(borderStyle_);
}

void PictureBox::setPicture(std::vector<std::uint8_t> bytes) {
    picture_ = std::move(bytes);
    decoded_ = decodePicture(picture_, PngPolicy::Accept);
    shown_ = QImage();
    update();
}

void PictureBox::setBorderStyle(int style) {
    if (style < NoBorder || style > SingleLine)
        return;
    borderStyle_ = style;
    const FrameLook look = frameLook(style);
    setFrameStyle(look.style);
    setLineWidth(look.lineWidth);
    setMidLineWidth(0);
    update();
}

QRect PictureBox::pictureRect() const {
    const QRect area = contentsRect();
    return fitRect(decoded_.size(), area.size()).translated(area.topLeft());
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    const QRect target = pictureRect();
    if (target.isEmpty())
        return;
    if (shown_.size() != target.size())
        shown_ = smoothlyScaled(decoded_, target.size());
    QPainter painter(this);
    painter.drawImage(target.topLeft(), shown_);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event->button(), pixelAt(event));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseReleased(event->button(), pixelAt(event));
}
