#pragma once

#include <QWidget>

class PictureBox;

// The picture shown while the main window gets ready (not modal).
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 364;

    explicit SplashWindow(QWidget* parent = nullptr);

private:
    PictureBox* picture_;
};
