#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>

#include "imaging/colour.h"
#include "imaging/image_bytes.h"

// A surface showing an ordered stack of picture objects. Each object has a position, a picture
// (PNG transparency included) and a scale in thousandths of its natural size; objects created
// later are drawn over earlier ones. Held off screen like Canvas: widgets paint `paint()`.
class AnimationBox : public QObject {
    Q_OBJECT
public:
    AnimationBox(int width, int height, QObject* parent = nullptr);

    int width() const { return width_; }
    int height() const { return height_; }
    void resize(int width, int height);

    // A new empty object at (left, top) on top of the stack; returns its id (> 0, never reused).
    int createObject(int left, int top);
    // Sets the object's picture from picture-file bytes (JPEG, bitmap, GIF, icon, PNG with alpha).
    // False, and the object shows nothing, when the bytes do not decode or the id is unknown.
    bool setObjectPicture(int id, std::span<const std::uint8_t> bytes);
    // Sets an already decoded picture (shared, not copied); false for an unknown id or a null
    // image.
    bool setObjectImage(int id, const QImage& picture);
    // Scale in thousandths (1000 = natural size); a negative vertical takes the horizontal.
    void setObjectScale(int id, int horizontal, int vertical = -1);
    void deleteObject(int id);
    void deleteObjects(std::span<const int> ids);
    void deleteAllObjects();

    int objectCount() const { return static_cast<int>(objects_.size()); }
    bool hasObject(int id) const;

    // Where the box shows nothing; rendering starts from this colour.
    Colour backdropColour() const { return backdropColour_; }
    void setBackdropColour(Colour colour);

    // The rectangle (in box coordinates), objects included, over the backdrop colour, as a
    // 24-bit bitmap. Empty for a rectangle of no area.
    ImageBytes render(int left, int top, int width, int height) const;
    // Draws the objects (not the backdrop) whose area meets `area`, in box coordinates.
    void paint(class QPainter& painter, const QRect& area) const;

signals:
    void changed();

private:
    struct Object {
        int id = 0;
        QPoint position;
        QImage picture;
        // The picture as drawn: pre-scaled (area averaged) when the scale shrinks it, otherwise
        // the picture itself, enlarged while painting.
        QImage shown;
        int scaleX = 1000;
        int scaleY = 1000;
    };
    Object* find(int id);
    static QRect objectRect(const Object& object);
    void refreshShown(Object& object);

    // The last shrunk copy made of a picture set as an image: the same foreground is set again
    // at every composition, and shrinking it is the costly part.
    struct ShrunkPicture {
        qint64 pictureKey = 0;
        QSize size;
        QImage shown;
    };
    ShrunkPicture lastShrunk_;

    int width_;
    int height_;
    std::vector<Object> objects_;
    int nextId_ = 1;
    Colour backdropColour_ = kWhite;
};
