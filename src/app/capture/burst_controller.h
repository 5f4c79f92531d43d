#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "app/app_environment.h"
#include "capture/live_frame.h"

class CameraController;
class QPushButton;
class QWidget;
class VideoArea;

// The controls a burst drives.
struct BurstControls {
    QWidget* window = nullptr;            // parent of the picker and the messages
    QPushButton* burstButton = nullptr;   // 按钮_连拍
    QPushButton* previewButton = nullptr; // 按钮_视频预览: idle while a burst runs
    QPushButton* retouchButton = nullptr; // 按钮_手动修补: idle while a burst runs
    VideoArea* liveArea = nullptr;        // 视频设备: shows the countdown
};

// 按钮_连拍: the live picture (started when it is not running), a 3-2-1 countdown over it, then
// `lpzs` shots `lpjg` milliseconds apart, each saved as a new 24-bit bitmap in the run's private
// working folder (never over a shot of an earlier burst). The shots, keyed over the current
// background, are offered in a modal picker; the picked one is handed on through shotPicked as a
// single shot is, and cancelling changes nothing (the cancelled burst's files are removed).
// While it runs, 连拍, 视频预览 and 手动修补 are idle; afterwards each is as the burst found it.
class BurstController : public QObject {
    Q_OBJECT
public:
    static constexpr int kCountdownFrom = 3;
    static constexpr int kCountdownStepMs = 1000;

    // `keyInput` gives what the thumbnails are keyed with when the picker opens.
    BurstController(const BurstControls& controls, const AppEnvironment& environment,
                    CameraController& camera, std::function<LiveKeyInput()> keyInput,
                    QObject* parent);

    void startBurst();
    bool isRunning() const { return running_; }
    void setCountdownStep(int milliseconds) { countdownStep_ = milliseconds; }

signals:
    void countdownShown(int figure);
    void shotSaved(int number, const QString& path);
    // The operator picked a shot of this burst; `paths` are all its shots' files, in order.
    void burstKept(const QStringList& paths);
    // The operator picked this shot; `bitmap` holds the bytes written at `path`.
    void shotPicked(const QString& path, const std::vector<std::uint8_t>& bitmap);
    // The burst is over: picked, cancelled, without shots or cut short by the camera.
    void finished();

private:
    struct Shot {
        QString path;
        std::vector<std::uint8_t> bitmap;
        QImage frame;
    };

    void tick();
    void showCountdown();
    void countdownTick();
    void takeShot();
    void endShots();
    // Whether a shot was picked.
    bool offerShots();
    void dropShotFiles();
    void abandon();
    void holdControls();
    void releaseControls();
    QList<QImage> keyedThumbnails() const;

    BurstControls controls_;
    const AppEnvironment& environment_;
    CameraController& camera_;
    std::function<LiveKeyInput()> keyInput_;
    QTimer timer_;
    int countdownStep_ = kCountdownStepMs;
    int countdown_ = 0; // the figure shown; 0 once the shots have begun
    int shotInterval_ = 0;
    int shotsWanted_ = 0;
    int shotsTaken_ = 0;
    std::vector<Shot> shots_;
    QString writeFailure_; // why the last shot could not be written
    bool running_ = false;
    // The buttons a burst holds idle, each with whether it was enabled when the burst began, to
    // give it back as found.
    std::vector<std::pair<QPushButton*, bool>> held_;
};
