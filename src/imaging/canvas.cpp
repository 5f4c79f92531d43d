#include "imaging/canvas.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include <QPainter>
#include <QPen>

#include "imaging/bitmap_conversion.h"
#include "imaging/codecs/picture_decoder.h"
#include "imaging/picture_geometry.h"
#include "imaging/picture_handle.h"

namespace {

constexpr Colour kOutside = 0xFFFFFFFFu;

// The last picture file decoded for a background, remembered with its bytes: the same scene set
// on a fresh canvas (every build of the finished picture) is decoded once.
QImage decodeRemembered(const std::vector<std::uint8_t>& bytes) {
    static std::mutex lock;
    static std::vector<std::uint8_t> lastBytes;
    static QImage lastImage;
    {
        const std::scoped_lock held(lock);
        if (bytes == lastBytes)
            return lastImage;
    }
    QImage image = decodePicture(bytes);
    const std::scoped_lock held(lock);
    lastBytes = bytes;
    lastImage = image;
    return image;
}

// The picture in Format_BGR888. The last conversion is remembered with its source, so the same
// decoded scene set on fresh canvases is converted once.
QImage asBgr888(const QImage& picture) {
    if (picture.format() == QImage::Format_BGR888)
        return picture;
    static std::mutex lock;
    static QImage lastSource;
    static QImage lastConverted;
    {
        const std::scoped_lock held(lock);
        if (!lastSource.isNull() && lastSource.cacheKey() == picture.cacheKey())
            return lastConverted;
    }
    QImage converted = picture.convertToFormat(QImage::Format_BGR888);
    if (converted.isNull())
        return converted; // out of memory: nothing remembered
    const std::scoped_lock held(lock);
    lastSource = picture;
    lastConverted = converted;
    return converted;
}

// A Format_BGR888 image of one colour: the first row set pixel by pixel, the rest copies of it.
QImage filledBgr888(QSize size, Colour colour) {
    QImage image(size, QImage::Format_BGR888);
    if (image.isNull())
        return image;
    const QColor rgb = toQColor(colour);
    const uchar pixel[3] = {static_cast<uchar>(rgb.blue()), static_cast<uchar>(rgb.green()),
                            static_cast<uchar>(rgb.red())};
    uchar* first = image.scanLine(0);
    for (int x = 0; x < size.width(); ++x)
        std::memcpy(first + x * 3, pixel, 3);
    const std::size_t rowBytes = static_cast<std::size_t>(size.width()) * 3;
    for (int y = 1; y < size.height(); ++y)
        std::memcpy(image.scanLine(y), first, rowBytes);
    return image;
}

// A well-formed 24-bit bitmap (every canvas image is one) is copied row by row; anything else
// goes through the decoder, which refuses PNG as picture handles do.
QImage decodeBackground(const ImageBytes& bytes) {
    if (bytes.isEmpty())
        return {};
    if (bytes.isWellFormed())
        return qImageFromImageBytes(bytes);
    return decodeRemembered(bytes.bytes());
}

// Copies the part of an opaque Format_BGR888 picture placed at `at` that lies on the target, row
// by row: the same format on both sides needs no painter.
void copyRows(const QImage& picture, QPoint at, QImage& target) {
    const QRect area = QRect(at, picture.size()).intersected(target.rect());
    if (area.isEmpty())
        return;
    const std::size_t rowBytes = static_cast<std::size_t>(area.width()) * 3;
    const int fromX = area.left() - at.x();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* from = picture.constScanLine(y - at.y()) + fromX * 3;
        std::memcpy(target.scanLine(y) + area.left() * 3, from, rowBytes);
    }
}

} // namespace

Canvas::Canvas(int width, int height, Colour backgroundColour, QObject* parent)
    : QObject(parent), backgroundColour_(backgroundColour) {
    background_ = composeBackground(QSize(width, height), decodedBackground_, backgroundColour_);
    content_ = background_;
}

