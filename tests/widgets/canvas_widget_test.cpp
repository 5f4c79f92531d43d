/*
 * Checks a canvas widget from two sides: the content its canvas() holds after drawing calls, and
 * what a grab, the paint events or the mouse signals of the widget report. Drawing goes in through
 * canvas() or through properties set by name, and results are read back as pixels. Tests of
 * painting and of the mouse first wait in showAndWait, while the property test works on a widget
 * that stays hidden. Mouse input runs the other way, from QTest through the widget into signal
 * spies.
 */
#include "widgets/canvas_widget.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "imaging/colour.h"
#include "widget_fixtures.h"

namespace {

// The three channels all differ, so a mix-up of red and blue would fail the pixel checks.
const QColor kBackdrop(20, 90, 160);

TEST(CanvasWidget, HiddenCanvasHoldsItsTrueContentAtItsGeometry) {
    QWidget holder; // never shown while drawing
    // The parent deletes its children, so widgets made with new here need no delete.
    auto* made = new CanvasWidget(&holder);
    made->setObjectName("photoCanvas");
    made->setGeometry(10, 10, 320, 240);
    auto* widget = holder.findChild<CanvasWidget*>("photoCanvas");
    ASSERT_NE(widget, nullptr);

    widget->setBackgroundColour(kBackdrop);
    widget->canvas().setPenWidth(5);
    widget->canvas().drawLine(0, 120, 319, 120);
    // Taken before the widget is first shown, to be compared with the content after the resize
    // event has arrived.
    const ImageBytes image = widget->canvas().image();

    ASSERT_EQ(image.width(), 320);
    ASSERT_EQ(image.height(), 240);
    // A pen 5 wide centred on row 120 covers rows 118 to 122. No pen colour was set, so this also
    // pins black as the default.
    EXPECT_EQ(image.pixel(160, 120), kBlack);
    EXPECT_EQ(image.pixel(5, 5), colourFromQColor(kBackdrop));
    EXPECT_EQ(image.pixel(319, 239), colourFromQColor(kBackdrop));

    // Showing delivers the resize event held back while hidden; the drawing must survive it.
    ASSERT_TRUE(showAndWait(holder));
    EXPECT_TRUE(widget->canvas().image() == image);
}

TEST(CanvasWidget, ShownWidgetShowsExactlyTheCanvasContent) {
    QWidget window;
    window.resize(300, 220);
    auto* widget = new CanvasWidget(&window);
    widget->setGeometry(20, 10, 200, 150);
    ASSERT_TRUE(showAndWait(window));

    widget->canvas().setBackgroundPicture(bitmapBytes(quarters(120, 100)));
    widget->canvas().setPenColour(colourFromRgb(250, 250, 250));
    widget->canvas().setPenWidth(4);
    // At column 40 this diagonal is near row 119, well away from the picture corner checked at
    // (40, 25).
    widget->canvas().drawLine(0, 149, 199, 0);

    const QImage shot = grabbed(*widget);
    ASSERT_EQ(shot.size(), QSize(200, 150));
    // QImage only compares equal in the same format, hence the conversion before the comparison.
    EXPECT_EQ(shot, widget->canvas().content().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(colourAt(shot, 40, 25), kTopLeft); // the picture sits at (40, 25)
}

TEST(CanvasWidget, RepaintsOnlyWhatADrawingChanged) {
    QWidget window;
    window.resize(300, 220);
    auto* widget = new CanvasWidget(&window);
    widget->setGeometry(0, 0, 300, 220);
    ASSERT_TRUE(showAndWait(window));
    PaintLog log(widget);
    // Lets paints left over from showing arrive, then forgets them, so that the log holds only
    // what the line causes.
    QCoreApplication::processEvents();
    log.painted = QRegion();

    widget->canvas().setPenWidth(3);
    widget->canvas().drawLine(10, 10, 30, 12);
    ASSERT_TRUE(QTest::qWaitFor([&log] { return !log.painted.isEmpty(); }));

    const QRect painted = log.painted.boundingRect();
    EXPECT_TRUE(painted.contains(QRect(10, 10, 21, 3))) << painted.x() << "," << painted.y();
    // The line spans 21 x 3 pixels, or about 23 x 5 with its pen. The limit of 800 leaves room for
    // a margin, yet is far below the 66000 pixels of a full repaint.
    EXPECT_LT(painted.width() * painted.height(), 40 * 20);

    log.painted = QRegion();
    widget->canvas().clear();
    ASSERT_TRUE(QTest::qWaitFor([&log] { return !log.painted.isEmpty(); }));
    EXPECT_EQ(log.painted.boundingRect(), widget->rect());
}

TEST(CanvasWidget, PropertiesSetByNameReachTheCanvas) {
    CanvasWidget widget;
    widget.resize(60, 40);

    // The way a form sets them.
    ASSERT_TRUE(widget.setProperty("backgroundColour", QColor(10, 20, 30)));
    // setProperty returns true only for a declared property, so a misspelt or removed name stops
    // the test here.
    ASSERT_TRUE(widget.setProperty("penWidth", 7));
    ASSERT_TRUE(widget.setProperty("penColour", QColor(200, 100, 50)));
    widget.canvas().drawLine(5, 20, 55, 20);

    EXPECT_EQ(widget.property("backgroundColour").value<QColor>(), QColor(10, 20, 30));
    EXPECT_EQ(widget.property("penWidth").toInt(), 7);
    EXPECT_EQ(widget.property("penColour").value<QColor>(), QColor(200, 100, 50));
    EXPECT_EQ(widget.canvas().pointColour(2, 2), colourFromRgb(10, 20, 30));
    // A pen 7 wide on row 20 covers rows 17 to 23, so these three rows are inside it and row 26
    // below is background.
    for (const int y : {18, 20, 22})
        EXPECT_EQ(widget.canvas().pointColour(30, y), colourFromRgb(200, 100, 50)) << y;
    EXPECT_EQ(widget.canvas().pointColour(30, 26), colourFromRgb(10, 20, 30));
}

TEST(CanvasWidget, MouseSignalsCarryButtonsAndCanvasPixel) {
    QWidget window;
    window.resize(300, 220);
    auto* widget = new CanvasWidget(&window);
    widget->setGeometry(30, 20, 200, 150);
    ASSERT_TRUE(showAndWait(window));
    QSignalSpy pressed(widget, &CanvasWidget::mousePressed);
    QSignalSpy moved(widget, &CanvasWidget::mouseMoved);
    QSignalSpy released(widget, &CanvasWidget::mouseReleased);

    QTest::mouseMove(widget, QPoint(70, 80));
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(40, 50));
    QTest::mousePress(widget, Qt::RightButton, {}, QPoint(100, 100));
    QTest::mouseMove(widget, QPoint(110, 105));
    QTest::mouseRelease(widget, Qt::RightButton, {}, QPoint(110, 105));

    // Asserted rather than expected, because the indexing below needs both entries.
    ASSERT_EQ(pressed.count(), 2);
    EXPECT_EQ(pressed[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(pressed[0][1].toPoint(), QPoint(40, 50));
    EXPECT_EQ(pressed[1][0].value<Qt::MouseButton>(), Qt::RightButton);
    ASSERT_EQ(released.count(), 2);
    EXPECT_EQ(released[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(released[1][1].toPoint(), QPoint(110, 105));

    // Moves arrive without a button held too (tracking), and carry the buttons held.
    ASSERT_GE(moved.count(), 2);
    // The widget sits at (30, 20) in its window, so a position given in window coordinates would
    // read (100, 100) here.
    EXPECT_EQ(moved.first()[0].value<Qt::MouseButtons>(), Qt::NoButton);
    EXPECT_EQ(moved.first()[1].toPoint(), QPoint(70, 80));
    EXPECT_EQ(moved.last()[0].value<Qt::MouseButtons>(), Qt::MouseButtons(Qt::RightButton));
    EXPECT_EQ(moved.last()[1].toPoint(), QPoint(110, 105));
}

} // namespace
