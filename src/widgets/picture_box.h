#pragma once

#include <cstdint>
#include <vector>

#include <QFrame>
#include <QImage>
#include <QPoint>

// Shows picture-file bytes (PNG included) fitted inside its border, keeping the aspect ratio.
// The bytes are decoded once when set; the fitted copy is remade only when the area changes.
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

    std::vector<std::uint8_t> picture_;
    QImage decoded_;
    // decoded_ scaled to the last size painted.
    QImage shown_;
    int borderStyle_ = Sunken3D;
};
