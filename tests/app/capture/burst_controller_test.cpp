/*
 * Drives BurstController on a test bench: clicks the burst button, answers the picker that opens
 * and checks what the controller's signals hand on. start() writes the settings, builds the
 * camera's controller and then the burst's on top of it, and its connections copy what the signals
 * carry into the fixture's fields. runBurst() waits for the end of the burst, so a test reads
 * those fields only afterwards. The tests cover a picked shot, a cancelled burst and a click with
 * no camera.
 */
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "app/capture/burst_controller.h"
#include "app/capture/burst_window.h"
#include "app/capture/camera_controller.h"
#include "booth_bench.h"
#include "burst_picking.h"
#include "capture/synthetic_video_source.h"
#include "capture_fixtures.h"
#include "core/atomic_file.h"

namespace {

using namespace capture_fixture;

// The burst button with its controller on the bench, over the camera's controller and a
// synthetic camera; thumbnails are keyed on green over blue. The countdown steps 1 ms.
class BurstControllerTest : public BoothBench {
protected:
    // Call this before anything else in a test: the settings file, the camera and both controllers
    // are made here, in that order, and the pointers below stay null until then. `settings` holds
    // whole lines for the [pzsz] section, and an empty string leaves the section bare.
    void start(const QByteArray& settings, bool withCamera = true) {
        writeSettings("[pzsz]\n" + settings);
        if (withCamera) {
            camera = std::make_unique<SyntheticVideoSource>(QStringList{QStringLiteral("cam")},
                                                            greenBackdropPhoto(640, 480));
            environment.camera = camera.get();
        }
        burstButton = addButton("按钮_连拍", "连拍", {80, 40});
        cameraController = new CameraController(
            CameraControls{&window, add<QComboBox>("组合框2"), cameraButton, liveArea}, *modes,
            environment, &window);
        // No test here delivers a further frame, so a limit of one minute keeps that silence from
        // counting as a lost camera while a burst runs.
        cameraController->setStallTimeout(60000);
        cameraController->listVideoSources();
        burst = new BurstController(
            BurstControls{&window, burstButton, cameraButton, retouchButton, liveArea}, environment,
            *cameraController,
            [] {
                // The background is one flat blue, so a keyed thumbnail must show exactly this
                // colour wherever the green backdrop was.
                QImage blue(512, 384, QImage::Format_RGB32);
                blue.fill(toQColor(kBlue));
                return LiveKeyInput{imageBytesFromQImage(blue), kGreen, 85, kGreen, {}};
            },
            &window);
        burst->setCountdownStep(1);
        // The overlay is read while the signal is being handled, so the figure must already be on
        // the live area when countdownShown is emitted.
        QObject::connect(burst, &BurstController::countdownShown,
                         [this](int) { overlays << liveArea->overlayText(); });
        QObject::connect(burst, &BurstController::shotSaved, [this](int, const QString& path) {
            saved << path;
            // Overwritten at each shot, so after a burst it tells how the three buttons stood at
            // the last one.
            idleWhileShooting = !burstButton->isEnabled() && !cameraButton->isEnabled() &&
                                !retouchButton->isEnabled();
        });
        QObject::connect(burst, &BurstController::shotPicked,
                         [this](const QString& path, const std::vector<std::uint8_t>& bitmap) {
                             picked = path;
                             pickedBytes = bitmap;
                         });
        QObject::connect(burst, &BurstController::burstKept,
                         [this](const QStringList& paths) { kept = paths; });
        QObject::connect(burst, &BurstController::finished, [this] { ++finished; });
        showBench();
    }

    // Clicks 按钮_连拍 and waits for the burst to end, running `whilePicking` on the picker.
    void runBurst(const std::function<void(BurstWindow&)>& whilePicking) {
        // `finished` is not reset between bursts, so this wait and the count below it suit one
        // burst per test.
        runBurstWithPicker(burstButton, whilePicking,
                           [this] { return !burst->isRunning() && finished != 0; });
        EXPECT_EQ(finished, 1);
    }
    static void clickIn(BurstWindow& picker, const char* button) {
        QTest::mouseClick(picker.findChild<QPushButton*>(QString::fromUtf8(button)),
                          Qt::LeftButton);
    }

    std::unique_ptr<SyntheticVideoSource> camera;
    QPushButton* burstButton = nullptr;
    CameraController* cameraController = nullptr;
    BurstController* burst = nullptr;
    QStringList overlays;
    QStringList saved;
    QStringList kept;
    QString picked;
    // The bytes that came with shotPicked, kept to compare with the file at `picked`.
    std::vector<std::uint8_t> pickedBytes;
    bool idleWhileShooting = false;
    int finished = 0;
};

TEST_F(BurstControllerTest, CountsDownShootsAndHandsOnThePickedShot) {
    start("lpzs=3\nlpjg=300\n");
    int listed = 0;
    QColor thumbnailCorner;
    runBurst([&](BurstWindow& picker) {
        QListWidget* list = picker.findChild<QListWidget*>(QStringLiteral("列表框_连拍"));
        listed = list->count();
        // Pixel (2, 2) is in the corner, clear of the person in the middle of the photo, so it
        // shows what replaced the backdrop.
        thumbnailCorner = list->item(0)->icon().pixmap(list->iconSize()).toImage().pixelColor(2, 2);
        // Rows follow the order of the shots: row 1 is the second one, saved[1]. Choosing a row
        // other than the first shows that the selection counts.
        list->setCurrentRow(1);
        clickIn(picker, "按钮_确定");
    });
    EXPECT_EQ(overlays, (QStringList{"3", "2", "1"}));
    EXPECT_TRUE(liveArea->overlayText().isEmpty());
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(thumbnailCorner, toQColor(kBlue)) << "keyed over the background";
    for (const QString& path : saved)
        EXPECT_TRUE(path.startsWith(workingFolder.path())) << path.toStdString();
    EXPECT_EQ(picked, saved[1]);
    EXPECT_EQ(pickedBytes, readWholeFile(saved[1]));
    // Keeping the burst hands on the paths of the three shots in the order they were saved, not
    // just the picked one.
    EXPECT_EQ(kept, saved);
    EXPECT_TRUE(idleWhileShooting);
    EXPECT_TRUE(burstButton->isEnabled());
    EXPECT_TRUE(cameraButton->isEnabled());
    EXPECT_TRUE(retouchButton->isEnabled());
    EXPECT_FALSE(liveArea->isVisible()) << "the live picture ends with the shots";
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(BurstControllerTest, CancellingHandsNothingOnAndRemovesTheShots) {
    start("lpzs=2\nlpjg=300\n");
    cameraButton->setEnabled(false); // off for another reason: it stays off
    runBurst([](BurstWindow& picker) { clickIn(picker, "按钮_取消"); });
    // Must hold before the loop, which would pass without checking anything if no shot had been
    // saved.
    ASSERT_EQ(saved.size(), 2);
    for (const QString& path : saved)
        EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_TRUE(kept.isEmpty());
    EXPECT_FALSE(cameraButton->isEnabled());
    EXPECT_TRUE(burstButton->isEnabled());
}

TEST_F(BurstControllerTest, WithoutACameraOnlyTheMessage) {
    start("", false);
    // A plain click is enough, as no picker is to open and there is no burst to wait for.
    QTest::mouseClick(burstButton, Qt::LeftButton);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("没有来源或当前没使用它！")});
    EXPECT_FALSE(burst->isRunning());
    EXPECT_TRUE(saved.isEmpty());
}

} // namespace
