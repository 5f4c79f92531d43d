/*
 * Opens the modal preview from the bench's 预览 button, acts on it while it is open and checks what
 * remains after it closes. The callback given to preview() works on the open window, and the
 * checks after the call see the state it left behind. A left click on the picture closes the
 * window and stores the shown bytes in state.lastPreviewPicture; closing without that click leaves
 * the stored bytes as they were. The overlay on the main window is emptied for as long as the
 * preview is open.
 */
#include <functional>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/composition/booth_composition.h"
#include "app/composition/preview_window.h"
#include "composition_bench.h"
#include "imaging/bitmap_conversion.h"
#include "test_pictures.h"
#include "widgets/animation_box_widget.h"
#include "widgets/canvas_widget.h"
#include "widgets/colour_picker.h"
#include "widgets/picture_box.h"

namespace {

using namespace composition_bench;

using PreviewTest = composition_bench::FinishedPictureBench;

TEST_F(PreviewTest, ShowsTheFinishedPictureUntilClickedAndKeepsIt) {
    // Filled inside the callback and compared after it, because the preview is closed by then.
    std::vector<std::uint8_t> shown;
    preview([&](PreviewWindow& open) {
        EXPECT_EQ(open.windowTitle(), QStringLiteral("预览"));
        EXPECT_EQ(open.size(), QSize(1024, 768));
        EXPECT_EQ(open.pos(), QPoint(50, 50));
        EXPECT_TRUE(open.isModal());
        EXPECT_FALSE(find<QPushButton>("按钮_预览")->isEnabled());
        auto* picture = named<PictureBox>(open, "图片框_预览");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->geometry(), QRect(0, 0, 1024, 768));
        for (const char* name :
             {"画板7_背景", "画板8_前景", "画板9_蒙版", "画板10_预览", "画板11_合成"})
            EXPECT_NE(named<CanvasWidget>(open, name), nullptr) << name;
        EXPECT_FALSE(named<PictureBox>(open, "图片框_输出")->isVisible());
        const ImageBytes bytes(picture->picture());
        // (580, 510) lies on the person. (370, 370) lies on the photo's backdrop, so blue there
        // shows that the backdrop was keyed out.
        EXPECT_EQ(bytes.pixel(580, 510), kRed);
        EXPECT_EQ(bytes.pixel(370, 370), kBlue);
        shown = picture->picture();
        QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(10, 10));
        EXPECT_TRUE(open.isVisible()) << "only the left button closes it";
        QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_FALSE(open.isVisible());
    });
    EXPECT_EQ(state.lastPreviewPicture, shown);
    EXPECT_TRUE(find<QPushButton>("按钮_预览")->isEnabled());
}

// A double click on 预览: the first click opens the preview, the second lands on its picture.
TEST_F(PreviewTest, TheSecondClickOfADoubleClickLeavesThePreviewOpen) {
    // Builds the events by hand so that the test sets their timestamps instead of depending on
    // real time. sendEvent delivers at once, so the effect can be read on the next line. A release
    // reports no held button, as a real one does.
    const auto send = [](QWidget* widget, QEvent::Type type, quint64 time) {
        const QPointF at(10, 10);
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        event.setTimestamp(time);
        QApplication::sendEvent(widget, &event);
    };
    bool openAfterDoubleClick = false;
    bool closedByALaterClick = false;
    // Queued before the button is pressed, because the release that opens the modal window does
    // not return until it closes; the timer fires inside that window's event loop.
    QTimer::singleShot(0, [&] {
        auto* open = qobject_cast<PreviewWindow*>(QApplication::activeModalWidget());
        // On failure this leaves just the lambda; both flags stay false, so the checks at the end
        // fail too.
        ASSERT_NE(open, nullptr);
        auto* picture = named<PictureBox>(*open, "图片框_预览");
        // The second click as a plain press and as Qt's double-click press, 100 ms on.
        send(picture, QEvent::MouseButtonPress, 1100);
        send(picture, QEvent::MouseButtonRelease, 1110);
        // Both forms of the second press come soon after the opening click at 1000: the plain one
        // at 1100, this one at 1200.
        send(picture, QEvent::MouseButtonDblClick, 1200);
        send(picture, QEvent::MouseButtonRelease, 1210);
        openAfterDoubleClick = open->isVisible();
        // Nearly four seconds after the last release at 1210, so this counts as a click of its own
        // and closes the preview.
        send(picture, QEvent::MouseButtonPress, 5000);
        send(picture, QEvent::MouseButtonRelease, 5010);
        closedByALaterClick = !open->isVisible();
        // Ends the modal loop if the click did not, so that a failure cannot hang the test.
        if (open->isVisible())
            open->reject();
    });
    auto* button = find<QPushButton>("按钮_预览");
    send(button, QEvent::MouseButtonPress, 1000);
    send(button, QEvent::MouseButtonRelease, 1010);
    EXPECT_TRUE(openAfterDoubleClick);
    EXPECT_TRUE(closedByALaterClick);
    EXPECT_FALSE(state.lastPreviewPicture.empty()) << "kept by the later click";
}

TEST_F(PreviewTest, ClosedAnotherWayItKeepsNoCopy) {
    // A marker that no real picture could equal, so any copy made on closing would show.
    state.lastPreviewPicture = {1, 2, 3};
    preview([](PreviewWindow&) {});
    EXPECT_EQ(state.lastPreviewPicture, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(PreviewTest, TheOverlayComesBackAfterThePreview) {
    QImage foreground(1024, 768, QImage::Format_ARGB32_Premultiplied);
    foreground.fill(Qt::transparent);
    // The temporary painter is destroyed at the end of this statement, so painting is over before
    // the image is handed to the state.
    QPainter(&foreground).fillRect(0, 0, 1024, 100, QColor(255, 255, 0));
    state.overlayPicture = foreground;
    // Setting the text, without a click, marks the foreground as lying over the subject; the
    // rebuild below then fills the overlay.
    find<QPushButton>("按钮_下层")->setText(QStringLiteral("下层"));
    AnimationBox& overlay = find<AnimationBoxWidget>("动画框2")->box();
    composition->rebuildComposite();
    // Without two objects here, the zero seen during the preview would prove nothing.
    ASSERT_EQ(overlay.objectCount(), 2);

    preview([&](PreviewWindow& open) {
        EXPECT_EQ(overlay.objectCount(), 0) << "the preview takes the overlay down";
        // Row 50 is inside the 100-row yellow band, so the preview has drawn the foreground into
        // the picture itself.
        EXPECT_EQ(ImageBytes(open.picture()).pixel(10, 50), colourFromRgb(255, 255, 0));
    });
    EXPECT_EQ(overlay.objectCount(), 2);
}

} // namespace
