#pragma once

#include <functional>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

// Clicks `button` and runs `whileOpen` on the modal window of that class it opens, before the
// event loop goes on, then closes the window when it is still open. False when none opened.
template <class Window>
bool clickAndWhileOpen(QWidget* button, const std::function<void(Window&)>& whileOpen) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* open = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!open)
            return;
        seen = true;
        whileOpen(*open);
        if (open->isVisible())
            open->reject();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    return seen;
}
