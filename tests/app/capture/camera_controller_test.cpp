/*
 * Checks CameraController on a test bench, where one button first starts the live picture and then
 * takes the shot. startWith() builds the synthetic camera, the source list and the controller, and
 * records what shotTaken carries in `shots`. The tests click the button, deliver frames or unplug
 * the camera, and compare the button's text, the live area and the recorded shots. They also cover
 * a bench with no camera and a live picture that gives way to a loaded photo.
 */
#include <QComboBox>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include "app/capture/camera_controller.h"
#include "booth_bench.h"
#include "capture/synthetic_video_source.h"
#include "capture_fixtures.h"
#include "core/atomic_file.h"
#include "imaging/image_bytes.h"

namespace {

using namespace capture_fixture;

// The camera's source list, its button and the live area on the bench, over a synthetic camera
// whose frames show the red person in front of the green backdrop.
class CameraControllerTest : public BoothBench {
protected:
    // With no names no camera is made and environment.camera is left untouched, which is the case
    // of a booth without one. The camera is set before the controller is built, because the
    // controller is given the environment then.
    void startWith(const QStringList& names) {
        if (!names.isEmpty()) {
            camera = std::make_unique<SyntheticVideoSource>(names, greenBackdropPhoto(640, 480));
            environment.camera = camera.get();
        }
        sources = add<QComboBox>("组合框2", {136, 20});
        controller = new CameraController(CameraControls{&window, sources, cameraButton, liveArea},
                                          *modes, environment, &window);
        QObject::connect(controller, &CameraController::shotTaken,
                         [this](const QString& path, const std::vector<std::uint8_t>& bitmap) {
                             shots.push_back({path, bitmap});
                         });
        controller->listVideoSources();
        showBench();
    }
    void click() { QTest::mouseClick(cameraButton, Qt::LeftButton); }

    std::unique_ptr<SyntheticVideoSource> camera;
    QComboBox* sources = nullptr;
    CameraController* controller = nullptr;
    // One shotTaken signal: the path of the file and the bytes handed on with it.
    struct Shot {
        QString path;
        std::vector<std::uint8_t> bitmap;
    };
    std::vector<Shot> shots;
};

TEST_F(CameraControllerTest, TheFirstClickShowsTheLivePictureTheSecondShoots) {
    startWith({QStringLiteral("Front camera"), QStringLiteral("USB camera")});
    EXPECT_EQ(sources->count(), 2);
    // Sources count from 1 here, so 2 is the second of the two names.
    EXPECT_EQ(camera->currentSource(), 2) << "the last one listed stays connected";

    click();
    EXPECT_TRUE(modes->cameraLive());
    EXPECT_EQ(cameraButton->text(), QStringLiteral("拍摄"));
    EXPECT_TRUE(liveArea->isVisible());
    EXPECT_TRUE(controller->isPreviewing());
    // Half the width of the camera's opening frame of 640, so the shot's width of 320 proves that
    // the newest frame was taken.
    camera->deliverFrame(greenBackdropPhoto(320, 240));

    click();
    EXPECT_EQ(cameraButton->text(), QStringLiteral("视频预览"));
    EXPECT_FALSE(liveArea->isVisible());
    EXPECT_FALSE(camera->previewOn());
    // The index below needs a shot to be there, and exactly one shows that the first click took
    // none.
    ASSERT_EQ(shots.size(), 1u);
    const QString path = shots[0].path;
    EXPECT_TRUE(path.startsWith(workingFolder.path())) << path.toStdString();
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("1_")));
    const std::vector<std::uint8_t>& bitmap = shots[0].bitmap;
    // The file and the signal must carry the same bytes, so a receiver may use either.
    EXPECT_EQ(readWholeFile(path), bitmap);
    const ImageBytes shot(bitmap);
    EXPECT_EQ(shot.bitCount(), 24);
    EXPECT_EQ(shot.width(), 320);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CameraControllerTest, WithoutACameraTheButtonOnlyTellsSo) {
    startWith({});
    EXPECT_EQ(sources->count(), 0);
    click();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("没有来源或当前没使用它！")});
    EXPECT_EQ(cameraButton->text(), QStringLiteral("视频预览"));
    EXPECT_FALSE(liveArea->isVisible());
    EXPECT_TRUE(shots.empty());
}

TEST_F(CameraControllerTest, ALostOrSilentCameraEndsTheLivePictureWithItsName) {
    startWith({QStringLiteral("cam")});
    // Attached before the live picture starts, so that no failure is missed; a single unplugging
    // must be reported just once.
    QSignalSpy failed(controller, &CameraController::previewFailed);
    click();
    camera->unplug();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("视频来源“cam”已断开，预览已停止。")});
    EXPECT_EQ(failed.count(), 1);
    EXPECT_FALSE(modes->cameraLive());
    EXPECT_FALSE(liveArea->isVisible());
    EXPECT_TRUE(shots.empty());
}

TEST_F(CameraControllerTest, ALoadedPhotoEndsTheLivePictureWithoutAShot) {
    startWith({QStringLiteral("cam")});
    click();
    // Makes sure that there is a live picture to end, or the checks below would hold without
    // giveWayToPhoto() doing anything.
    ASSERT_TRUE(controller->isPreviewing());
    controller->giveWayToPhoto();
    EXPECT_EQ(cameraButton->text(), QStringLiteral("视频预览"));
    EXPECT_FALSE(camera->previewOn());
    EXPECT_FALSE(liveArea->isVisible());
    EXPECT_TRUE(shots.empty());
    EXPECT_TRUE(messages.shown.empty());
    controller->giveWayToPhoto(); // nothing runs: nothing happens
    EXPECT_EQ(cameraButton->text(), QStringLiteral("视频预览"));
}

} // namespace
