/*
 * Drives the main window's camera controls through a synthetic video source and checks what the
 * operator sees. A first click on the preview button opens the live picture and a second takes the
 * shot from the newest frame, so the tests click in pairs and deliver frames in between. The
 * outcome is read from the button's caption, the live area, the recorded messages, the shot file
 * and the canvases. Settings, environment variables and planted files have to be in place before
 * the window opens or the shot is taken.
 */
#include <sys/stat.h>

#include <QComboBox>

#include "camera_fixture.h"
#include "core/working_folder.h"
#include "imaging/codecs/jpeg_decoder.h"

namespace {

using namespace capture_fixture;

// With no source the click ends in a single message: the caption stays on preview and the live
// area stays hidden.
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
    // The item data holds the source's number counted from one, so the entry at index 1 carries 2.
    EXPECT_EQ(list->itemData(1).toInt(), 2);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(camera->selections(), (QList<int>{1, 2}));
    // Index 0 is already current, so QComboBox emits no change signal and source 2, the last one
    // selected while listing, stays in use.
    list->setCurrentIndex(0);
    EXPECT_EQ(camera->currentSource(), 2);
}

TEST_F(CameraTest, TwoClicksGiveOneShotWithAFreshPlacement) {
    startWith({QStringLiteral("cam")});
    // Moves the placement beforehand, so that the unmoved position checked below shows that the
    // shot starts afresh.
    moveRight();
    click(previewButton());
    EXPECT_EQ(previewButton()->text(), QStringLiteral("拍摄"));
    EXPECT_TRUE(videoArea()->isVisible());
    EXPECT_EQ(videoArea()->geometry(), QRect(31, 322, 512, 384));
    EXPECT_TRUE(camera->previewOn());
    EXPECT_EQ(videoArea()->frame().size(), QSize(640, 480)); // the live picture arrived
    // The size differs from the 640 x 480 live picture, so the width of 320 read from the file
    // proves that the newest frame was shot.
    camera->deliverFrame(greenBackdropPhoto(320, 240));      // the frame the shot takes

    click(previewButton());
    EXPECT_EQ(previewButton()->text(), QStringLiteral("视频预览"));
    EXPECT_FALSE(videoArea()->isVisible());
    EXPECT_FALSE(camera->previewOn());
    const ImageBytes shot(readWholeFile(shotFile()));
    EXPECT_EQ(shot.bitCount(), 24);
    EXPECT_EQ(shot.width(), 320);
    // The shot at a tenth of its size, unmoved.
    EXPECT_TRUE(personDrawnAt({320, 240}, {180, 180, 32, 24}));
    // The composite shows the shot: backdrop keyed out, the person in the middle.
    EXPECT_EQ(canvas("画板4_预览").pointColour(181, 181), kBlue);
    // The red block fills the middle half of the photo. Drawn 32 x 24 at 180, 180 it covers x 188
    // to 203 and y 186 to 197, so 196, 192 lies on the person and 181, 181 on the backdrop.
    EXPECT_EQ(canvas("画板4_预览").pointColour(196, 192), kRed);
    EXPECT_TRUE(messages.shown.empty());
}

