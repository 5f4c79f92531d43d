/*
 * Keeps a list of placed, scaled pictures and paints them over a backdrop colour. Each object
 * holds its picture as given and a shown copy, which the picture and scale setters rebuild through
 * refreshShown, so that painting need not smoothly shrink a large picture each time. Changes are
 * announced through the changed signal, and render draws a region of the box into an image of its
 * own.
 */
#include "imaging/animation_box.h"

#include <algorithm>

#include <QPainter>

#include "imaging/bitmap_conversion.h"
#include "imaging/codecs/picture_decoder.h"
#include "imaging/picture_geometry.h"

namespace {

// A length scaled by thousandths, rounded to the nearest pixel.
int scaled(int length, int thousandths) {
    // 333 pixels at 500 thousandths give (166500 + 500) / 1000 = 167. The 64-bit product keeps
    // large lengths from overflowing.
    return static_cast<int>((static_cast<std::int64_t>(length) * thousandths + 500) / 1000);
}

} // namespace

AnimationBox::AnimationBox(int width, int height, QObject* parent)
    : QObject(parent), width_(width), height_(height) {}

void AnimationBox::resize(int width, int height) {
    width_ = width;
    height_ = height;
    emit changed();
}

int AnimationBox::createObject(int left, int top) {
    Object object;
    object.id = nextId_++;
    object.position = QPoint(left, top);
    objects_.push_back(std::move(object));
    emit changed();
    return objects_.back().id;
}

bool AnimationBox::setObjectPicture(int id, std::span<const std::uint8_t> bytes) {
    Object* object = find(id);
    if (!object)
        return false;
    // Canvas images (the working preview) need no decoder, only a copy of their rows.
    QImage picture = qImageFromBitmapBytes(bytes);
    // Bytes that neither route can read leave the object in place with a null picture, which paint
    // skips, and the result is false.
    if (picture.isNull())
        picture = decodePicture(bytes, PngPolicy::Accept);
    object->picture = std::move(picture);
    refreshShown(*object);
    emit changed();
    return !object->picture.isNull();
}

bool AnimationBox::setObjectImage(int id, const QImage& picture) {
    Object* object = find(id);
    if (!object)
        return false;
    object->picture = picture;
    refreshShown(*object);
    emit changed();
    return !picture.isNull();
}

void AnimationBox::setObjectScale(int id, int horizontal, int vertical) {
    Object* object = find(id);
    if (!object)
        return;
    object->scaleX = std::max(0, horizontal);
    // A negative vertical scale means the same as the horizontal: 500 and -1 give 500 for both.
    object->scaleY = vertical < 0 ? object->scaleX : vertical;
    refreshShown(*object);
    emit changed();
}

void AnimationBox::deleteObject(int id) {
    deleteObjects(std::span<const int>(&id, 1));
}

void AnimationBox::deleteObjects(std::span<const int> ids) {
    const auto removed = std::erase_if(objects_, [ids](const Object& object) {
        return std::find(ids.begin(), ids.end(), object.id) != ids.end();
    });
    // Unknown IDs are ignored, with no signal when nothing matched.
    if (removed > 0)
        emit changed();
}

void AnimationBox::deleteAllObjects() {
    if (objects_.empty())
        return;
    objects_.clear();
    emit changed();
}

bool AnimationBox::hasObject(int id) const {
    return std::any_of(objects_.begin(), objects_.end(),
                       [id](const Object& object) { return object.id == id; });
}

void AnimationBox::setBackdropColour(Colour colour) {
    backdropColour_ = colour;
    emit changed();
}

ImageBytes AnimationBox::render(int left, int top, int width, int height) const {
    if (width <= 0 || height <= 0)
        return {};
    QImage rendered(width, height, QImage::Format_RGB32);
    rendered.fill(toQColor(backdropColour_));
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&rendered);
        // Moves the region's corner to pixel 0,0: with left 80, an object at x 100 is drawn at 20.
        painter.translate(-left, -top);
        paint(painter, QRect(left, top, width, height));
    }
    return imageBytesFromQImage(rendered);
}

void AnimationBox::paint(QPainter& painter, const QRect& area) const {
    // Creation order is drawing order, so later objects are drawn over earlier ones.
    for (const Object& object : objects_) {
        const QRect rect = objectRect(object);
        if (!object.shown.isNull() && rect.intersects(area))
            drawPictureScaled(painter, rect, object.shown);
    }
}

AnimationBox::Object* AnimationBox::find(int id) {
    const auto it = std::find_if(objects_.begin(), objects_.end(),
                                 [id](const Object& object) { return object.id == id; });
    return it == objects_.end() ? nullptr : &*it;
}

QRect AnimationBox::objectRect(const Object& object) {
    return {object.position, QSize(scaled(object.picture.width(), object.scaleX),
                                   scaled(object.picture.height(), object.scaleY))};
}

void AnimationBox::refreshShown(Object& object) {
    const QSize size = objectRect(object).size();
    // An empty size, from a null picture or a zero scale, never reaches the scaler.
    const bool shrunk = !size.isEmpty() && shrinksPicture(object.picture.size(), size);
    if (!shrunk) {
        object.shown = object.picture;
        return;
    }
    ShrunkPicture& last = lastShrunk_;
    // cacheKey is the same for QImage copies that share their pixels, so the same image set again
    // at the same size reuses the last result. Only one result is kept.
    if (last.pictureKey == object.picture.cacheKey() && last.size == size) {
        object.shown = last.shown;
        return;
    }
    object.shown = smoothlyScaled(object.picture, size);
    last = {object.picture.cacheKey(), size, object.shown};
}
