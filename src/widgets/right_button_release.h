#pragma once

#include <functional>

#include <QObject>

class QWidget;

// Runs an action when the right mouse button is released over a widget, and keeps the widget's
// own right-button context menu from opening (the release is the control's reset gesture).
class RightButtonRelease : public QObject {
public:
    RightButtonRelease(QWidget* widget, std::function<void()> action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> action_;
};
