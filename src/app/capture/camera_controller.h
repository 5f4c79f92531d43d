#pragma once

#include <QObject>
#include <QString>

class KeyColourController;
class MainWindow;
class SubjectController;
class VideoSource;

// The camera: the source list in 组合框2 and 按钮_视频预览, whose caption is the state. The first
// click shows the live picture in 视频设备 over the composition ("拍摄"); the second takes the shot
// ("视频预览"), saved as the 24-bit bitmap "1.bmp" in the temporary folder and loaded as the
// subject with a fresh placement, and, with auto-load on, also as the pick picture.
class CameraController : public QObject {
    Q_OBJECT
public:
    // `source` may be null (no camera); it must outlive the controller.
    CameraController(MainWindow& window, VideoSource* source, SubjectController& subject,
                     KeyColourController& keyColours);

    // Lists the sources once; the last one listed stays connected.
    void listVideoSources();
    void previewOrShoot();

    // Where every shot is saved.
    static QString shotFilePath();

private:
    void startPreview();
    void shoot();

    MainWindow& window_;
    VideoSource* source_;
    SubjectController& subject_;
    KeyColourController& keyColours_;
    int sourceCount_ = 0;
};
