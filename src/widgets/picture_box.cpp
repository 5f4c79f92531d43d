#include "widgets/picture_box.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include "imaging/codecs/jpeg_decoder.h"
#include "imaging/codecs/picture_decoder.h"
#include "imaging/codecs/picture_format.h"
#include "imaging/picture_geometry.h"
#include "widgets/mouse_pixel.h"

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
        return {QFrame::NoFrame, 0}; // painted by the box itself: see paintChosenFrame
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
    fullSize_ = pictureSize(picture_, PngPolicy::Accept);
    decoded_ = QImage();
    shown_ = QImage();
    if (!fullSize_.isEmpty())
        decodeFor(fittedRect(fullSize_).size());
    update();
}

void PictureBox::setOriginalPicture(std::vector<std::uint8_t> bytes) {
    picture_ = std::move(bytes);
    const QSize size = pictureSize(picture_, PngPolicy::Accept);
    if (!size.isEmpty() && !fullSize_.isEmpty())
        fullSize_ = size; // a later decode for a larger area reads the original
    update();
}

void PictureBox::decodeFor(QSize target) {
    if (sniffPictureFormat(picture_) == PictureFormat::Jpeg)
        decoded_ = decodeJpegAtLeast(picture_, target);
    else
        decoded_ = decodePicture(picture_, PngPolicy::Accept);
    if (decoded_.isNull())
        fullSize_ = QSize();
    else if (decoded_.size() != fullSize_ && sniffPictureFormat(picture_) != PictureFormat::Jpeg)
        fullSize_ = decoded_.size(); // only JPEGs come back reduced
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
    return decoded_.isNull() ? QRect() : fittedRect(fullSize_);
}

QRect PictureBox::fittedRect(QSize size) const {
    const int chosen = borderStyle_ == Raised3D ? kChosenFrameWidth : 0;
    const QRect area = contentsRect().adjusted(chosen, chosen, -chosen, -chosen);
    return fitRect(size, area.size()).translated(area.topLeft());
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (borderStyle_ == Raised3D)
        paintChosenFrame();
    const QRect target = pictureRect();
    if (target.isEmpty())
        return;
    // A reduced decode made for a smaller area is made again to cover this one.
    if (decoded_.size() != fullSize_ &&
        (decoded_.width() < target.width() || decoded_.height() < target.height())) {
        decodeFor(target.size());
        shown_ = QImage();
        if (decoded_.isNull())
            return;
    }
    if (shown_.size() != target.size())
        shown_ = smoothlyScaled(decoded_, target.size());
    QPainter painter(this);
    painter.drawImage(target.topLeft(), shown_);
}

// The raised frame marks the thumbnail in use, so it must stand out in every skin: a band in the
// selection colour (each skin's accent), lit on the top left and shaded on the bottom right.
void PictureBox::paintChosenFrame() {
    const QColor accent = palette().color(QPalette::Highlight);
    const QRect outer = rect();
    QPainter painter(this);
    QRegion band(outer);
    band -= QRegion(outer.adjusted(kChosenFrameWidth, kChosenFrameWidth, -kChosenFrameWidth,
                                   -kChosenFrameWidth));
    for (const QRect& part : band)
        painter.fillRect(part, accent);
    painter.setPen(accent.lighter(160));
    painter.drawLine(outer.topLeft(), outer.topRight());
    painter.drawLine(outer.topLeft(), outer.bottomLeft());
    painter.setPen(accent.darker(160));
    painter.drawLine(outer.bottomLeft(), outer.bottomRight());
    painter.drawLine(outer.topRight(), outer.bottomRight());
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event->button(), pixelAt(event));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseReleased(event->button(), pixelAt(event));
}