// Another user may plant links in the shared temporary folder: shots never go there and never
// through a link, and every shot is a file of its own.
TEST_F(CameraTest, ShotsGoToAPrivateFolderAndNeverThroughAPlantedLink) {
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim.txt"));
    ASSERT_TRUE(writeFileAtomically(victim, std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
    // The link sits in the shared folder and points outside it; a shot written to this path would
    // replace the victim's four bytes.
    ASSERT_TRUE(QFile::link(victim, tempFolder.filePath(QStringLiteral("1.bmp"))));
    startWith({QStringLiteral("cam")});
    click(previewButton());
    camera->deliverFrame(greenBackdropPhoto(320, 240));
    click(previewButton());
    const QString first = shotFile();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(readWholeFile(victim), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));

    const QFileInfo folder(QFileInfo(first).absolutePath());
    // The shot's folder must be a direct child of the temporary folder, not that folder itself.
    EXPECT_NE(folder.absoluteFilePath(), QFileInfo(tempFolder.path()).absoluteFilePath());
    EXPECT_EQ(folder.absolutePath(), QFileInfo(tempFolder.path()).absoluteFilePath());
    struct stat status {};
    // lstat does not follow links, so a link to a directory would fail the S_ISDIR check where
    // stat would let it pass.
    ASSERT_EQ(::lstat(QFile::encodeName(folder.absoluteFilePath()).constData(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // The mask keeps the nine permission bits; 0700 leaves group and others without access.
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // A link planted at the name the next shot would take is passed over, not written through.
    const QString next = QFileInfo(first).dir().filePath(QStringLiteral("1_2.bmp"));
    ASSERT_TRUE(QFile::link(victim, next));
    click(previewButton());
    // A second size tells the two shots apart: 320 wide for the first file, 160 for the second.
    camera->deliverFrame(greenBackdropPhoto(160, 120));
    click(previewButton());
    const QString second = shotFile();
    EXPECT_NE(second, first);
    EXPECT_NE(second, next);
    EXPECT_EQ(readWholeFile(victim), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_EQ(ImageBytes(readWholeFile(first)).width(), 320) << "the first shot stays as taken";
    EXPECT_EQ(ImageBytes(readWholeFile(second)).width(), 160);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CameraTest, AWorkingFolderThatCannotBeMadeIsNamedInTheMessage) {
    // A path below a regular file cannot become a directory, whatever rights the test runs with,
    // so this makes folder creation fail reliably.
    const QString blocker = tempFolder.filePath(QStringLiteral("a file"));
    ASSERT_TRUE(writeFileAtomically(blocker, std::vector<std::uint8_t>{1}));
    const QByteArray unusable = (blocker + QStringLiteral("/sub")).toUtf8();
    const QByteArray previousCache = qgetenv("XDG_CACHE_HOME");
    qputenv("TMPDIR", unusable);
    qputenv("XDG_RUNTIME_DIR", unusable);
    qputenv("XDG_CACHE_HOME", unusable);
    startWith({QStringLiteral("cam")});
    click(previewButton());
    click(previewButton());
    // Put back before the first ASSERT, which leaves the test on failure and would otherwise hand
    // the unusable path on to later tests.
    restore("XDG_CACHE_HOME", previousCache);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("临时文件夹")))
        << messages.shown[0].text.toStdString();
    // The failure must be told as a folder problem, not as a camera that gave no picture.
    EXPECT_FALSE(messages.shown[0].text.contains(QStringLiteral("没有拍到画面")));
    EXPECT_TRUE(drawnPerson(*window).isEmpty());
}

TEST_F(CameraTest, AutoLoadPutsTheShotIntoThePickCanvasOnlyWhenOn) {
    startWith({QStringLiteral("cam")});
    const QString autoLoadFile = runFile(QStringLiteral("取色图1.jpg"));
    // First round with the switch off: the shot is taken, but neither the pick canvas nor the file
    // changes.
    click(previewButton());
    click(previewButton());
    EXPECT_TRUE(canvas("画板6_取色").backgroundPicture().empty());
    EXPECT_FALSE(QFile::exists(autoLoadFile));

    click(control<QPushButton>(*window, "按钮_自动加载"));
    click(previewButton());
    click(previewButton());
    const auto stored = readWholeFile(autoLoadFile);
    // The 128 x 96 JPEG on disk and the canvas picture must be the same bytes.
    EXPECT_EQ(jpegSize(stored), QSize(128, 96));
    EXPECT_EQ(canvas("画板6_取色").backgroundPicture(), stored);
    // The automatic picture has a file of its own; the one that a manually picked picture is
    // stored in is not created.
    EXPECT_FALSE(QFile::exists(runFile(QStringLiteral("取色图.jpg"))));
}

TEST_F(CameraTest, ShotWithoutAFrameChangesNothing) {
    // The window is built by hand here, with a camera that has been given no picture. It receives
    // a bare pointer, so the fixture's camera has to outlive it.
    camera = std::make_unique<SyntheticVideoSource>(QStringList{QStringLiteral("cam")});
    window = std::make_unique<MainWindow>(
        AppEnvironment{runDirectory.path(), &messages, &fileDialogs, &desktop, camera.get()});
    loadPhoto();
    moveRight();
    const QRect moved = drawnPerson(*window);
    ASSERT_FALSE(moved.isEmpty());
    // Keeps the composite as it was, to show that a failed shot neither resets the placement nor
    // redraws the view differently.
    const ImageBytes before = canvas("画板4_预览").image();
    click(previewButton());
    click(previewButton()); // the camera never delivered a frame
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(drawnPerson(*window), moved) << "the subject stays where the operator put it";
    EXPECT_EQ(canvas("画板4_预览").image(), before);
    EXPECT_EQ(previewButton()->text(), QStringLiteral("视频预览"));
}

TEST_F(CameraTest, ACameraBusyElsewhereIsNamedAndThePreviewStaysOff) {
    startWith({QStringLiteral("USB camera")});
    // A busy source is still listed by name; the refusal comes when the preview is opened.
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
    EXPECT_TRUE(drawnPerson(*window).isEmpty()) << "no shot was taken";

    // The click gives the same text as a window started without a source.
    click(previewButton()); // nothing is connected any more
    EXPECT_EQ(messageTexts().last(), QStringLiteral("没有来源或当前没使用它！"));
}

TEST_F(CameraTest, ASourceThatStopsDeliveringFramesEndsThePreview) {
    startWith({QStringLiteral("cam")});
    controller<CameraController>().setStallTimeout(300);
    click(previewButton()); // one frame arrives, then none
    // Ten waits of 40 ms add up to at least 400 ms, longer than the 300 ms timeout. The preview
    // survives only if each frame starts the timeout again.
    for (int i = 0; i < 10; ++i) {
        QTest::qWait(40);
        camera->deliverFrame(greenBackdropPhoto(64, 48)); // frames keep it alive
    }
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(videoArea()->isVisible());
    // No frame follows the loop, so the timeout now runs out and the message appears.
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
    // The caption is the one difference from the unplugging test above: with it back on preview,
    // the same unplug stops the camera without a message.
    previewButton()->setText(QStringLiteral("视频预览")); // as loading a photo leaves it
    camera->unplug();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(camera->previewOn());
}

} // namespace
