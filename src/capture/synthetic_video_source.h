#pragma once

#include <QStringList>

#include "capture/video_source.h"

// A camera made of names and one picture, for tests and machines without a camera: switching the
// preview on delivers the picture as a frame at once, and deliverFrame() sends further ones.
class SyntheticVideoSource : public VideoSource {
    Q_OBJECT
public:
    explicit SyntheticVideoSource(QStringList names, QImage frame = {}, QObject* parent = nullptr);

    int sourceCount() const override;
    bool selectSource(int number) override;
    int currentSource() const override { return current_; }
    QString sourceName() const override;
    void setPreview(bool on) override;
    QImage latestFrame() const override { return latest_; }

    bool previewOn() const { return previewOn_; }
    // The sources selected so far, in order.
    const QList<int>& selections() const { return selections_; }
    // Sends a frame as the live picture would (only while the preview is on).
    void deliverFrame(const QImage& frame);
    // While busy, switching the preview on fails as with a camera another program holds.
    void setBusy(bool busy) { busy_ = busy; }
    // The connected source goes away as an unplugged camera does: no source, preview off.
    void unplug();

private:
    QStringList names_;
    QImage frame_;
    QImage latest_;
    int current_ = -1;
    bool previewOn_ = false;
    bool busy_ = false;
    QList<int> selections_;
};
