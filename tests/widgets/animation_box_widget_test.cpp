/*
 * Checks that an animation box widget draws its objects without a backdrop, repaints after changes
 * and reports the mouse. Each test builds its own Stage and waits until the window is exposed,
 * then changes the box or sends mouse events and looks at grabbed pixels, logged paint regions or
 * signal spies.
 */
#include "widgets/animation_box_widget.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "widget_fixtures.h"

namespace {

const QColor kBehind(250, 220, 40);
const QColor kRed(255, 0, 0);

// A window of a plain colour holding an animation box widget named "stage" at (20, 20).
struct Stage {
    Stage() {
        window.resize(200, 150);
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, kBehind);
        window.setPalette(palette);
        auto* made = new AnimationBoxWidget(&window);
        made->setObjectName("stage");
        made->setGeometry(20, 20, 120, 90);
        widget = window.findChild<AnimationBoxWidget*>("stage");
    }

    QWidget window;
    // Owned by the window as its Qt parent, so it is never deleted here.
    AnimationBoxWidget* widget = nullptr;
};

TEST(AnimationBoxWidget, ObjectsShowOverWhatLiesBehindTheWidget) {
    Stage stage;
    ASSERT_TRUE(showAndWait(stage.window));
    AnimationBox& box = stage.widget->box();
    EXPECT_EQ(box.width(), 120);
    EXPECT_EQ(box.height(), 90);

    const int id = box.createObject(10, 10);
    ASSERT_TRUE(box.setObjectPicture(id, bitmapBytes(solid(30, 20, kRed))));
    QImage shot = grabbed(stage.window);
    // Window coordinates: the widget's offset of 20 plus 15 inside the box, within the 30 x 20
    // picture placed at (10, 10).
    EXPECT_EQ(colourAt(shot, 20 + 15, 20 + 15), kRed);
    EXPECT_EQ(colourAt(shot, 20 + 80, 20 + 60), kBehind); // no backdrop painted

    box.deleteObject(id);
    shot = grabbed(stage.window);
    EXPECT_EQ(colourAt(shot, 20 + 15, 20 + 15), kBehind);
}

TEST(AnimationBoxWidget, ChangesAreRepainted) {
    Stage stage;
    ASSERT_TRUE(showAndWait(stage.window));
    // Handles paints still pending from showing the window before the log starts, so they aren't
    // taken for the change's own.
    QCoreApplication::processEvents();
    PaintLog log(stage.widget);

    const int id = stage.widget->box().createObject(0, 0);
    stage.widget->box().setObjectPicture(id, bitmapBytes(solid(10, 10, kRed)));

    // Paint events come through the event loop, hence the wait; the point is in widget
    // coordinates, inside the 10 x 10 picture.
    EXPECT_TRUE(QTest::qWaitFor([&log] { return log.painted.contains(QPoint(5, 5)); }));
}

TEST(AnimationBoxWidget, MouseSignalsCarryButtonAndPosition) {
    Stage stage;
    ASSERT_TRUE(showAndWait(stage.window));
    QSignalSpy pressed(stage.widget, &AnimationBoxWidget::mousePressed);
    QSignalSpy moved(stage.widget, &AnimationBoxWidget::mouseMoved);
    QSignalSpy released(stage.widget, &AnimationBoxWidget::mouseReleased);

    QTest::mouseMove(stage.widget, QPoint(30, 40));
    QTest::mouseClick(stage.widget, Qt::LeftButton, {}, QPoint(12, 34));

    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(pressed[0][1].toPoint(), QPoint(12, 34));
    ASSERT_EQ(released.count(), 1);
    EXPECT_EQ(released[0][1].toPoint(), QPoint(12, 34));
    // The click may add moves of its own, so only the first is checked.
    ASSERT_GE(moved.count(), 1);
    EXPECT_EQ(moved[0][1].toPoint(), QPoint(30, 40));
}

} // namespace
