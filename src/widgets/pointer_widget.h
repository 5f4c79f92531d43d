#pragma once

#include <QWidget>

// A widget that reports the mouse in its own pixels: the base of the drawing surfaces, whose
// handlers (brush strokes, colour picking) need the pixel under the pointer.
class PointerWidget : public QWidget {
    Q_OBJECT
public:
    explicit PointerWidget(QWidget* parent = nullptr);

signals:
    // The button that went down or up, or all buttons held during a move; positions in widget
    // pixels.
    void mousePressed(Qt::MouseButton button, const QPoint& position);
    void mouseMoved(Qt::MouseButtons buttons, const QPoint& position);
    void mouseReleased(Qt::MouseButton button, const QPoint& position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
