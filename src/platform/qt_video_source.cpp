/*
 * Delivers camera frames as images on this object's own thread. The sink's callback stores the
 * newest frame under a lock and keeps at most one call queued, which takes the frame, converts it
 * and emits it while the preview is on. A source must be selected before the preview can start;
 * current_ is its number counted from 1, or -1 for none.
 */
#include "platform/qt_video_source.h"

#include <algorithm>
#include <utility>

QtVideoSource::QtVideoSource(QObject* parent) : VideoSource(parent) {
    devices_ = QMediaDevices::videoInputs().mid(0, kMaxSources);
    session_.setVideoSink(&sink_);
    // The sink may report from the camera's thread; frames are handed over to this one there.
    connect(&sink_, &QVideoSink::videoFrameChanged, this, &QtVideoSource::frameFromSink,
            Qt::DirectConnection);
    connect(&mediaDevices_, &QMediaDevices::videoInputsChanged, this,
            &QtVideoSource::checkStillPresent);
}

QtVideoSource::~QtVideoSource() {
    session_.setCamera(nullptr);
}

bool QtVideoSource::selectSource(int number) {
    // The session lets go of the camera before it is deleted. A number out of range therefore
    // leaves no source selected, even if one was before.
    session_.setCamera(nullptr);
    camera_.reset();
    current_ = -1;
    previewOn_ = false;
    if (number < 1 || number > sourceCount())
        return false;
    camera_ = std::make_unique<QCamera>(devices_[number - 1]);
    connect(camera_.get(), &QCamera::errorOccurred, this, &QtVideoSource::reportError);
    session_.setCamera(camera_.get());
    current_ = number;
    return true;
}

QString QtVideoSource::sourceName() const {
    return current_ == -1 ? QString() : devices_[current_ - 1].description();
}

void QtVideoSource::setPreview(bool on) {
    if (!camera_)
        return;
    previewOn_ = on;
    if (on)
        latest_ = QImage(); // a shot takes a frame of this preview, never an older one
    if (on)
        camera_->start();
    else
        camera_->stop();
}

void QtVideoSource::frameFromSink(const QVideoFrame& frame) {
    const std::scoped_lock held(pendingLock_);
    pending_ = frame;
    if (takeQueued_)
        return; // the queued call takes this newer frame instead
    takeQueued_ = true;
    QMetaObject::invokeMethod(this, &QtVideoSource::takePendingFrame, Qt::QueuedConnection);
}

void QtVideoSource::takePendingFrame() {
    QVideoFrame frame;
    {
        const std::scoped_lock held(pendingLock_);
        frame = std::exchange(pending_, QVideoFrame());
        // Cleared under the same lock that takes the frame, so a later frame queues a new call and
        // is not stranded.
        takeQueued_ = false;
    }
    takeFrame(frame);
}

void QtVideoSource::takeFrame(const QVideoFrame& frame) {
    // A call queued before the preview stopped can still arrive afterwards; its frame is dropped.
    if (!previewOn_ || !frame.isValid())
        return;
    QImage image = frame.toImage();
    if (image.isNull())
        return;
    latest_ = std::move(image);
    emit frameArrived(latest_);
}

void QtVideoSource::checkStillPresent() {
    if (current_ == -1)
        return;
    // Matched by id, because positions in the fresh list may have shifted.
    const QByteArray id = devices_[current_ - 1].id();
    const QList<QCameraDevice> present = QMediaDevices::videoInputs();
    const bool found = std::any_of(present.begin(), present.end(),
                                   [&id](const QCameraDevice& d) { return d.id() == id; });
    if (!found)
        fail(Failure::Lost);
}

void QtVideoSource::reportError(QCamera::Error error) {
    if (error == QCamera::NoError || current_ == -1)
        return;
    // A vanished camera is reported as Lost first; that sets current_ to -1, so the test below
    // does not report it again as Busy.
    checkStillPresent();
    if (current_ != -1 && previewOn_)
        fail(Failure::Busy);
}

void QtVideoSource::fail(Failure failure) {
    previewOn_ = false;
    if (failure == Failure::Lost) {
        session_.setCamera(nullptr);
        // The camera may be the object reporting: it goes once its signal has returned.
        camera_.release()->deleteLater();
        current_ = -1;
    } else {
        camera_->stop();
    }
    // Emitted last, when the state is settled, so a receiver may select another source at once.
    emit failed(failure);
}
