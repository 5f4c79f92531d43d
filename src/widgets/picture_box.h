#pragma once

#include <cstdint>
#include <vector>

#include <QFrame>
#include <QImage>
#include <QPoint>

// Shows picture-file bytes (PNG included) fitted inside its border, keeping the aspect ratio.
// The bytes are decoded when set, a JPEG only at the DCT scale that still covers the area it is
// shown in (a photo in a thumbnail slot needs an eighth of the decoding); it is decoded again
// when the box grows past that. The fitted copy is remade only when the area changes.
class PictureBox : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int borderStyle READ borderStyle WRITE setBorderStyle)
public:
    enum BorderStyle {
        NoBorder = 0,
        Sunken3D = 1,
        Raised3D = 2, // the look of a selected thumbnail
        ThinSunken = 3,
        Etched = 4,
        SingleLine = 5,
    };
    // Width of the raised frame, which marks the thumbnail in use.
    static constexpr int kChosenFrameWidth = 3;

    explicit PictureBox(QWidget* parent = nullptr);

    // Exactly the bytes last set (empty for none). Bytes that do not decode show nothing.
    const std::vector<std::uint8_t>& picture() const { return picture_; }
    void setPicture(std::vector<std::uint8_t> bytes);
    // For a box showing a small copy of a picture (a stored thumbnail): holds the picture's own
    // bytes from now on, so picture() gives them, and keeps showing what it shows.
    void setOriginalPicture(std::vector<std::uint8_t> bytes);
    bool hasPicture() const { return !decoded_.isNull(); }

    int borderStyle() const { return borderStyle_; }
    // One of BorderStyle (0 to 5); other values are ignored.
    void setBorderStyle(int style);

    // Where the picture is shown, in widget coordinates: fitted inside the border, centred.
    QRect pictureRect() const;

signals:
    // Positions in widget coordinates.
    void mousePressed(Qt::MouseButton button, const QPoint& position);
    void mouseReleased(Qt::MouseButton button, const QPoint& position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintChosenFrame();
    // Where a picture of `size` is shown: fitted inside the border, centred.
    QRect fittedRect(QSize size) const;
    // Decodes the bytes to cover `target` (a JPEG at a reduced scale, the rest whole).
    void decodeFor(QSize target);

    std::vector<std::uint8_t> picture_;
    // The picture's own size, from its header; the shown area is fitted to it.
    QSize fullSize_;
    // The decoded picture: full size, or a JPEG at a reduced scale covering the shown area.
    QImage decoded_;
    // decoded_ scaled to the last size painted.
    QImage shown_;
    int borderStyle_ = Sunken3D;
};
