#pragma once

#include <QPushButton>

// The installer's image button: its caption drawn over a 77 x 24 face picture of the window's own
// artwork (normal, hover, pressed and disabled faces). It paints itself, so skins do not change it.
class ImageButton : public QPushButton {
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