int Canvas::width() const {
    return content_.width();
}

int Canvas::height() const {
    return content_.height();
}

void Canvas::resize(int width, int height) {
    settleBackground();
    showBackground(composeBackground(QSize(width, height), decodedBackground_, backgroundColour_));
}

void Canvas::setBackgroundColour(Colour colour) {
    settleBackground();
    // The same colour over an untouched canvas would repaint exactly what is there.
    if (colour == backgroundColour_ && content_.cacheKey() == background_.cacheKey())
        return;
    QImage composed = composeBackground(content_.size(), decodedBackground_, colour);
    backgroundColour_ = colour;
    showBackground(std::move(composed));
}

// Everything that can fail for want of memory comes before the canvas changes.
void Canvas::setBackgroundPicture(std::vector<std::uint8_t> bytes) {
    ImageBytes picture(std::move(bytes));
    QImage decoded = decodeBackground(picture);
    if (decoded.isNull() && picture.isWellFormed())
        throw std::bad_alloc();
    QImage composed = composeBackground(content_.size(), decoded, backgroundColour_);
    decodedBackground_ = std::move(decoded);
    backgroundPicture_ = std::move(picture).takeBytes();
    backgroundIsContent_ = false;
    pictureBytesPending_ = false;
    showBackground(std::move(composed));
}

void Canvas::setBackgroundPicture(const ImageBytes& image) {
    setBackgroundPicture(image.bytes());
}

void Canvas::setBackgroundPicture(ImageBytes&& image) {
    setBackgroundPicture(std::move(image).takeBytes());
}

void Canvas::setPenWidth(int width) {
    penWidth_ = std::max(1, width);
}

void Canvas::setPenColour(Colour colour) {
    penColour_ = colour;
}

const std::vector<std::uint8_t>& Canvas::backgroundPicture() const {
    if (pictureBytesPending_) {
        const QImage& source = backgroundIsContent_ ? content_ : decodedBackground_;
        backgroundPicture_ = imageBytesFromQImage(source).takeBytes();
        pictureBytesPending_ = false;
    }
    return backgroundPicture_;
}

void Canvas::clear() {
    // A background that is the content is already showing.
    if (!backgroundIsContent_)
        content_ = background_;
    emit changed(content_.rect());
}

void Canvas::drawPicture(const PictureHandle& picture, int left, int top, int width, int height) {
    const QRect target(left, top, width, height);
    // QRect would treat a negative size as a mirrored rectangle; here it is no area at all.
    if (picture.isNull() || target.isEmpty())
        return;
    const QRect visible = target.intersected(content_.rect());
    if (visible.isEmpty())
        return;
    settleBackground();
    ownContent();
    if (shrinksPicture(picture.image().size(), target.size())) {
        const QImage& shrunk = scaledPicture(picture, target.size());
        if (!shrunk.hasAlphaChannel()) {
            copyRows(shrunk, target.topLeft(), content_);
            emit changed(visible);
            return;
        }
    }
    {
        QPainter painter(&content_);
        drawPictureScaled(painter, target, picture.image());
    }
    emit changed(visible);
}

const QImage& Canvas::scaledPicture(const PictureHandle& picture, QSize size) {
    if (scaled_.id == picture.id() && scaled_.size == size)
        return scaled_.image;
    // Another canvas may have shrunk this picture to this size already.
    QImage shrunk = picture.shrunkCopy(size);
    if (shrunk.isNull()) {
        shrunk = smoothlyScaled(picture.image(), size);
        if (!shrunk.hasAlphaChannel())
            shrunk.convertTo(QImage::Format_BGR888);
        picture.keepShrunkCopy(size, shrunk);
    }
    scaled_ = {picture.id(), size, std::move(shrunk)};
    return scaled_.image;
}

