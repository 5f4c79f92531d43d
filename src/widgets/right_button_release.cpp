#include "widgets/right_button_release.h"

#include <QMouseEvent>
#include <QWidget>

RightButtonRelease::RightButtonRelease(QWidget* widget, std::function<void()> action)
    : QObject(widget), action_(std::move(action)) {
    widget->setContextMenuPolicy(Qt::PreventContextMenu);
    widget->installEventFilter(this);
}

bool RightButtonRelease::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        action_();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
