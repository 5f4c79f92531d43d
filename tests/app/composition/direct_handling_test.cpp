#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include "app/capture/subject_controller.h"
#include "app/composition/direct_handling.h"
#include "app/composition/placement_controller.h"
#include "booth_bench.h"
#include "capture/capture_fixtures.h"
#include "imaging/placement.h"
#include "widgets/canvas_widget.h"

namespace {

using namespace capture_fixture;

// The working view's handling on the bench, beside the load button and the placement panel; keyed
// on green, a subject loaded and framed automatically (as a fresh install does).
class DirectHandlingTest : public BoothBench {
protected:
    void SetUp() override {
        state.autoFraming = true;
        state.keyColour = kGreen;
        keyPicker->setColour(kGreen);
        auto* subjects =
            new SubjectController(SubjectControls{&window, addButton("按钮_加载", "加载")},
                                  environment, state, *composition, &window);
        new DirectHandling(
            DirectHandlingControls{preview, overlay}, *modes, state, *composition,
            [subjects] { subjects->frameSubject(); }, &window);
        new PlacementController(addPlacementControls(), *modes, state, *composition, &window);
        showBench();
        fileDialogs.chosen = runFile(QStringLiteral("person.bmp"));
        writeFile(fileDialogs.chosen, bitmapBytes(offCentrePerson()));
        QTest::mouseClick(find<QPushButton>("按钮_加载"), Qt::LeftButton);
        ASSERT_TRUE(messages.shown.empty());
        ASSERT_TRUE(state.figure);
        framed = placement();
    }
    QWidget* view() { return preview; }
    SubjectState::Placement placement() { return state.subject.placement(); }
    void wheel(QPoint at, int angle) {
        QWheelEvent event(QPointF(at), view()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, angle),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view(), &event);
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(view(), &event);
    }
    Colour shown(int x, int y) { return preview->canvas().pointColour(x, y); }

    SubjectState::Placement framed;
};

TEST_F(DirectHandlingTest, ADragMovesThePersonWithThePointer) {
    sendMouse(view(), QEvent::MouseButtonPress, {256, 200}, Qt::LeftButton);
    sendMouse(view(), QEvent::MouseMove, {236, 230}, Qt::LeftButton);
    sendMouse(view(), QEvent::MouseMove, {206, 240}, Qt::LeftButton);
    sendMouse(view(), QEvent::MouseButtonRelease, {206, 240}, Qt::LeftButton);
    EXPECT_EQ(placement().offsetX, framed.offsetX - 50);
    EXPECT_EQ(placement().offsetY, framed.offsetY + 40);
    EXPECT_EQ(placement().widthDelta, framed.widthDelta);
    // Recomposed: the person now stands under the pointer's new place.
    const QColor person = toQColor(shown(206, 240));
    EXPECT_GT(person.red(), 200);
    EXPECT_LT(person.green(), 60);
}

// The point under the pointer stays put; the keys nudge by a pixel, with Shift by the move step.
TEST_F(DirectHandlingTest, TheWheelZoomsAboutThePointerAndTheKeysNudge) {
    const QRectF before = drawnRect(state.subject);
    wheel({300, 100}, 120);
    const QRectF after = drawnRect(state.subject);
    EXPECT_NEAR(after.width() / before.width(), DirectHandling::kWheelFactor, 0.01);
    EXPECT_NEAR((300 - after.left()) / after.width(), (300 - before.left()) / before.width(), 0.01);

    const SubjectState::Placement zoomed = placement();
    key(Qt::Key_Left);
    key(Qt::Key_Down, Qt::ShiftModifier); // the move step: 10 at the start
    EXPECT_EQ(placement().offsetX, zoomed.offsetX - 1);
    EXPECT_EQ(placement().offsetY, zoomed.offsetY + 10);
}

TEST_F(DirectHandlingTest, ADoubleClickFramesThePersonAgain) {
    key(Qt::Key_Right);
    wheel({100, 100}, -240);
    ASSERT_NE(placement().offsetX, framed.offsetX);
    sendMouse(view(), QEvent::MouseButtonDblClick, {256, 200}, Qt::LeftButton);
    EXPECT_EQ(placement().offsetX, framed.offsetX);
    EXPECT_EQ(placement().offsetY, framed.offsetY);
    EXPECT_EQ(placement().widthDelta, framed.widthDelta);
}

// While retouching the view belongs to the brush: nothing moves.
TEST_F(DirectHandlingTest, RetouchModeLeavesThePlacementToTheBrush) {
    modes->setRetouching(true);
    sendMouse(view(), QEvent::MouseButtonPress, {256, 200}, Qt::LeftButton);
    sendMouse(view(), QEvent::MouseMove, {200, 200}, Qt::LeftButton);
    sendMouse(view(), QEvent::MouseButtonRelease, {200, 200}, Qt::LeftButton);
    wheel({256, 200}, 120);
    key(Qt::Key_Left);
    EXPECT_EQ(placement().offsetX, framed.offsetX);
    EXPECT_EQ(placement().widthDelta, framed.widthDelta);
}

// 缩小 shrinks toward the person, not the photo's centre, and 放大 never pushes them out of
// view, however often it is pressed.
TEST_F(DirectHandlingTest, TheZoomButtonsKeepThePersonInView) {
    const QRectF person = *state.figure;
    const QRectF frame(0, 0, 512, 384);
    const QPointF before = placedPart(state.subject, person).intersected(frame).center();
    find<QPushButton>("按钮_缩小")->click();
    EXPECT_NEAR(placedPart(state.subject, person).intersected(frame).center().x(), before.x(), 2);
    for (int i = 0; i < 40; ++i)
        find<QPushButton>("按钮_放大")->click();
    const QRectF seen = placedPart(state.subject, person).intersected(frame);
    EXPECT_GE(seen.width(), 20);
    EXPECT_GE(seen.height(), 20);
}

} // namespace
