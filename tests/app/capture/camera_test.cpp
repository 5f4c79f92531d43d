#include <QComboBox>

#include "camera_fixture.h"
#include "imaging/codecs/jpeg_decoder.h"

namespace {

using namespace capture_fixture;

TEST_F(CameraTest, WithoutACameraTheListIsEmptyAndThePreviewButtonOnlyTellsSo) {
    window = start(); // no capture source at all
    EXPECT_EQ(control<QComboBox>(*window, "组合框2")->count(), 0);
    click(previewButton());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("没有来源或当前没使用它！"));
    EXPECT_EQ(previewButton()->text(), QStringLiteral("视频预览"));
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("视频设备"))->isVisible());
}

TEST_F(CameraTest, ListsEverySourceByNameAndStaysOnTheLast) {
    startWith({QStringLiteral("Front camera"), QStringLiteral("USB camera")});
    QComboBox* list = control<QComboBox>(*window, "组合框2");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Front camera"));
    EXPECT_EQ(list->itemText(1), QStringLiteral("USB camera"));
    EXPECT_EQ(list->itemData(1).toInt(), 2);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(camera->selections(), (QList<int>{1, 2}));
    list->setCurrentIndex(0);
    EXPECT_EQ(camera->currentSource(), 2);
}

TEST_F(CameraTest, TwoClicksGiveOneShotWithAFreshPlacement) {
    startWith({QStringLiteral("cam")});
    window->state().subject.setPlacement({5, 6, 7, 8});
    click(previewButton());
    EXPECT_EQ(previewButton()->text(), QStringLiteral("拍摄"));
    EXPECT_TRUE(videoArea()->isVisible());
    EXPECT_EQ(videoArea()->geometry(), QRect(31, 322, 512, 384));
    EXPECT_TRUE(camera->previewOn());
    EXPECT_EQ(videoArea()->frame().size(), QSize(640, 480)); // the live picture arrived
    camera->deliverFrame(greenBackdropPhoto(320, 240));      // the frame the shot takes

    click(previewButton());
    EXPECT_EQ(previewButton()->text(), QStringLiteral("视频预览"));
    EXPECT_FALSE(videoArea()->isVisible());
    EXPECT_FALSE(camera->previewOn());
    const ImageBytes shot(readWholeFile(shotFile()));
    EXPECT_EQ(shot.bitCount(), 24);
    EXPECT_EQ(shot.width(), 320);
    const SubjectState& subject = window->state().subject;
    EXPECT_EQ(subject.subjectWidth, 320);
    EXPECT_EQ(subject.placement().offsetX, 0);
    EXPECT_EQ(subject.placement().heightDelta, 0);
    EXPECT_EQ(subject.workingRect(), QRect(180, 180, 32, 24));
    // The composite shows the shot: backdrop keyed out, the person in the middle.
    EXPECT_EQ(canvas("画板4_预览").pointColour(181, 181), kBlue);
    EXPECT_EQ(canvas("画板4_预览").pointColour(196, 192), kRed);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CameraTest, AutoLoadPutsTheShotIntoThePickCanvasOnlyWhenOn) {
    startWith({QStringLiteral("cam")});
    const QString autoLoadFile = runFile(QStringLiteral("取色图1.jpg"));
    click(previewButton());
    click(previewButton());
    EXPECT_TRUE(canvas("画板6_取色").backgroundPicture().empty());
    EXPECT_FALSE(QFile::exists(autoLoadFile));

    click(control<QPushButton>(*window, "按钮_自动加载"));
    click(previewButton());
    click(previewButton());
    const auto stored = readWholeFile(autoLoadFile);
    EXPECT_EQ(jpegSize(stored), QSize(128, 96));
    EXPECT_EQ(canvas("画板6_取色").backgroundPicture(), stored);
    EXPECT_FALSE(QFile::exists(runFile(QStringLiteral("取色图.jpg"))));
}

TEST_F(CameraTest, ShotWithoutAFrameChangesNothing) {
    camera = std::make_unique<SyntheticVideoSource>(QStringList{QStringLiteral("cam")});
    window = std::make_unique<MainWindow>(
        AppEnvironment{runDirectory.path(), &messages, &fileDialogs, &desktop, camera.get()});
    window->state().subject.setPlacement({5, 6, 7, 8});
    click(previewButton());
    click(previewButton()); // the camera never delivered a frame
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(window->state().subject.placement().offsetX, 5);
    EXPECT_TRUE(window->state().subject.subjectPicture.isNull());
    EXPECT_EQ(previewButton()->text(), QStringLiteral("视频预览"));
}

TEST_F(CameraTest, ACameraBusyElsewhereIsNamedAndThePreviewStaysOff) {
    startWith({QStringLiteral("USB camera")});
    camera->setBusy(true);
    click(previewButton());
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("视频来源“USB camera”正被其他程序使用，无法打开。")});
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(previewButton()->text(), QStringLiteral("视频预览"));
    EXPECT_FALSE(videoArea()->isVisible());

    camera->setBusy(false); // freed by the other program: the next click previews
    click(previewButton());
    EXPECT_TRUE(camera->previewOn());
    EXPECT_EQ(previewButton()->text(), QStringLiteral("拍摄"));
}

TEST_F(CameraTest, AnUnpluggedCameraEndsThePreviewInsteadOfFreezingItsLastFrame) {
    startWith({QStringLiteral("cam")});
    click(previewButton());
    camera->unplug();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("视频来源“cam”已断开，预览已停止。")});
    EXPECT_EQ(previewButton()->text(), QStringLiteral("视频预览"));
    EXPECT_FALSE(videoArea()->isVisible());
    EXPECT_TRUE(window->state().subject.subjectPicture.isNull()) << "no shot was taken";

    click(previewButton()); // nothing is connected any more
    EXPECT_EQ(messageTexts().last(), QStringLiteral("没有来源或当前没使用它！"));
}

TEST_F(CameraTest, ASourceThatStopsDeliveringFramesEndsThePreview) {
    startWith({QStringLiteral("cam")});
    controller<CameraController>().setStallTimeout(300);
    click(previewButton()); // one frame arrives, then none
    for (int i = 0; i < 10; ++i) {
        QTest::qWait(40);
        camera->deliverFrame(greenBackdropPhoto(64, 48)); // frames keep it alive
    }
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(videoArea()->isVisible());
    EXPECT_TRUE(waitUntil([this] { return !messages.shown.empty(); }));
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("视频来源“cam”没有送来画面，预览已停止。")});
    EXPECT_FALSE(videoArea()->isVisible());
    EXPECT_FALSE(camera->previewOn());
    EXPECT_EQ(previewButton()->text(), QStringLiteral("视频预览"));
}

TEST_F(CameraTest, APreviewGivenWayToALoadedPhotoEndsQuietlyWhenTheCameraGoes) {
    startWith({QStringLiteral("cam")});
    click(previewButton());
    previewButton()->setText(QStringLiteral("视频预览")); // as loading a photo leaves it
    camera->unplug();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(camera->previewOn());
}

} // namespace
