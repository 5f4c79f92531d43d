/*
 * Checks what switching the retouch mode does to the controls, the masks, the views and the
 * finished picture. A typical test enters the mode with toggleMode(), paints with stroke() and
 * compares pixels or whole-mask snapshots; leaving asks a question, which `messages.answer`
 * replies to. Mask points come in pairs, since a stroke at (x, y) on the preview lands at (2x, 2y)
 * on the output mask. Grey 255 paints white, which lets the subject through, and 0 paints black,
 * which hides it.
 */
#include "app/composition/preview_controller.h"
#include "retouch_fixture.h"

namespace {

using namespace retouch_fixture;

// Placement, capture and load buttons, usable only outside the mode; the list below is its
// opposite.
const char* const kLocked[] = {"按钮_上移", "按钮_下移",     "按钮_左移", "按钮_右移", "按钮_放大",
                               "按钮_缩小", "按钮_视频预览", "按钮_连拍", "按钮_加载"};
const char* const kTools[] = {"按钮_颜色切换",   "滑块条_画笔粗细", "滑块条_画笔透明",
                              "单选框_正常模式", "单选框_蒙版模式", "单选框_单色模式"};

class RetouchModeTest : public RetouchTest {
protected:
    // Takes the expected mode and checks both groups and the blocking label together, so a
    // half-finished switch fails whichever part was left behind.
    void expectControls(bool retouching) {
        for (const char* name : kLocked)
            EXPECT_EQ(find(name)->isEnabled(), !retouching) << name;
        for (const char* name : kTools)
            EXPECT_EQ(find(name)->isEnabled(), retouching) << name;
        EXPECT_EQ(find("透明标签_禁止")->isVisible(), retouching);
    }
};

TEST_F(RetouchModeTest, EnteringLocksThePlacementAndLeavingAsksFirst) {
    const Masks keyed = masks();
    expectControls(false);
    toggleMode();
    EXPECT_TRUE(retouching());
    expectControls(true);
    EXPECT_TRUE(messages.shown.empty()) << "entering asks nothing";
    EXPECT_FALSE(canUndo());
    EXPECT_FALSE(canRedo());
    // Taken after entering and before the first stroke. Entering leaves the working mask as it was
    // and keys the output mask at its own size, so this pair is what leaving has to restore.
    const Masks entry = masks();
    EXPECT_EQ(entry.working, keyed.working);
    EXPECT_NE(canvas("画板9_蒙版").pointColour(560, 510), kBlack) << "the subject keyed at 1024";

    setShade(255);
    // On the output mask this runs from (20, 20) to (200, 20), which is why (100, 20) is looked at
    // below.
    stroke("画板4_预览", {{10, 10}, {100, 10}});
    // The substitute now answers the question with Cancel.
    messages.answer = false;
    toggleMode();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].question);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("是否要关闭手动修补模式，关闭后所有更改的内容将恢复初始值！"));
    EXPECT_TRUE(retouching()) << "Cancel keeps the mode and the strokes";
    EXPECT_EQ(canvas("画板9_蒙版").pointColour(100, 20), colourFromRgb(255, 255, 255));

    // Leaves from the mask view on purpose, so that the return to the normal view and the visible
    // preview is tested too.
    find<QRadioButton>("单选框_蒙版模式")->click();
    messages.answer = true;
    toggleMode();
    EXPECT_FALSE(retouching());
    EXPECT_EQ(button("按钮_手动修补")->text(), QStringLiteral("手动修补关"));
    expectControls(false);
    EXPECT_TRUE(find<QRadioButton>("单选框_正常模式")->isChecked());
    EXPECT_TRUE(find("画板4_预览")->isVisible());
    EXPECT_TRUE(masks() == entry) << "both masks keyed afresh, strokes gone";
}

TEST_F(RetouchModeTest, TheBlockingLabelAnswersClicksOnTheKeyColourPanel) {
    toggleMode();
    QWidget* blocker = find("透明标签_禁止");
    ASSERT_TRUE(blocker->isVisible());
    // Laid over the pick canvas as in the form (where the layout test checks it), the label
    // takes the clicks meant for the canvas.
    QWidget* pick = find("画板6_取色");
    // The bench does not lay the label over the canvas by itself. It is made 20 pixels larger on
    // each side and raised, as overlapping siblings are hit in stacking order.
    blocker->setGeometry(pick->geometry().adjusted(-20, -20, 20, 20));
    blocker->raise();
    const QPoint centre = pick->mapTo(&window, pick->rect().center());
    // This is the check that the label covers the canvas. The click below is sent to the label
    // directly, so it would arrive even if something else lay on top.
    EXPECT_EQ(window.childAt(centre), blocker);
    const Colour key = state.keyColour;
    QTest::mouseClick(blocker, Qt::LeftButton, {}, blocker->rect().center());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("当前为手动修补模式此功能暂不能用！"));
    EXPECT_FALSE(messages.shown[0].question);
    EXPECT_EQ(state.keyColour, key);

    toggleMode();
    EXPECT_FALSE(blocker->isVisible());
    // childAt() passes over hidden widgets, so hiding the label is enough to give the canvas its
    // clicks back.
    EXPECT_NE(window.childAt(centre), blocker) << "the panel works again";
}

