#pragma once

#include <cstdint>
#include <vector>

#include <QObject>
#include <QString>

#include "app/app_environment.h"

class QComboBox;
class QPushButton;
class QWidget;
class VideoArea;

// The camera's controls.
struct CameraControls {
    QWidget* window = nullptr;     // parent of the messages
    QComboBox* sources = nullptr;  // 组合框2
    QPushButton* button = nullptr; // 按钮_视频预览: its caption is the state
    VideoArea* liveArea = nullptr; // 视频设备, over the composition area
};

// The camera: the source list and the preview button. The first click shows the live picture
// ("拍摄"); the second takes the shot ("视频预览"), saved as the 24-bit bitmap "1.bmp" in the
// temporary folder and handed on through shotTaken.
class CameraController : public QObject {
    Q_OBJECT
public:
    // The environment's camera may be null (no camera); it must outlive the controller.
    CameraController(const CameraControls& controls, const AppEnvironment& environment,
                     QObject* parent);

    // Lists the sources once; the last one listed stays connected.
    void listVideoSources();
    void previewOrShoot();

    // Where every shot is saved.
    static QString shotFilePath();

signals:
    // A shot was saved at `path`; `bitmap` holds the bytes written there.
    void shotTaken(const QString& path, const std::vector<std::uint8_t>& bitmap);

private:
    void startPreview();
    void shoot();

    CameraControls controls_;
    const AppEnvironment& environment_;
    VideoSource* source_;
    int sourceCount_ = 0;
};
