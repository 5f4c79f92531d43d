#pragma once

#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QWidget>

#include "test_pictures.h"

// Small helpers shared by the widget tests.

// What the widget shows, as RGB32 for pixel reads.
inline QImage grabbed(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QColor colourAt(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y));
}

inline bool showAndWait(QWidget& window) {
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

// Collects the areas a widget is asked to paint.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};
