/*
 * Checks live keying in the whole window, above all that the keyed live picture equals the
 * composite made from a shot of the same frame. A test opens the preview, delivers a frame, waits
 * for the keyer and keeps the live picture, then clicks again and compares it with the preview
 * canvas. The keyer works on one frame at a time and drops those that arrive meanwhile, so a frame
 * that matters must be delivered while it is idle. The remaining tests cover the saved menu choice
 * and the plain background.
 */
#include <QAction>
#include <QLinearGradient>
#include <QPainter>

#include "app/capture/live_key_controller.h"
#include "app/composition/booth_composition.h"
#include "camera_fixture.h"
#include "widgets/colour_picker.h"

namespace {

using namespace capture_fixture;

// Adds to the camera fixture the lookup of the menu action and keyer, and the helpers that wait
// for a keyed frame.
class LiveKeyTest : public CameraTest {
protected:
    QAction* keyAction() { return videoArea()->findChild<QAction*>(QStringLiteral("实时抠像")); }
    const LiveKeyer& keyer() { return controller<LiveKeyController>().keyer(); }
    // Delivers the frame once the keyer is free and waits until its picture is shown.
    void deliverAndWait(const QImage& frame) {
        // Opening the preview already sends a frame to the keyer, and one delivered while that is
        // in work would be dropped. An ASSERT here leaves this helper but not the calling test.
        ASSERT_TRUE(waitUntil([this] { return !keyer().busy(); }));
        camera->deliverFrame(frame);
        ASSERT_TRUE(waitUntil([this] { return !keyer().busy(); }));
        QCoreApplication::processEvents();
    }
    static QImage rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

