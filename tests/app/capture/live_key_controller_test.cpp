/*
 * Checks the live-keying controller on a bench, without the camera panel or the main window. A
 * synthetic camera delivers frames, which reach the live area as they are or, with the menu check
 * on, keyed over the background. The keyer may still be busy after a frame is delivered, so the
 * tests wait for it before looking at the picture. The last test reads the key input directly and
 * shows that it follows the current controls.
 */
#include <QAction>
#include <QElapsedTimer>
#include <QTest>

#include "app/capture/live_key_controller.h"
#include "booth_bench.h"
#include "capture/synthetic_video_source.h"
#include "capture_fixtures.h"

namespace {

using namespace capture_fixture;

// The live area with its controller on the bench over a synthetic camera, keyed on green over a
// blue background.
class LiveKeyControllerTest : public BoothBench {
protected:
    // The order matters: the settings and the environment's camera must be set before the
    // controller is built from them. The preview is switched on last, when the controller and the
    // colours it reads are ready.
    void start(const QByteArray& settings = {}) {
        writeSettings("[pzsz]\n" + settings);
        camera = std::make_unique<SyntheticVideoSource>(QStringList{QStringLiteral("cam")});
        environment.camera = camera.get();
        controller = new LiveKeyController(LiveKeyControls{liveArea, background, scratch},
                                           environment, *composition, &window);
        keyPicker->setColour(kGreen);
        scratch->canvas().setBackgroundColour(kGreen);
        QImage blue(512, 384, QImage::Format_RGB32);
        blue.fill(toQColor(kBlue));
        background->canvas().setBackgroundPicture(imageBytesFromQImage(blue));
        camera->selectSource(1);
        camera->setPreview(true);
    }
    void deliverAndWait(const QImage& frame) {
        camera->deliverFrame(frame);
        QElapsedTimer clock;
        clock.start();
        // qWait keeps the event loop running while the keyer works; the limit of five seconds
        // keeps a stuck keyer from hanging the test.
        while (controller->keyer().busy() && clock.elapsed() < 5000)
            QTest::qWait(10);
        QCoreApplication::processEvents();
    }
    // QImage's comparison also looks at the pixel format, so both sides are brought to the same
    // one first.
    static QImage rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<SyntheticVideoSource> camera;
    LiveKeyController* controller = nullptr;
};

TEST_F(LiveKeyControllerTest, TheCheckInTheContextMenuIsSavedAndRead) {
    start();
    QAction* action = controller->keyAction();
    EXPECT_EQ(action->text(), QStringLiteral("实时抠像"));
    EXPECT_TRUE(action->isCheckable());
    EXPECT_FALSE(action->isChecked());
    EXPECT_TRUE(liveArea->actions().contains(action));
    EXPECT_EQ(liveArea->contextMenuPolicy(), Qt::ActionsContextMenu);
    action->trigger();
    EXPECT_TRUE(controller->isKeying());
    EXPECT_TRUE(settingsBytes().contains("sskx=1"));
    action->trigger();
    // Switching off writes a 0 instead of removing the entry.
    EXPECT_TRUE(settingsBytes().contains("sskx=0"));
}

TEST_F(LiveKeyControllerTest, FramesShowAsTheyComeOrKeyedOverTheBackground) {
    start();
    deliverAndWait(greenBackdropPhoto(320, 240));
    EXPECT_EQ(rgb(liveArea->frame()), rgb(greenBackdropPhoto(320, 240)));

    controller->keyAction()->trigger();
    // A keyed picture has the size of the composite, 512 x 384, not that of the 640 x 480 frame.
    deliverAndWait(greenBackdropPhoto(640, 480));
    const QImage live = rgb(liveArea->frame());
    ASSERT_EQ(live.size(), QSize(512, 384));
    EXPECT_EQ(live.pixelColor(3, 3), toQColor(kBlue)) << "the backdrop is keyed out";
}

TEST_F(LiveKeyControllerTest, KeyInputIsWhatTheCompositionReadsNow) {
    start("sskx=1\n");
    EXPECT_TRUE(controller->isKeying());
    toleranceBox->setText(QStringLiteral("33"));
    // Each call reads the controls anew, so the tolerance typed just before is already in it.
    LiveKeyInput input = controller->keyInput();
    EXPECT_EQ(input.keyColour, kGreen);
    EXPECT_EQ(input.tolerance, 33);
    EXPECT_EQ(input.scratchColour, kGreen);
    EXPECT_EQ(input.background.pixel(10, 10), kBlue);
    EXPECT_FALSE(input.matte.has_value()) << "cut out by the key";

    // Without a chosen picture the person stands on the plain colour.
    background->canvas().setBackgroundPicture(std::vector<std::uint8_t>{});
    plainPicker->setColour(colourFromRgb(250, 240, 10));
    // The earlier input keeps its old values; a change to the controls shows up in a newly fetched
    // one.
    input = controller->keyInput();
    EXPECT_EQ(input.background.width(), 512);
    EXPECT_EQ(input.background.pixel(10, 10), colourFromRgb(250, 240, 10));

    state.refinedMatte = true;
    input = controller->keyInput();
    ASSERT_TRUE(input.matte.has_value());
    // The matte carries the tolerance too, and it must be the same 33 that the box holds.
    EXPECT_EQ(input.matte->tolerance, 33);
}

} // namespace
