#pragma once

#include <cstdint>
#include <vector>

#include <QImage>
#include <QObject>
#include <QRect>

#include "imaging/colour.h"
#include "imaging/image_bytes.h"

class PictureHandle;

// A drawing surface held entirely off screen: its content is an image of its own size, whatever
// window (if any) shows it. The content is built from a background colour and a background
// picture (drawn centred, shrunk to fit when larger, never enlarged) and then drawn on with
// pictures and lines. Widgets only paint `content()`; `changed` tells them what to repaint.
// A change that cannot get its memory throws std::bad_alloc and leaves the canvas as it was
// (a background, a replaced area, the copy made before the first drawing).
class Canvas : public QObject {
    Q_OBJECT
public:
    Canvas(int width, int height, Colour backgroundColour = kFaceColour, QObject* parent = nullptr);

    int width() const;
    int height() const;
    // Changes the size; the content is rebuilt from background colour and picture.
    void resize(int width, int height);

    Colour backgroundColour() const { return backgroundColour_; }
    // Stores the colour and repaints from colour and picture; what was drawn is lost.
    void setBackgroundColour(Colour colour);

    // Exactly the bytes last set (empty for none); after replaceArea, the content as a bitmap.
    const std::vector<std::uint8_t>& backgroundPicture() const;
    // Stores the bytes and repaints from colour and picture; what was drawn is lost. Bytes that
    // cannot be decoded leave only the colour.
    void setBackgroundPicture(std::vector<std::uint8_t> bytes);
    void setBackgroundPicture(const ImageBytes& image);
    void setBackgroundPicture(ImageBytes&& image);

    int penWidth() const { return penWidth_; }
    void setPenWidth(int width);
    Colour penColour() const { return penColour_; }
    void setPenColour(Colour colour);

    // Fills with the background colour and draws the background picture over it.
    void clear();
    // Draws the picture scaled to the rectangle, opaque; clipped to the canvas, negative left or
    // top allowed. A null handle or a rectangle of no area draws nothing. Picture handles are
    // opaque, so the canvas never shows through. A shrunk picture is kept, so drawing the same
    // picture at the same size again (a placement click) costs a copy, not a rescale.
    void drawPicture(const PictureHandle& picture, int left, int top, int width, int height);
    // A straight line with the pen (round ends, no antialiasing, so a grey pen paints one grey).
    // Equal ends paint a dot of the pen's width.
    void drawLine(int x1, int y1, int x2, int y2);

    // The whole current content as a 24-bit bitmap at the canvas's own size.
    ImageBytes image() const;
    // Writes `pixels` (opaque) over the content with its top-left corner at `at` (clipped to the
    // canvas) and takes the content as it then stands as the background picture, as
    // setBackgroundPicture(image()) would, but copies only the written rows and tells widgets
    // about that area alone. The background follows the content until the next drawing.
    void replaceArea(const QImage& pixels, QPoint at);

    // The first half of replaceArea: the background taken as the content and the content made this
    // canvas's own, so that replaceArea then writes in place without allocating. Throws
    // std::bad_alloc (the content as it was) when the copy cannot be made. Callers that must
    // write several canvases all or none prepare each first.
    void prepareReplace();

    // Colour integer of one pixel; 0xFFFFFFFF for a point outside the canvas.
    Colour pointColour(int x, int y) const;

    // The content as painted by widgets (Format_BGR888, the bitmap's own row layout).
    const QImage& content() const { return content_; }

signals:
    void changed(const QRect& area);

private:
    void showBackground(QImage composed);
    void settleBackground();
    void ownContent();
    static QImage composeBackground(QSize size, const QImage& decoded, Colour colour);
    static QImage composeUnchecked(QSize size, const QImage& decoded, Colour colour);

    QImage content_;
    // Colour and picture composed at the canvas's size; clearing shares it with content_ and the
    // next drawing copies it once.
    QImage background_;
    Colour backgroundColour_;
    mutable std::vector<std::uint8_t> backgroundPicture_;
    QImage decodedBackground_;
    // After replaceArea the background (both images and the bytes) is the content itself, kept
    // unshared so that further replacements write in place; the first drawing shares it out.
    bool backgroundIsContent_ = false;
    // The bytes are made from the background when first asked for.
    mutable bool pictureBytesPending_ = false;
    // The last picture drawn shrunk: its id, the size and the shrunk copy in the content's format.
    struct ScaledPicture {
        std::uint32_t id = 0;
        QSize size;
        QImage image;
    };
    const QImage& scaledPicture(const PictureHandle& picture, QSize size);
    ScaledPicture scaled_;
    int penWidth_ = 1;
    Colour penColour_ = kBlack;
};
