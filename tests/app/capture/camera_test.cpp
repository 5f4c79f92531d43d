#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include "widgets/canvas_widget.h"
#include "widgets/video_area.h"
#include "capture/synthetic_video_source.h"
#include "capture_fixtures.h"
#include "imaging/codecs/jpeg_decoder.h"
#include "main_window_fixture.h"

namespace {

using namespace capture_fixture;

// A window keyed on green over a blue background, with a synthetic camera whose frames show the
// red person in front of the green backdrop. Shots go to a temporary folder of the test's own.
class CameraTest : public MainWindowTest {
protected:
    void SetUp() override {
        previousTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tempFolder.path().toUtf8());
        writeSettings("[pzsz]\nysz=" + QByteArray::number(kGreen) + "\n");
    }
    void TearDown() override {
        qputenv("TMPDIR", previousTemp);
        MainWindowTest::TearDown();
    }

    void startWith(QStringList names) {
        camera = std::make_unique<SyntheticVideoSource>(names, greenBackdropPhoto(640, 480));
        window = std::make_unique<MainWindow>(
            AppEnvironment{runDirectory.path(), &messages, &fileDialogs, &desktop, camera.get()});
        window->show();
        QImage blue(512, 384, QImage::Format_RGB32);
        blue.fill(toQColor(kBlue));
        canvas("画板1_背景").setBackgroundPicture(imageBytesFromQImage(blue));
    }

    Canvas& canvas(const char* name) { return control<CanvasWidget>(*window, name)->canvas(); }
    QPushButton* previewButton() { return control<QPushButton>(*window, "按钮_视频预览"); }
    VideoArea* videoArea() { return control<VideoArea>(*window, "视频设备"); }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    QString shotFile() const { return tempFolder.filePath(QStringLiteral("1.bmp")); }

    QByteArray previousTemp;
    QTemporaryDir tempFolder;
    std::unique_ptr<SyntheticVideoSource> camera;
    std::unique_ptr<MainWindow> window;
};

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

} // namespace
