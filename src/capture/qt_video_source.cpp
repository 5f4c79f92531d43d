#include "capture/qt_video_source.h"

#include <QCamera>
#include <QMediaDevices>
#include <QVideoFrame>

QtVideoSource::QtVideoSource(QObject* parent) : VideoSource(parent) {
    devices_ = QMediaDevices::videoInputs().mid(0, kMaxSources);
    session_.setVideoSink(&sink_);
    // The sink may report from the camera's thread; the context object queues it to this one.
    connect(&sink_, &QVideoSink::videoFrameChanged, this, &QtVideoSource::takeFrame);
}

QtVideoSource::~QtVideoSource() {
    session_.setCamera(nullptr);
}

bool QtVideoSource::selectSource(int number) {
    session_.setCamera(nullptr);
    camera_.reset();
    current_ = -1;
    previewOn_ = false;
    if (number < 1 || number > sourceCount())
        return false;
    camera_ = std::make_unique<QCamera>(devices_[number - 1]);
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

void QtVideoSource::takeFrame(const QVideoFrame& frame) {
    if (!previewOn_ || !frame.isValid())
        return;
    QImage image = frame.toImage();
    if (image.isNull())
        return;
    latest_ = std::move(image);
    emit frameArrived(latest_);
}
