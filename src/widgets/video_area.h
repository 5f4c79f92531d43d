#pragma once

#include <QImage>
#include <QWidget>

// The live camera picture: the latest frame scaled to the widget's size.
class VideoArea : public QWidget {
    Q_OBJECT
public:
    explicit VideoArea(QWidget* parent = nullptr);

    // Shows the frame at the next paint; frames arriving faster than the screen repaints replace
    // each other.
    void showFrame(const QImage& frame);
    const QImage& frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage frame_;
};