TEST_F(RetouchModeTest, StrokesPaintBothMasksInEveryView) {
    toggleMode();
    setShade(255);
    setWidth(4);
    // Normal view: the preview takes the stroke.
    stroke("画板4_预览", {{10, 20}, {30, 40}});
    const Colour white = colourFromRgb(255, 255, 255);
    // (20, 30) is the middle of the stroke from (10, 20) to (30, 40), and doubled it is (40, 60).
    EXPECT_EQ(canvas("画板3_蒙版").pointColour(20, 30), white);
    EXPECT_EQ(canvas("画板9_蒙版").pointColour(40, 60), white);
    // The doubled stroke starts at (20, 40) with a pen 8 wide, so it stays clear of (20, 30);
    // white here would mean the coordinates were not scaled.
    EXPECT_EQ(canvas("画板9_蒙版").pointColour(20, 30), kBlack) << "doubled, not copied";
    EXPECT_EQ(canvas("画板4_预览").pointColour(20, 30), kKey)
        << "recomposed: the subject layer shows through the painted mask";

    // Mask view: the mask surface takes it and shows the new mask.
    find<QRadioButton>("单选框_蒙版模式")->click();
    EXPECT_FALSE(find("画板4_预览")->isVisible());
    // Black this time, on the person in the middle, so the stroke takes away where the first one
    // added. Its midpoint (256, 200) is (512, 400) on the output mask.
    setShade(0);
    stroke("画板3_蒙版1", {{256, 150}, {256, 250}});
    EXPECT_EQ(canvas("画板3_蒙版").pointColour(256, 200), kBlack);
    EXPECT_EQ(canvas("画板9_蒙版").pointColour(512, 400), kBlack);
    EXPECT_EQ(canvas("画板3_蒙版1").pointColour(256, 200), kBlack) << "not the blue feedback";
    EXPECT_TRUE(canvas("画板3_蒙版1").image() == canvas("画板3_蒙版").image());

    // Single-colour view: the subject over the plain colour, painted through the preview.
    find<QRadioButton>("单选框_单色模式")->click();
    // The gallery background is taken off the canvas in this view, so (5, 5) shows the plain
    // colour.
    EXPECT_TRUE(canvas("画板1_背景").backgroundPicture().empty());
    EXPECT_EQ(canvas("画板4_预览").pointColour(5, 5), colourFromRgb(255, 0, 255));
    setShade(255);
    stroke("画板4_预览", {{5, 300}, {60, 300}});
    EXPECT_EQ(canvas("画板3_蒙版").pointColour(30, 300), white);
    EXPECT_EQ(canvas("画板9_蒙版").pointColour(60, 600), white);

    // Outside the mode the surfaces take no strokes.
    messages.answer = true;
    toggleMode();
    const Masks before = masks();
    stroke("画板4_预览", {{100, 100}, {200, 200}});
    EXPECT_TRUE(masks() == before);
}