    // A frame of `size` keyed live, then shot: the first composite is the live picture.
    void expectLiveIsTheShot(QSize size) {
        // Adds the width to failure messages, as one test runs this for three sizes.
        SCOPED_TRACE(size.width());
        // Moves the subject first: the live picture must show the fresh placement that the shot
        // will get, not the moved one.
        moveRight();
        click(previewButton());
        // Shading on the person, so that any difference in shrinking shows.
        QImage frame = greenBackdropPhoto(size.width(), size.height());
        QLinearGradient shade(0, 0, size.width(), size.height());
        shade.setColorAt(0, QColor(230, 20, 20));
        shade.setColorAt(1, QColor(120, 60, 160));
        QPainter(&frame).fillRect(size.width() / 4, size.height() / 4, size.width() / 2,
                                  size.height() / 2, shade);
        deliverAndWait(frame);
        const QImage live = rgb(videoArea()->frame());
        ASSERT_EQ(live.size(), QSize(512, 384));
        EXPECT_EQ(live.pixelColor(3, 3), toQColor(kBlue)) << "the backdrop shows the background";

        click(previewButton()); // the shot of that frame, at a fresh placement
        // A tenth of the frame with the fraction cut off: 1280 x 720 gives 128 x 72, and 512 x 384
        // gives 51 x 38. The tolerance passed below is 1.0 for the key and 2.0 for the matte.
        const QRect placed(180, 180, size.width() / 10, size.height() / 10);
        // The matte's cut-out has soft edges.
        ASSERT_TRUE(personDrawnAt(size, placed, screenPicture ? 1.0 : 2.0));
        // Compares the two pictures pixel by pixel. Two bare backgrounds would also be equal, so
        // the next check makes sure that the person is in them.
        EXPECT_EQ(live, rgb(canvas("画板4_预览").content()));
        EXPECT_NE(live.pixelColor(placed.center()), toQColor(kBlue)) << "the person is there";
    }
};

TEST_F(LiveKeyTest, OffByDefaultTheLivePictureIsTheCamerasOwn) {
    startWith({QStringLiteral("cam")});
    ASSERT_NE(keyAction(), nullptr);
    EXPECT_EQ(keyAction()->text(), QStringLiteral("实时抠像"));
    EXPECT_TRUE(keyAction()->isCheckable());
    EXPECT_FALSE(keyAction()->isChecked());
    EXPECT_EQ(videoArea()->contextMenuPolicy(), Qt::ActionsContextMenu);
    click(previewButton());
    EXPECT_EQ(rgb(videoArea()->frame()), rgb(greenBackdropPhoto(640, 480)));
    // The default is not written to the settings; the entry appears when the action is triggered.
    EXPECT_FALSE(settingsBytes().contains("sskx"));
}

TEST_F(LiveKeyTest, TheKeyedLivePictureIsTheCompositeTheShotOfThatFrameGives) {
    startWith({QStringLiteral("cam")});
    keyAction()->trigger();
    EXPECT_TRUE(settingsBytes().contains("sskx=1"));
    for (const QSize size : {QSize(1280, 720), QSize(640, 480), QSize(512, 384)})
        expectLiveIsTheShot(size);
}

// The same with the subject cut out by the matte, grey edges and all.
TEST_F(LiveKeyTest, CutOutByTheMatteTheLivePictureIsTheCompositeOfTheShotToo) {
    // Set before the window opens, so that the settings it reads hold no kxfs entry and the matte
    // is used.
    screenPicture = false;
    startWith({QStringLiteral("cam")});
    ASSERT_FALSE(settingsBytes().contains("kxfs")) << "the matte, as on a fresh install";
    keyAction()->trigger();
    expectLiveIsTheShot(QSize(640, 480));
}

TEST_F(LiveKeyTest, WithoutAChosenBackgroundThePersonStandsOnThePlainColour) {
    startWith({QStringLiteral("cam")});
    canvas("画板1_背景").setBackgroundPicture(std::vector<std::uint8_t>{});
    const Colour plain = colourFromRgb(250, 240, 10);
    control<ColourPicker>(*window, "颜色选择器_单色")->setColour(plain);
    keyAction()->trigger();
    click(previewButton());
    deliverAndWait(greenBackdropPhoto(1280, 720));
    const QImage live = rgb(videoArea()->frame());
    EXPECT_EQ(live.size(), QSize(512, 384));
    EXPECT_EQ(live.pixelColor(3, 3), toQColor(plain));
    // The 1280 x 720 frame is drawn 128 x 72 from 180, 180, so its middle is at 180 + 64 and 180 +
    // 36, which is 244, 216, inside the red block.
    EXPECT_EQ(live.pixelColor(244, 216), toQColor(kRed)) << "the person where the shot lands";
}

TEST_F(LiveKeyTest, TurningItOffShowsTheCamerasPictureAgainAndTheChoiceIsKept) {
    writeCameraSettings("sskx=1\n");
    startWith({QStringLiteral("cam")});
    EXPECT_TRUE(keyAction()->isChecked());
    click(previewButton());
    deliverAndWait(greenBackdropPhoto(640, 480));
    EXPECT_EQ(videoArea()->frame().size(), QSize(512, 384));

    keyAction()->trigger();
    EXPECT_TRUE(settingsBytes().contains("sskx=0"));
    // With keying off the frame is shown during delivery, so no waiting is needed before the
    // check.
    camera->deliverFrame(greenBackdropPhoto(320, 240));
    EXPECT_EQ(rgb(videoArea()->frame()), rgb(greenBackdropPhoto(320, 240)));

    // The first window is closed before another one opens on the settings it left behind.
    window.reset();
    startWith({QStringLiteral("cam")});
    EXPECT_FALSE(keyAction()->isChecked());
}

TEST_F(LiveKeyTest, FramesArrivingWhileOneIsKeyedAreDropped) {
    writeCameraSettings("sskx=1\n");
    startWith({QStringLiteral("cam")});
    click(previewButton()); // its first frame is being keyed now
    // The frames come back to back without returning to the event loop, so they meet a keyer that
    // is at work.
    for (int i = 0; i < 5; ++i)
        camera->deliverFrame(greenBackdropPhoto(1280, 720));
    const quint64 dropped = keyer().dropped();
    EXPECT_GE(dropped, 4u); // all five, or four when the first frame was done before them
    ASSERT_TRUE(waitUntil([this] { return !keyer().busy(); }));
    // Gives a wrongly queued frame time to start; the unchanged count and the idle keyer then show
    // that none was waiting.
    QTest::qWait(50);
    EXPECT_EQ(videoArea()->frame().size(), QSize(512, 384));
    EXPECT_EQ(keyer().dropped(), dropped);
    EXPECT_FALSE(keyer().busy()) << "nothing was queued behind them";
}

} // namespace
