#pragma once

#include <cstdint>
#include <vector>

#include <QObject>
#include <QString>
#include <QTimer>

#include "app/app_environment.h"
#include "capture/video_source.h"

class BoothModes;
class QComboBox;
class QPushButton;
class QWidget;
class VideoArea;

// The camera's controls.
struct CameraControls {
    QWidget* window = nullptr;     // parent of the messages
    QComboBox* sources = nullptr;  // 组合框2
    QPushButton* button = nullptr; // 按钮_视频预览
    VideoArea* liveArea = nullptr; // 视频设备, over the composition area
};

// The camera: the source list and the preview button. The first click shows the live picture
// ("拍摄"); the second takes the shot ("视频预览"), saved as a new 24-bit bitmap "1_<n>.bmp" in
// the run's private working folder and handed on through shotTaken. A source that goes away, cannot
// be opened or stops sending frames ends the live picture with a message naming it.
class CameraController : public QObject {
    Q_OBJECT
public:
    // A live picture without a new frame for this long is taken as ended.
    static constexpr int kStallTimeoutMs = 3000;

    // The environment's camera may be null (no camera); it must outlive the controller.
    CameraController(const CameraControls& controls, BoothModes& modes,
                     const AppEnvironment& environment, QObject* parent);

    // Lists the sources once; the last one listed stays connected.
    void listVideoSources();
    void previewOrShoot();

    // Whether the live picture is shown (the button reads "拍摄").
    bool isPreviewing() const;
    // Starts the live picture unless it runs; without a usable source shows why and returns
    // false.
    bool ensurePreview();
    // Ends the live picture without a shot.
    void stopPreview();
    // A photo is being loaded: the live picture, if it shows, ends without a shot.
    void giveWayToPhoto();
    // The camera, or null.
    VideoSource* source() const { return source_; }
    void setStallTimeout(int milliseconds) { stall_.setInterval(milliseconds); }

signals:
    // A shot was saved at `path`; `bitmap` holds the bytes written there.
    void shotTaken(const QString& path, const std::vector<std::uint8_t>& bitmap);
    // The live picture ended on its own (source lost, busy or silent).
    void previewFailed();

private:
    bool hasUsableSource() const;
    void startPreview();
    void shoot();
    void noteFrame();
    void sourceFailed(VideoSource::Failure failure);
    void stalled();
    void endWithMessage(const QString& text);

    CameraControls controls_;
    BoothModes& modes_;
    const AppEnvironment& environment_;
    VideoSource* source_;
    int sourceCount_ = 0;
    QString previewedName_; // the source whose live picture runs, for messages
    QTimer stall_;
};
