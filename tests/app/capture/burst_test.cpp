/*
 * Runs bursts in the whole main window, from the countdown to the picked subject and the sticker
 * sheet made of the shots. A test calls startBurstWindow() for the window and its recording
 * connections, then connectEnd(), then runBurst(), which clicks the button, works the picker and
 * waits until the burst is over. Both connecting methods attach to the BurstController of the
 * current window, so they are needed again for a new window. The recorded fields add up over
 * bursts, and a test that runs a second one clears them first.
 */
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>

#include "app/capture/burst_controller.h"
#include "app/capture/burst_window.h"
#include "app/sheets/sticker_window.h"
#include "burst_picking.h"
#include "camera_fixture.h"
#include "core/booth_settings.h"
#include "imaging/sheets/sticker_sheet.h"

namespace {

using namespace capture_fixture;

// A burst on the real window with a 1 ms countdown step; `whilePicking` runs on the open picker.
class BurstTest : public CameraTest {
protected:
    // The settings go to disk before startWith() builds the window. The connections come last, as
    // burst() and videoArea() look their objects up in that window.
    void startBurstWindow(const QByteArray& settings) {
        writeCameraSettings(settings);
        startWith({QStringLiteral("cam")});
        burst().setCountdownStep(1);
        // Shots come from the one frame the camera sent; no frame for a while is no fault here.
        controller<CameraController>().setStallTimeout(60000);
        QObject::connect(&burst(), &BurstController::countdownShown, [this](int figure) {
            countdown << figure;
            overlays << videoArea()->overlayText();
        });
        QObject::connect(
            &burst(), &BurstController::shotSaved,
            [this](int number, const QString& path) { saved << qMakePair(number, path); });
    }

    BurstController& burst() { return controller<BurstController>(); }
    QPushButton* burstButton() { return control<QPushButton>(*window, "按钮_连拍"); }

    // Clicks 按钮_连拍 and waits for the burst to end, running `whilePicking` on the picker.
    void runBurst(const std::function<void(BurstWindow&)>& whilePicking) {
        // pickerSeen is set before the test's own code runs, so it tells a picker that opened from
        // a burst that ended without one. The wait needs `ended`, hence connectEnd() must have
        // been called, or it runs to its 30 seconds and fails.
        EXPECT_TRUE(runBurstWithPicker(
            burstButton(),
            [&](BurstWindow& picker) {
                pickerSeen = true;
                whilePicking(picker);
            },
            [this] { return !burst().isRunning() && ended; }));
    }

    static QListWidget* shotList(BurstWindow& picker) {
        return picker.findChild<QListWidget*>(QStringLiteral("列表框_连拍"));
    }
    static void press(QWidget* widget, Qt::Key key) { QTest::keyClick(widget, key); }

    // The pictures of the sticker sheet 按钮_大头贴 opens, card by card: the kept burst's shots in
    // turn, or the one finished picture on every card.
    std::vector<QImage> stickerPictures() {
        std::vector<QImage> pictures;
        // Queued before the click, because the click returns only when the sticker window has
        // closed. The timer fires in that window's own event loop, copies the cards and closes it,
        // which lets the click come back with `pictures` filled.
        QTimer::singleShot(0, [&] {
            auto* stickers = qobject_cast<StickerWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(stickers, nullptr);
            // The layout gives the rectangle of each card on the sheet, so the copies come out in
            // card order.
            for (const QRect& place : stickerSheetLayout(stickers->layout()).pictures)
                pictures.push_back(stickers->sheet().copy(place));
            stickers->reject();
        });
        click(control<QPushButton>(*window, "按钮_大头贴"));
        return pictures;
    }

    // Sets `ended` when the burst reports its end. Without it runBurst() cannot see that the burst
    // is over.
    void connectEnd() {
        QObject::connect(&burst(), &BurstController::finished, [this] { ended = true; });
    }