void Canvas::drawLine(int x1, int y1, int x2, int y2) {
    if (content_.isNull())
        return;
    settleBackground();
    ownContent();
    {
        QPainter painter(&content_);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(
            QPen(toQColor(penColour_), penWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A line of no length is the pen's round dot (a click paints one), which the painter
        // only draws as a point.
        if (x1 == x2 && y1 == y2)
            painter.drawPoint(x1, y1);
        else
            painter.drawLine(x1, y1, x2, y2);
    }
    // The stroke reaches half the pen width past its ends; a little more covers rounding.
    const int reach = penWidth_ / 2 + 2;
    const QRect line = QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized();
    const QRect touched = line.adjusted(-reach, -reach, reach, reach).intersected(content_.rect());
    if (!touched.isEmpty())
        emit changed(touched);
}

void Canvas::replaceArea(const QImage& pixels, QPoint at) {
    if (content_.isNull())
        return;
    const QImage bgr = pixels.format() == QImage::Format_BGR888
                           ? pixels
                           : pixels.convertToFormat(QImage::Format_BGR888);
    if (bgr.isNull() && !pixels.isNull())
        throw std::bad_alloc();
    prepareReplace();
    backgroundPicture_ = std::vector<std::uint8_t>();
    pictureBytesPending_ = true;
    const QRect area = QRect(at, bgr.size()).intersected(content_.rect());
    if (area.isEmpty())
        return;
    copyRows(bgr, at, content_);
    emit changed(area);
}

void Canvas::prepareReplace() {
    if (content_.isNull())
        return;
    // The old background goes: from here on it is the content.
    if (!backgroundIsContent_) {
        background_ = QImage();
        decodedBackground_ = QImage();
        backgroundIsContent_ = true;
        backgroundPicture_ = std::vector<std::uint8_t>();
        pictureBytesPending_ = true;
    }
    ownContent();
}

ImageBytes Canvas::image() const {
    return imageBytesFromQImage(content_);
}

Colour Canvas::pointColour(int x, int y) const {
    if (!content_.rect().contains(x, y))
        return kOutside;
    // Format_BGR888 keeps each pixel as blue, green, red bytes.
    const uchar* pixel = content_.constScanLine(y) + static_cast<std::ptrdiff_t>(x) * 3;
    return colourFromRgb(pixel[2], pixel[1], pixel[0]);
}

void Canvas::showBackground(QImage composed) {
    background_ = std::move(composed);
    content_ = background_;
    emit changed(content_.rect());
}

// A failed detach would leave the content null; a copy that cannot be made throws instead.
void Canvas::ownContent() {
    if (content_.isNull() || content_.isDetached())
        return;
    QImage own = content_.copy();
    if (own.isNull())
        throw std::bad_alloc();
    content_ = std::move(own);
}

// A background taken from the content becomes a shared copy of it, so drawing on the content
// copies it once, as after setBackgroundPicture.
void Canvas::settleBackground() {
    if (!backgroundIsContent_)
        return;
    background_ = content_;
    decodedBackground_ = content_;
    backgroundIsContent_ = false;
}

// A picture that cannot be allocated throws std::bad_alloc rather than leaving the canvas blank.
QImage Canvas::composeBackground(QSize size, const QImage& decoded, Colour colour) {
    if (size.isEmpty())
        return {};
    QImage composed = composeUnchecked(size, decoded, colour);
    if (composed.isNull())
        throw std::bad_alloc();
    return composed;
}

QImage Canvas::composeUnchecked(QSize size, const QImage& decoded, Colour colour) {
    // An opaque picture of exactly the canvas's size covers it: no fill, at most a conversion
    // (none for a canvas image set back as the background).
    if (decoded.size() == size && !decoded.hasAlphaChannel())
        return asBgr888(decoded);
    QImage composed = filledBgr888(size, colour);
    if (composed.isNull())
        return composed;
    const QRect target = centredShrinkRect(decoded.size(), size);
    if (!target.isEmpty()) {
        QPainter painter(&composed);
        drawPictureScaled(painter, target, decoded);
    }
    return composed;
}
