#pragma once

#include <algorithm>

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTimer>

// Watches the window thread while it lives: the longest time it went without handling an event,
// and whether the progress dialog was up.
class WindowThreadWatch {
public:
    WindowThreadWatch() {
        ticker_.setInterval(20);
        ticker_.callOnTimeout([this] { tick(); });
        clock_.start();
        ticker_.start();
    }
    qint64 longestStall() {
        tick();
        return longest_;
    }
    bool progressShown() const { return progressShown_; }

private:
    void tick() {
        const qint64 now = clock_.elapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
        if (qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()))
            progressShown_ = true;
    }
    QTimer ticker_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    bool progressShown_ = false;
};