    QList<int> countdown;
    QStringList overlays;
    // Shot number, counted from 1, with the path of its file.
    QList<QPair<int, QString>> saved;
    bool pickerSeen = false;
    bool ended = false;
};

TEST_F(BurstTest, CountsDownThenTakesTheSetNumberOfShots) {
    // One shot and ten are the ends of the allowed range, and four is the number used when none is
    // set.
    for (int shots : {1, 4, 10}) {
        SCOPED_TRACE(shots);
        // The fixture lives through all three passes, so what the last pass recorded must go
        // before the next is checked.
        countdown.clear();
        overlays.clear();
        saved.clear();
        ended = pickerSeen = false;
        startBurstWindow("lpzs=" + QByteArray::number(shots) + "\nlpjg=300\n");
        connectEnd();
        // Starts at -1 so that a picker that never opened is not mistaken for one with an empty
        // list.
        int listed = -1;
        int filesWhilePicking = 0;
        runBurst([&](BurstWindow& picker) {
            listed = shotList(picker)->count();
            // Counted while the picker is open: the files must exist until the choice is made, and
            // are gone only after the cancelling below.
            for (const auto& shot : saved)
                filesWhilePicking += QFile::exists(shot.second) ? 1 : 0;
            EXPECT_EQ(picker.windowTitle(), QStringLiteral("连拍"));
            EXPECT_TRUE(picker.isModal());
            // Escape closes the dialog as rejected, which cancels the burst like 按钮_取消.
            press(&picker, Qt::Key_Escape);
        });
        EXPECT_EQ(countdown, (QList<int>{3, 2, 1}));
        EXPECT_EQ(overlays, (QStringList{"3", "2", "1"})) << "drawn over the live picture";
        EXPECT_TRUE(videoArea()->overlayText().isEmpty());
        ASSERT_EQ(saved.size(), shots);
        for (int i = 0; i < shots; ++i) {
            EXPECT_EQ(saved[i].first, i + 1);
            EXPECT_FALSE(QFile::exists(saved[i].second)) << "cancelled: the files go";
            // In the run's own folder under the runtime folder.
            EXPECT_EQ(QFileInfo(QFileInfo(saved[i].second).absolutePath()).absolutePath(),
                      QFileInfo(tempFolder.path()).absoluteFilePath());
        }
        EXPECT_TRUE(pickerSeen);
        EXPECT_EQ(listed, shots);
        EXPECT_EQ(filesWhilePicking, shots);
        EXPECT_FALSE(videoArea()->isVisible()) << "the live picture ends with the shots";
        EXPECT_TRUE(burstButton()->isEnabled());
        EXPECT_TRUE(previewButton()->isEnabled());
        // The window holds a bare pointer to the camera, and the next pass replaces the camera
        // before it builds a new window. So the old window has to go first.
        window.reset();
    }
}

TEST_F(BurstTest, ShotNumberAndIntervalAreClampedToTheirRanges) {
    struct Case {
        const char* stored;
        int shots;
        int interval;
    };
    // No entry gives the defaults, 4 shots and 1000 ms. Numbers outside the ranges 1 to 10 and 300
    // to 5000 move to the nearer end, so 299 becomes 300 and 11 becomes 10. Text that is no number
    // gives 1 shot, not the default 4, and full-width digits are read as ordinary ones.
    const Case cases[] = {
        {"", 4, 1000},
        {"lpzs=0\nlpjg=299\n", 1, 300},
        {"lpzs=11\nlpjg=5001\n", 10, 5000},
        {"lpzs=-3\nlpjg=-1\n", 1, 300},
        {"lpzs=7\nlpjg=2500\n", 7, 2500},
        {"lpzs=abc\nlpjg=１２００\n", 1, 1200},
    };
    for (const Case& c : cases) {
        writeCameraSettings(c.stored);
        // Made anew for each case, so that it reads the file just written.
        const BoothSettings settings(settingsPath());
        EXPECT_EQ(settings.burstShots(), c.shots) << c.stored;
        EXPECT_EQ(settings.burstInterval(), c.interval) << c.stored;
    }
}

// Checks in a running burst what the settings test checks on the number alone: 10 ms is stored,
// yet the shots come at least 300 ms apart.
TEST_F(BurstTest, ATooShortIntervalIsTakenAsTheShortestAllowed) {
    startBurstWindow("lpzs=3\nlpjg=10\n");
    connectEnd();
    QList<qint64> times;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&burst(), &BurstController::shotSaved, [&] { times << clock.elapsed(); });
    // Nothing is chosen, so the helper closes the picker itself and the burst ends as cancelled.
    runBurst([](BurstWindow&) {});
    ASSERT_EQ(times.size(), 3);
    // Only the lower limit is checked, since a busy machine may make the gaps longer but not
    // shorter.
    EXPECT_GE(times[1] - times[0], 300);
    EXPECT_GE(times[2] - times[1], 300);
}

