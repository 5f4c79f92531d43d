/*
 * Runs one keying job at a time on Qt's thread pool and returns its result through the future
 * watcher, whose signal arrives on the keyer's own thread.
 */
#include "capture/live_keyer.h"

#include <QtConcurrent/QtConcurrentRun>

#include "imaging/bitmap_conversion.h"

namespace {

QImage keyedPicture(const QImage& frame, const LiveKeyInput& input) {
    return qImageFromImageBytes(keyLiveFrame(frame, input));
}

} // namespace

LiveKeyer::LiveKeyer(QObject* parent) : QObject(parent) {
    connect(&watcher_, &QFutureWatcher<QImage>::finished, this, &LiveKeyer::deliver);
}

LiveKeyer::~LiveKeyer() {
    watcher_.disconnect(this);
    watcher_.waitForFinished();
}

bool LiveKeyer::offer(const QImage& frame, LiveKeyInput input) {
    if (busy_) {
        ++dropped_;
        return false;
    }
    busy_ = true;
    watcher_.setFuture(QtConcurrent::run(keyedPicture, frame, std::move(input)));
    return true;
}

void LiveKeyer::deliver() {
    // Cleared before the signal, so a slot on keyed() can offer the next frame at once.
    busy_ = false;
    emit keyed(watcher_.result());
}
