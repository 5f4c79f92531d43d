#pragma once

#include <cstdint>
#include <vector>

#include <QColor>
#include <QPoint>
#include <QWidget>

#include "widgets/pointer_widget.h"

#include "imaging/canvas.h"

// A window onto a Canvas of the widget's own size, without a border. The canvas holds the content
// whether or not the widget is shown; the widget repaints only what the canvas reports changed and
// passes mouse activity on in canvas pixels.
class CanvasWidget : public PointerWidget {
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColour READ backgroundColour WRITE setBackgroundColour)
    Q_PROPERTY(int penWidth READ penWidth WRITE setPenWidth)
    Q_PROPERTY(QColor penColour READ penColour WRITE setPenColour)
public:
    explicit CanvasWidget(QWidget* parent = nullptr);

    // The canvas, first brought to the widget's current size (a hidden widget gets its geometry
    // without a resize event, so the size is also checked here).
    Canvas& canvas();
    const Canvas& canvas() const;

    QColor backgroundColour() const;
    void setBackgroundColour(const QColor& colour);
    int penWidth() const;
    void setPenWidth(int width);
    QColor penColour() const;
    void setPenColour(const QColor& colour);

    // Each channel of the canvas shown through this table (the canvas itself is unchanged); an
    // empty table shows the canvas as it is.
    void setDisplayTable(std::vector<std::uint8_t> table);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followSize() const;

    // Mutable so that const readers also see the canvas at the widget's size.
    mutable Canvas canvas_;
    std::vector<std::uint8_t> displayTable_; // 256 entries, or empty
};
