#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

// The live camera picture: the latest frame scaled to the widget's size, with an optional large
// text (a countdown) drawn over its middle.
class VideoArea : public QWidget {
    Q_OBJECT
public:
    explicit VideoArea(QWidget* parent = nullptr);

    // Shows the frame at the next paint; frames arriving faster than the screen repaints replace
    // each other.
    void showFrame(const QImage& frame);
    const QImage& frame() const { return frame_; }

    // Draws the text over the picture until it is set empty again.
    void setOverlayText(const QString& text);
    const QString& overlayText() const { return overlayText_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintOverlay(QPainter& painter);

    QImage frame_;
    QString overlayText_;
};
