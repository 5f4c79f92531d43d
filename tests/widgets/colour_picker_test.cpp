#include "widgets/colour_picker.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "widget_fixtures.h"

namespace {

// The chooser writes here and the test reads it after the click. The parent pointer is only
// compared, never owned.
struct ChooserLog {
    int calls = 0;
    QColor offered;
    QWidget* parent = nullptr;
};

// A chooser that records what it was offered and answers `answer`.
ColourPicker::Chooser answering(std::optional<QColor> answer, ChooserLog& log) {
    // The answer is copied into the lambda but the log is held by reference, so the log must still
    // exist whenever a click can reach the chooser.
    return [answer, &log](const QColor& current, QWidget* parent) {
        ++log.calls;
        log.offered = current;
        log.parent = parent;
        return answer;
    };
}

TEST(ColourPicker, ProgramSetColourShowsItWithoutRaisingAChoice) {
    QWidget window;
    window.resize(120, 60);
    auto* picker = new ColourPicker(&window);
    picker->setGeometry(10, 10, 96, 24);
    QSignalSpy chosen(picker, &ColourPicker::colourChosen);

    picker->setColour(colourFromRgb(250, 10, 20));
    picker->setQColor(QColor(5, 6, 7));
    // The last of three calls through both setters wins, and the spy is already listening to all
    // of them.
    picker->setColour(colourFromRgb(255, 0, 0));
    ASSERT_TRUE(showAndWait(window));

    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(picker->colour(), colourFromRgb(255, 0, 0));
    EXPECT_EQ(picker->property("qColor").value<QColor>(), QColor(255, 0, 0));
    // A swatch of the colour, no text.
    const QImage shot = grabbed(*picker);
    // The centre of the 96 x 24 button and a point nearer its corner, so the swatch has to fill
    // more than the middle.
    EXPECT_EQ(colourAt(shot, 48, 12), QColor(255, 0, 0));
    EXPECT_EQ(colourAt(shot, 10, 8), QColor(255, 0, 0));
    EXPECT_TRUE(picker->text().isEmpty());
}

TEST(ColourPicker, OperatorChoiceRaisesTheChosenColourOnce) {
    QWidget window;
    auto* picker = new ColourPicker(&window);
    picker->setGeometry(0, 0, 52, 20);
    picker->setColour(colourFromRgb(1, 2, 3));
    ChooserLog log;
    picker->setChooser(answering(QColor(10, 20, 30), log));
    QSignalSpy chosen(picker, &ColourPicker::colourChosen);
    ASSERT_TRUE(showAndWait(window));

    QTest::mouseClick(picker, Qt::LeftButton);

    EXPECT_EQ(log.calls, 1);
    // The chooser is offered the colour set before the click, not the one it is about to answer.
    EXPECT_EQ(log.offered, QColor(1, 2, 3));
    EXPECT_EQ(log.parent, picker);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<Colour>(), colourFromRgb(10, 20, 30));
    EXPECT_EQ(picker->colour(), colourFromRgb(10, 20, 30));
    EXPECT_EQ(colourAt(grabbed(*picker), 26, 10), QColor(10, 20, 30));

    // Choosing the colour already shown is still the operator's choice.
    QTest::mouseClick(picker, Qt::LeftButton);
    // The chooser answers (10, 20, 30) again, so the colour stays the same while the signal count
    // still rises from 1 to 2.
    EXPECT_EQ(chosen.count(), 2);
}

TEST(ColourPicker, CancelledChooserChangesNothing) {
    QWidget window;
    auto* picker = new ColourPicker(&window);
    picker->setGeometry(0, 0, 52, 20);
    picker->setColour(colourFromRgb(40, 50, 60));
    ChooserLog log;
    picker->setChooser(answering(std::nullopt, log));
    QSignalSpy chosen(picker, &ColourPicker::colourChosen);
    ASSERT_TRUE(showAndWait(window));

    QTest::mouseClick(picker, Qt::LeftButton);
    picker->setChooser(answering(QColor(), log)); // an invalid colour is a cancel too
    QTest::mouseClick(picker, Qt::LeftButton);

    // Both choosers write to the same log, so two calls prove that each click did ask and that the
    // answer was what got rejected.
    EXPECT_EQ(log.calls, 2);
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(picker->colour(), colourFromRgb(40, 50, 60));
}

TEST(ColourPicker, DisabledPickerAsksNothing) {
    QWidget window;
    auto* picker = new ColourPicker(&window);
    picker->setGeometry(0, 0, 52, 20);
    ChooserLog log;
    picker->setChooser(answering(QColor(1, 1, 1), log));
    // The chooser would answer with a valid colour, so only the disabled state can keep the count
    // at zero.
    picker->setEnabled(false);
    ASSERT_TRUE(showAndWait(window));

    QTest::mouseClick(picker, Qt::LeftButton);
    EXPECT_EQ(log.calls, 0);
}

} // namespace
