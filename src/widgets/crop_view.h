#pragma once

#include <functional>

#include <QImage>
#include <QRect>
#include <QWidget>

// A photo shown whole (scaled to fit, its shape kept) with a frame over it that the operator
// drags to move and turns the wheel to size. The frame is kept in the photo's pixels; a rule
// (for example a fixed shape inside the photo) is applied to every frame asked for.
class CropView : public QWidget {
    Q_OBJECT
public:
    using FrameRule = std::function<QRect(const QRect& asked)>;

    explicit CropView(QWidget* parent = nullptr);

    void setPhoto(const QImage& photo);
    const QImage& photo() const { return photo_; }
    void setFrameRule(FrameRule rule);

    QRect frame() const { return frame_; }
    // Sets the frame through the rule, without raising frameChosen.
    void setFrame(const QRect& frame);

    // Where the photo is drawn inside the widget.
    QRect photoArea() const;

signals:
    // The operator has moved or sized the frame (at the end of a drag, at each wheel step).
    void frameChosen(const QRect& frame);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    double scale() const;
    QRectF onScreen(const QRect& frame) const;

    QImage photo_;
    QImage shown_; // the photo at the size drawn
    QRect frame_;
    FrameRule rule_;
    bool dragging_ = false;
    QPointF dragFrom_;
    QRect frameAtPress_;
};
