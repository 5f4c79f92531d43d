#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QObject>

#include "capture/live_frame.h"

// Keys camera frames one at a time away from the window thread. A frame offered while another is
// being keyed is dropped, never queued, so the live picture always shows a recent frame and a
// slow machine shows fewer frames rather than older ones.
class LiveKeyer : public QObject {
    Q_OBJECT
public:
    explicit LiveKeyer(QObject* parent = nullptr);
    // Waits for the frame being keyed; its result is not delivered.
    ~LiveKeyer() override;

    // Starts keying the frame; false (the frame dropped) while another one is being keyed.
    bool offer(const QImage& frame, LiveKeyInput input);
    bool busy() const { return busy_; }
    // Frames dropped since the keyer was made.
    quint64 dropped() const { return dropped_; }

signals:
    // The keyed picture (Format_BGR888 at the background's size); null when the frame could not
    // be keyed.
    void keyed(const QImage& picture);

private:
    void deliver();

    QFutureWatcher<QImage> watcher_;
    bool busy_ = false;
    quint64 dropped_ = 0;
};