TEST_F(RetouchModeTest, PenSlidersAndThePaintEraseSwitch) {
    toggleMode();
    setWidth(50);
    EXPECT_EQ(canvas("画板3_蒙版").penWidth(), 50);
    EXPECT_EQ(canvas("画板4_预览").penWidth(), 50);
    // Twice the slider's value, so that a stroke covers the same part of the picture at double
    // size.
    EXPECT_EQ(canvas("画板9_蒙版").penWidth(), 100);
    EXPECT_EQ(find<QLabel>("透明标签_画笔大小")->text(), QStringLiteral("画笔粗细度：50"));
    QSlider* width = find<QSlider>("滑块条_画笔粗细");
    // A right click puts the slider back to its default of 10 wherever on the bar it lands; the
    // centre is far from that value.
    QTest::mouseClick(width, Qt::RightButton, {}, width->rect().center());
    EXPECT_EQ(width->value(), 10);
    EXPECT_EQ(find<QLabel>("透明标签_画笔大小")->text(), QStringLiteral("画笔粗细度：10"));
    EXPECT_EQ(canvas("画板9_蒙版").penWidth(), 20);

    setShade(128);
    EXPECT_EQ(canvas("画板3_蒙版").penColour(), colourFromRgb(128, 128, 128));
    EXPECT_EQ(canvas("画板9_蒙版").penColour(), colourFromRgb(128, 128, 128));
    EXPECT_EQ(find<QLabel>("透明标签_画笔透明")->text(), QStringLiteral("画笔透明度：128"));
    QSlider* shade = find<QSlider>("滑块条_画笔透明");
    QTest::mouseClick(shade, Qt::RightButton, {}, shade->rect().center());
    EXPECT_EQ(shade->value(), 0);
    EXPECT_EQ(canvas("画板3_蒙版").penColour(), kBlack);

    QPushButton* paintErase = button("按钮_颜色切换");
    paintErase->click();
    EXPECT_EQ(paintErase->text(), QStringLiteral("去色"));
    // The switch sets the pen to fixed greys, 80 for 去色 and 200 for 画色. The slider's label stays
    // at 0, as checked at the end, so pen and slider may differ after it.
    EXPECT_EQ(canvas("画板9_蒙版").penColour(), colourFromRgb(80, 80, 80));
    paintErase->click();
    EXPECT_EQ(paintErase->text(), QStringLiteral("画色"));
    EXPECT_EQ(canvas("画板3_蒙版").penColour(), colourFromRgb(200, 200, 200));
    EXPECT_EQ(find<QLabel>("透明标签_画笔透明")->text(), QStringLiteral("画笔透明度：0"));
}

TEST_F(RetouchModeTest, TheSingleColourViewKeepsTheGalleryBackground) {
    const std::vector<std::uint8_t> gallery = canvas("画板1_背景").backgroundPicture();
    toggleMode();
    find<QRadioButton>("单选框_单色模式")->click();
    // The second click comes when the canvas background is already empty. If the view stored the
    // background again, it would keep the empty one and lose the gallery picture.
    find<QRadioButton>("单选框_单色模式")->click();
    // Answers with cyan in place of a colour dialog, which would block the test.
    plainPicker->setChooser(
        [](const QColor&, QWidget*) { return std::optional<QColor>(QColor(0, 255, 255)); });
    click("颜色选择器_单色");
    EXPECT_EQ(canvas("画板4_预览").pointColour(5, 5), colourFromRgb(0, 255, 255));
    find<QRadioButton>("单选框_正常模式")->click();
    EXPECT_EQ(canvas("画板1_背景").backgroundPicture(), gallery);
    EXPECT_EQ(canvas("画板4_预览").pointColour(5, 5), kBlue);
    EXPECT_EQ(state.backgroundPicture, gallery) << "the full-size picture's source";
}

TEST_F(RetouchModeTest, TheForegroundMakesWayForTheBrushWhileRetouching) {
    QWidget* overlay = find("动画框2");
    QWidget* frame = find("图片框6");
    button("按钮_下层")->setText(QStringLiteral("下层"));
    overlay->show();
    sendMouse(overlay, QEvent::MouseMove, {50, 50});
    EXPECT_TRUE(overlay->isVisible()) << "outside the mode nothing changes";

    toggleMode();
    sendMouse(overlay, QEvent::MouseMove, {50, 50});
    EXPECT_FALSE(overlay->isVisible());
    // (5, 5) lies on the frame's margin, outside the picture, which is where the foreground
    // returns.
    sendMouse(frame, QEvent::MouseMove, {5, 5});
    EXPECT_TRUE(overlay->isVisible()) << "back on the margin in the normal view";

    find<QRadioButton>("单选框_蒙版模式")->click();
    EXPECT_FALSE(overlay->isVisible());
    sendMouse(frame, QEvent::MouseMove, {5, 5});
    EXPECT_FALSE(overlay->isVisible()) << "not in the mask view";
}

TEST_F(RetouchModeTest, TheFinishedPictureIsCutOutThroughTheRetouchedMask) {
    PreviewController& preview = *previewController;
    const Colour keyed = preview.finishedPicture().pixel(100, 20);
    // A control point far from the stroke, which must keep its colour, so the change at (100, 20)
    // comes from the painted mask and not from a picture that changed all over.
    const Colour away = preview.finishedPicture().pixel(100, 300);
    toggleMode();
    setShade(255);
    stroke("画板4_预览", {{10, 10}, {100, 10}});
    EXPECT_NE(preview.finishedPicture().pixel(100, 20), keyed) << "the painted output mask";
    EXPECT_EQ(preview.finishedPicture().pixel(100, 300), away);
    toggleMode();
    // Leaving keys the output mask again, so the picture returns to its first state.
    EXPECT_EQ(preview.finishedPicture().pixel(100, 20), keyed) << "strokes gone after leaving";
}

} // namespace
