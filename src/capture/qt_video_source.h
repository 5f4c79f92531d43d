#pragma once

#include <memory>

#include <QCameraDevice>
#include <QList>
#include <QMediaCaptureSession>
#include <QVideoSink>

#include "capture/video_source.h"

class QCamera;
class QVideoFrame;

// The cameras Qt Multimedia finds (QMediaDevices::videoInputs() when made, at most kMaxSources).
// Frames come through a QVideoSink and are turned into images only while the preview is on.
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
    void takeFrame(const QVideoFrame& frame);

    QList<QCameraDevice> devices_;
    std::unique_ptr<QCamera> camera_;
    QMediaCaptureSession session_;
    QVideoSink sink_;
    QImage latest_;
    int current_ = -1;
    bool previewOn_ = false;
};
