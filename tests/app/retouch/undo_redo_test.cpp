/*
 * Checks what the undo and redo buttons do to the masks, the preview and the mask view. A test
 * stores an undo depth, enters retouch mode, paints strokes and copies the masks in between;
 * clicks on the buttons must then lead back to those copies. The depth is written before the mode
 * is entered, and leaving the mode empties the history. Two further cases change the masks without
 * adding a step, with the tolerance bar, and turn undo off with a memory limit.
 */
#include <QFile>
#include <QLineEdit>

#include "app/settings/settings_window.h"
#include "retouch_fixture.h"

namespace {

using namespace retouch_fixture;

class UndoRedoTest : public RetouchTest {
protected:
    // Stroke n: a white line at its own height.
    Masks paint(int n) {
        // The line runs at y = 20 + 15 * n, so different numbers give different masks: 35 for n =
        // 1, 155 for n = 9, 335 for n = 21.
        setShade(255);
        stroke("画板4_预览", {{20, 20 + 15 * n}, {200, 20 + 15 * n}});
        return masks();
    }
};

TEST_F(UndoRedoTest, DepthThreeKeepsThreeStepsBothWays) {
    setDepth("3");
    toggleMode();
    const Masks entry = masks();
    // after[i] holds the masks after stroke i + 1. From after[4], three undos pass after[3] and
    // after[2] and stop at after[1]; after[0] and `entry` are out of reach at depth 3.
    std::vector<Masks> after;
    for (int n = 1; n <= 5; ++n)
        after.push_back(paint(n));
    EXPECT_TRUE(canUndo());
    EXPECT_FALSE(canRedo());
    for (int i = 0; i < 3; ++i)
        click("按钮_撤消");
    EXPECT_FALSE(canUndo());
    EXPECT_TRUE(masks() == after[1]) << "back to the state after stroke 2";
    for (int i = 0; i < 3; ++i)
        click("按钮_恢复");
    EXPECT_FALSE(canRedo());
    EXPECT_TRUE(masks() == after[4]);

    // A new stroke after an undo drops what was undone.
    click("按钮_撤消");
    // The masks stand at after[3] here, so stroke 9 takes the place of stroke 5: undo must return
    // to after[3], and redo must give `fresh`, not after[4].
    const Masks fresh = paint(9);
    EXPECT_FALSE(canRedo());
    click("按钮_撤消");
    EXPECT_TRUE(masks() == after[3]);
    click("按钮_恢复");
    EXPECT_TRUE(masks() == fresh);
    EXPECT_FALSE(masks() == entry);
}

// A fresh install starts with the settings file shipped with the program.
TEST_F(UndoRedoTest, AFreshInstallUndoesThreeStepsAsTheSettingsWindowSays) {
    // QFile::copy does not overwrite, so this also fails if a settings file is already there.
    ASSERT_TRUE(QFile::copy(QStringLiteral(LUMIVEX_STARTING_SETTINGS), settingsPath()));
    toggleMode();
    for (int n = 1; n <= 4; ++n)
        paint(n);
    int undos = 0;
    // Four strokes against a depth of 3 make the count show the depth, not the number of strokes.
    // The bound of 10 ends the loop if the button never goes off.
    while (canUndo() && undos < 10) {
        click("按钮_撤消");
        ++undos;
    }
    EXPECT_EQ(undos, 3);

    SettingsWindow settings(environment, nullptr, &window);
    EXPECT_EQ(settings.findChild<QLineEdit*>(QStringLiteral("编辑框_撤销次数"))->text(),
              QStringLiteral("3"));
    EXPECT_TRUE(settings.findChild<QLabel*>(QStringLiteral("透明标签1"))
                    ->text()
                    .contains(QStringLiteral("默认为3")));
}

TEST_F(UndoRedoTest, UndoOffWithoutASettingAndClampedAboveTwenty) {
    toggleMode();
    paint(1);
    paint(2);
    EXPECT_FALSE(canUndo()) << "no settings file: undo off";
    EXPECT_FALSE(canRedo());
    toggleMode();

    setDepth("999");
    toggleMode();
    // Two strokes more than the ceiling of 20, so the count below shows the clamp.
    for (int n = 0; n < 22; ++n)
        paint(n);
    int undos = 0;
    while (canUndo() && undos < 30) {
        click("按钮_撤消");
        ++undos;
    }
    EXPECT_EQ(undos, 20);
    toggleMode();

    setDepth("-4");
    toggleMode();
    paint(1);
    EXPECT_FALSE(canUndo());
}

TEST_F(UndoRedoTest, LeavingEmptiesTheHistory) {
    setDepth("3");
    toggleMode();
    paint(1);
    paint(2);
    toggleMode();
    EXPECT_FALSE(canUndo());
    toggleMode();
    // Taken after the second entry: the single undo below must end here, as strokes 1 and 2 have
    // no steps left.
    const Masks entry = masks();
    EXPECT_FALSE(canUndo()) << "no undo before the first new stroke";
    paint(3);
    click("按钮_撤消");
    EXPECT_FALSE(canUndo());
    EXPECT_TRUE(canRedo());
    EXPECT_TRUE(masks() == entry);
}

// Undo and redo write only what differs, yet the preview and the mask-view surface come back
// exactly as they were, strokes painted in the normal view included.
TEST_F(UndoRedoTest, UndoAndRedoBringBackThePreviewAndTheMaskViewWhole) {
    setDepth("3");
    toggleMode();
    paint(1);
    const ImageBytes previewBefore = canvas("画板4_预览").image();
    const ImageBytes maskBefore = canvas("画板3_蒙版").image();
    paint(2);
    const ImageBytes previewAfter = canvas("画板4_预览").image();

    click("按钮_撤消");
    EXPECT_TRUE(canvas("画板4_预览").image() == previewBefore);
    EXPECT_TRUE(canvas("画板3_蒙版1").image() == maskBefore);
    click("按钮_恢复");
    EXPECT_TRUE(canvas("画板4_预览").image() == previewAfter);
    EXPECT_TRUE(canvas("画板3_蒙版1").image() == canvas("画板3_蒙版").image());
}

TEST_F(UndoRedoTest, UndoInTheMaskViewLeavesThePreviewUntilTheViewChanges) {
    setDepth("2");
    toggleMode();
    setWidth(20);
    setShade(255);
    stroke("画板4_预览", {{20, 20}, {100, 20}});
    const Colour painted = canvas("画板4_预览").pointColour(50, 20);
    find<QRadioButton>("单选框_蒙版模式")->click();
    click("按钮_撤消");
    EXPECT_EQ(canvas("画板3_蒙版1").pointColour(50, 20), kBlack) << "the mask view shows it";
    EXPECT_EQ(canvas("画板4_预览").pointColour(50, 20), painted);
    find<QRadioButton>("单选框_正常模式")->click();
    EXPECT_EQ(canvas("画板4_预览").pointColour(50, 20), kBlue);
}

TEST_F(UndoRedoTest, AToleranceChangeIsNoStep) {
    setDepth("3");
    toggleMode();
    const Masks first = paint(1);
    const Masks second = paint(2);
    find<QScrollBar>("容差滚动条")->setValue(20);
    const Masks rekeyed = masks();
    // Makes sure the bar did change the masks; otherwise the undo below could not show that the
    // change adds no step.
    ASSERT_FALSE(rekeyed == second);
    click("按钮_撤消");
    EXPECT_TRUE(masks() == first);
    click("按钮_恢复");
    EXPECT_TRUE(masks() == second) << "the masks from before the tolerance change";

    // Strokes after a rebuild are recorded over the rebuilt masks.
    find<QScrollBar>("容差滚动条")->setValue(30);
    const Masks third = paint(3);
    click("按钮_撤消");
    click("按钮_恢复");
    EXPECT_TRUE(masks() == third);
}

TEST_F(UndoRedoTest, RunningOutOfMemoryTurnsUndoOffAndKeepsTheMasks) {
    setDepth("5");
    toggleMode();
    paint(1);
    ASSERT_TRUE(canUndo());
    // Set inside the mode, with one step already recorded, so that stroke 2 is the one that runs
    // into it.
    undo().history().setMemoryLimit(0); // no memory to spare
    const Masks painted = paint(2);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("提示"));
    EXPECT_FALSE(messages.shown[0].question);
    EXPECT_FALSE(canUndo());
    EXPECT_FALSE(canRedo());
    EXPECT_TRUE(masks() == painted);
    paint(3);
    EXPECT_FALSE(canUndo()) << "off for the rest of the mode";
    EXPECT_EQ(messages.shown.size(), 1u);

    toggleMode();
    undo().history().setMemoryLimit(SIZE_MAX); // memory to spare again
    toggleMode();
    paint(4);
    EXPECT_TRUE(canUndo()) << "on again at the next entry";
}

} // namespace
