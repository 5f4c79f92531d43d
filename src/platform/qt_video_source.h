#pragma once

#include <memory>
#include <mutex>

#include <QCamera>
#include <QCameraDevice>
#include <QList>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include "capture/video_source.h"

// The cameras Qt Multimedia finds (QMediaDevices::videoInputs() when made, at most kMaxSources).
// Frames come through a QVideoSink and are turned into images only while the preview is on. A
// camera that leaves the system's list while connected is reported lost; one that fails to start
// while still listed is reported busy.
class QtVideoSource : public VideoSource {
    Q_OBJECT
public:
    explicit QtVideoSource(QObject* parent = nullptr);
    ~QtVideoSource() override;

    int sourceCount() const override { return int(devices_.size()); }
    bool selectSource(int number) override;
    int currentSource() const override { return current_; }
    QString sourceName() const override;
    void setPreview(bool on) override;
    QImage latestFrame() const override { return latest_; }

private:
    void frameFromSink(const QVideoFrame& frame);
    void takePendingFrame();
    void takeFrame(const QVideoFrame& frame);
    void checkStillPresent();
    void reportError(QCamera::Error error);
    void fail(Failure failure);

    QList<QCameraDevice> devices_;
    QMediaDevices mediaDevices_;
    std::unique_ptr<QCamera> camera_;
    QMediaCaptureSession session_;
    QVideoSink sink_;
    // The newest frame from the sink not yet taken, and whether a call to take it is queued: a
    // busy window thread gets the newest frame, never a backlog.
    std::mutex pendingLock_;
    QVideoFrame pending_;
    bool takeQueued_ = false;
    QImage latest_;
    int current_ = -1;
    bool previewOn_ = false;
};