TEST_F(BurstTest, ThePickedShotBecomesTheSubjectWithAFreshPlacement) {
    startBurstWindow("lpzs=4\nlpjg=300\n");
    connectEnd();
    // Done before there is a subject, so it shifts the placement waiting for the next one. The
    // picked shot must come out unmoved all the same.
    moveRight();
    // Every shot sees a frame of its own width.
    QObject::connect(&burst(), &BurstController::shotSaved, [this](int number) {
        // Sent after shot `number` is saved, so the next shot sees it: shot 2 is 360 wide, shot 3
        // is 320 + 40 * 2 = 400 and shot 4 is 440. The first still has the camera's opening frame,
        // 640 wide.
        camera->deliverFrame(greenBackdropPhoto(320 + 40 * number, 240));
    });
    QImage thumbnail;
    runBurst([&](BurstWindow& picker) {
        QListWidget* list = shotList(picker);
        thumbnail = list->item(0)->icon().pixmap(list->iconSize()).toImage();
        // Row 2 is the third shot, the only one 400 wide, so the width alone tells later whether
        // the right one was taken.
        list->setCurrentRow(2);
        click(picker.findChild<QPushButton*>(QStringLiteral("按钮_确定")));
    });
    // Thumbnails are keyed over the background: the backdrop shows blue.
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_EQ(thumbnail.pixelColor(2, 2), toQColor(kBlue));

    // The third shot, 400 wide, at a tenth of its size and unmoved.
    EXPECT_TRUE(personDrawnAt({400, 240}, {180, 180, 40, 24}));
    ASSERT_EQ(saved.size(), 4);
    const QString picked = saved[2].second;
    for (const auto& shot : saved)
        EXPECT_TRUE(QFile::exists(shot.second)) << "every shot of the kept burst stays";
    // The sticker sheet takes the four shots, each of its own width.
    const std::vector<QImage> cards = stickerPictures();
    ASSERT_EQ(cards.size(), 4u);
    // Cards 0 and 1 hold the shots 640 and 360 wide, cards 1 and 3 those 360 and 440 wide. Equal
    // cards would mean that one picture was used twice.
    EXPECT_NE(cards[0], cards[1]);
    EXPECT_NE(cards[1], cards[3]);
    EXPECT_EQ(ImageBytes(readWholeFile(picked)).width(), 400);
    // The photo is drawn from (180, 180) at a tenth of its size, and the person starts a quarter
    // of the way in, at (190, 186). Point (181, 181) is therefore backdrop and must show the blue
    // background.
    EXPECT_EQ(canvas("画板4_预览").pointColour(181, 181), kBlue);
    EXPECT_TRUE(messages.shown.empty());
}

// A sticker sheet reads the kept burst's shots again later: a later burst, even a cancelled one,
// must leave them as they were.
TEST_F(BurstTest, ALaterBurstNeverChangesTheShotsOfAnEarlierOne) {
    startBurstWindow("lpzs=2\nlpjg=300\n");
    connectEnd();
    int width = 200;
    // The frame grows by 8 after every shot, so the second shot of a burst differs from its first.
    QObject::connect(&burst(), &BurstController::shotSaved,
                     [&] { camera->deliverFrame(greenBackdropPhoto(width += 8, 240)); });
    camera->deliverFrame(greenBackdropPhoto(width, 240));
    runBurst([&](BurstWindow& picker) {
        shotList(picker)->setCurrentRow(0);
        click(picker.findChild<QPushButton*>(QStringLiteral("按钮_确定")));
    });
    QStringList kept;
    for (const auto& shot : saved)
        kept << shot.second;
    ASSERT_EQ(kept.size(), 2);
    // The bytes are taken before the second burst starts, so that any later change to the kept
    // files shows.
    std::vector<std::vector<std::uint8_t>> before;
    for (const QString& path : kept)
        before.push_back(readWholeFile(path));

    saved.clear();
    // Still true from the first burst; left so, the wait would rest on isRunning() alone.
    ended = false;
    // Far wider than the frames of the first burst, so a shot written over a kept file could not
    // pass for the old one.
    width = 500;
    camera->deliverFrame(greenBackdropPhoto(width, 240));
    runBurst([this](BurstWindow& picker) {
        click(picker.findChild<QPushButton*>(QStringLiteral("按钮_取消")));
    });
    ASSERT_EQ(saved.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // The later burst must use new paths. Otherwise its cancelling would delete files that the
        // sticker sheet still needs.
        EXPECT_FALSE(kept.contains(saved[i].second));
        EXPECT_FALSE(QFile::exists(saved[i].second)) << "a cancelled burst leaves no files";
        EXPECT_EQ(readWholeFile(kept[i]), before[std::size_t(i)]);
    }
    // The sticker sheet still takes the kept burst's two shots in turn.
    const std::vector<QImage> cards = stickerPictures();
    // Two shots fill four cards in turn: the first is on cards 0 and 2, the second on cards 1 and
    // 3.
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_NE(cards[0], cards[1]);
    EXPECT_EQ(cards[0], cards[2]);
}

