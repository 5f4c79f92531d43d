#pragma once

#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/capture/burst_window.h"

// Clicks 按钮_连拍 and runs `whilePicking` on the picker once it opens (closing it afterwards
// when it is still open), then waits until `ended` says the burst is over; false after 30 s.
inline bool runBurstWithPicker(QPushButton* burstButton,
                               const std::function<void(BurstWindow&)>& whilePicking,
                               const std::function<bool()>& ended) {
    QTimer picker;
    picker.setInterval(5);
    picker.callOnTimeout([&] {
        auto* open = qobject_cast<BurstWindow*>(QApplication::activeModalWidget());
        if (!open)
            return;
        picker.stop();
        whilePicking(*open);
        if (open->isVisible())
            open->reject();
    });
    picker.start();
    QTest::mouseClick(burstButton, Qt::LeftButton);
    QElapsedTimer clock;
    clock.start();
    while (!ended() && clock.elapsed() < 30000)
        QTest::qWait(10);
    return ended();
}