TEST_F(BurstTest, CancellingKeepsTheSubjectAsItWas) {
    startBurstWindow("lpzs=2\nlpjg=300\n");
    connectEnd();
    // The first click only starts the live picture; the next one shoots.
    click(previewButton());
    click(previewButton()); // a shot of the camera's first frame
    moveRight();
    const QRect moved = drawnPerson(*window);
    // An empty rectangle before and after would compare as equal, so the person must be on the
    // canvas to begin with.
    ASSERT_FALSE(moved.isEmpty());
    const ImageBytes before = canvas("画板4_预览").image();
    runBurst([this](BurstWindow& picker) {
        click(picker.findChild<QPushButton*>(QStringLiteral("按钮_取消")));
    });
    EXPECT_TRUE(pickerSeen);
    EXPECT_EQ(drawnPerson(*window), moved);
    EXPECT_EQ(canvas("画板4_预览").image(), before);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(BurstTest, RetouchModeLocksTheBurstAndABurstGivesEachButtonBackAsFound) {
    startBurstWindow("lpzs=1\nlpjg=300\n");
    connectEnd();
    click(control<QPushButton>(*window, "按钮_手动修补"));
    EXPECT_FALSE(burstButton()->isEnabled());
    EXPECT_FALSE(previewButton()->isEnabled());
    // Qt gives a disabled button no clicked signal, so this click must start neither a burst nor a
    // countdown.
    click(burstButton());
    EXPECT_FALSE(burst().isRunning());
    EXPECT_TRUE(countdown.isEmpty());

    // A burst started while 视频预览 is off for another reason leaves it off.
    messages.answer = true;
    // The second click leaves retouch mode. The burst button has to be on again, or the burst
    // below could not start.
    click(control<QPushButton>(*window, "按钮_手动修补"));
    ASSERT_TRUE(burstButton()->isEnabled());
    // The burst disables this button itself while it runs, so it has to remember that the button
    // was off already and not switch it on at the end.
    previewButton()->setEnabled(false);
    auto* retouch = control<QPushButton>(*window, "按钮_手动修补");
    bool retouchIdleDuringTheBurst = false;
    // Read when the shot is saved, as the button is enabled again by the time runBurst() returns.
    QObject::connect(&burst(), &BurstController::shotSaved,
                     [&] { retouchIdleDuringTheBurst = !retouch->isEnabled(); });
    runBurst([](BurstWindow&) {});
    EXPECT_TRUE(pickerSeen);
    EXPECT_TRUE(retouchIdleDuringTheBurst) << "no retouching starts under a running burst";
    EXPECT_TRUE(burstButton()->isEnabled());
    EXPECT_FALSE(previewButton()->isEnabled());
    EXPECT_TRUE(retouch->isEnabled());
}

TEST_F(BurstTest, WithoutACameraOnlyTheMessage) {
    window = start();
    click(control<QPushButton>(*window, "按钮_连拍"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("没有来源或当前没使用它！")});
    EXPECT_FALSE(controller<BurstController>().isRunning());
}

TEST_F(BurstTest, ACameraUnpluggedDuringTheCountdownEndsTheBurst) {
    startBurstWindow("lpzs=4\nlpjg=300\n");
    connectEnd();
    // Replaces the 1 ms step set by startBurstWindow(), so that the countdown is still running
    // when the camera goes.
    burst().setCountdownStep(1000);
    click(burstButton());
    EXPECT_TRUE(burst().isRunning());
    EXPECT_FALSE(burstButton()->isEnabled());
    camera->unplug();
    // Checked with no event loop in between: the burst has to end inside the unplug() call, with
    // the overlay gone and the buttons back.
    EXPECT_TRUE(ended);
    EXPECT_FALSE(burst().isRunning());
    EXPECT_TRUE(videoArea()->overlayText().isEmpty());
    EXPECT_TRUE(burstButton()->isEnabled());
    EXPECT_TRUE(previewButton()->isEnabled());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("视频来源“cam”已断开，预览已停止。")});
    QTest::qWait(1200);
    EXPECT_TRUE(saved.isEmpty()) << "no shot after the end";
}

TEST_F(BurstTest, AShotWithoutAFrameIsSkippedAndNoneAtAllIsSaid) {
    writeCameraSettings("lpzs=2\nlpjg=300\n");
    // Built without a picture, unlike in startWith(), so there is no frame to shoot. That is why
    // the window is put together by hand here.
    camera = std::make_unique<SyntheticVideoSource>(QStringList{QStringLiteral("cam")});
    window = std::make_unique<MainWindow>(
        AppEnvironment{runDirectory.path(), &messages, &fileDialogs, &desktop, camera.get()});
    burst().setCountdownStep(1);
    connectEnd();
    runBurst([](BurstWindow&) {});
    // With no shot to show, the burst ends with the message instead of opening the picker, and
    // `finished` still comes, which lets runBurst() return.
    EXPECT_FALSE(pickerSeen);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("没有拍到画面，请重新拍摄。")});
}

} // namespace
