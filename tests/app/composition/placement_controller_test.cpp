#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "app/composition/placement_controller.h"
#include "booth_bench.h"
#include "imaging/bitmap_conversion.h"
#include "test_pictures.h"
#include "widgets/animation_box_widget.h"
#include "widgets/canvas_widget.h"
#include "widgets/colour_picker.h"

namespace {

const Colour kKey = colourFromRgb(20, 176, 42);
const Colour kNearKey = colourFromRgb(65, 176, 42); // 45 from the key in red
const Colour kRed = colourFromRgb(230, 20, 20);
const Colour kBlue = colourFromRgb(10, 30, 200);

// A 2000 x 1500 photo: backdrop near the key colour, a red block (the person) in the middle.
PictureHandle photo() {
    return loadPicture(bitmapBytes(personOnBackdrop(toQColor(kNearKey), toQColor(kRed))));
}

// A blue background, the key colour picked and a fresh subject placed (set directly, as loading
// a subject would), with the placement panel's buttons and the controller on them.
class PlacementTest : public BoothBench {
protected:
    void SetUp() override {
        QImage blue(512, 384, QImage::Format_RGB32);
        blue.fill(toQColor(kBlue));
        canvas("画板1_背景").setBackgroundPicture(imageBytesFromQImage(blue));
        // The key colour as a committed pick leaves it: in the picker and the two scratch layers.
        keyPicker->setColour(kKey);
        canvas("画板5_合成").setBackgroundColour(kKey);
        canvas("画板11_合成").setBackgroundColour(kKey);
        state.subject.subjectPicture = photo();
        state.subject.subjectWidth = 2000;
        state.subject.subjectHeight = 1500;
        new PlacementController(addPlacementControls(), *modes, state, *composition, &window);
        showBench();
        composition->rebuildComposite();
    }

    Colour preview(int x, int y) { return canvas("画板4_预览").pointColour(x, y); }
    void click(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    void rightClick(const char* bar) {
        QScrollBar* b = find<QScrollBar>(bar);
        QTest::mouseClick(b, Qt::RightButton, {}, b->rect().center());
    }
    void type(const char* box, const QString& text) {
        QLineEdit* edit = find<QLineEdit>(box);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    QRect placed() { return state.subject.workingRect(); }
};

TEST_F(PlacementTest, EnlargeGrowsTheSubjectAboutItsCentreAndRecomposes) {
    EXPECT_EQ(placed(), QRect(180, 180, 200, 150));
    EXPECT_EQ(preview(175, 175), kBlue);
    click("按钮_放大");
    EXPECT_EQ(placed(), QRect(170, 172, 220, 165));
    // The red block moved with it: 170 + 220 * 0.35 = 247 is its new left edge.
    EXPECT_EQ(preview(248, 240), kRed);
    click("按钮_缩小");
    EXPECT_EQ(placed(), QRect(180, 180, 200, 150));
}

TEST_F(PlacementTest, MoveButtonsUseTheStepInTheMoveBox) {
    const struct {
        const char* button;
        QPoint offset;
    } moves[] = {{"按钮_左移", {-10, 0}},
                 {"按钮_右移", {0, 0}},
                 {"按钮_上移", {0, -10}},
                 {"按钮_下移", {0, 0}}};
    for (const auto& m : moves) {
        click(m.button);
        EXPECT_EQ(QPoint(state.subject.offsetX, state.subject.offsetY), m.offset) << m.button;
    }
    type("编辑框_移动调节", "-25");
    click("按钮_右移");
    EXPECT_EQ(state.subject.offsetX, -25);
    EXPECT_EQ(preview(250 - 25 + 1, 240), kRed);
}

TEST_F(PlacementTest, ZoomStepThatIsNotPositiveIsIgnored) {
    for (const QString& step : {QStringLiteral("0"), QStringLiteral("abc"), QStringLiteral("-2")}) {
        type("编辑框_缩放调节", step);
        click("按钮_放大");
        EXPECT_EQ(placed(), QRect(180, 180, 200, 150)) << step.toStdString();
    }
    type("编辑框_缩放调节", "20"); // 2000 / 400 = 5 a click
    click("按钮_放大");
    EXPECT_EQ(placed().width(), 205);
}

TEST_F(PlacementTest, TypedToleranceIsUsedByTheNextComposition) {
    EXPECT_EQ(preview(190, 190), kBlue); // the near-key backdrop is keyed at 85
    type("编辑框_容差调节", "40");
    EXPECT_EQ(preview(190, 190), kBlue); // nothing recomposes on typing
    click("按钮_右移");
    EXPECT_EQ(preview(200, 190), kNearKey); // 45 is not within 40
}

TEST_F(PlacementTest, BarsWriteTheirBoxesAndRightClickResets) {
    QScrollBar* tolerance = find<QScrollBar>("容差滚动条");
    QScrollBar* zoom = find<QScrollBar>("缩放滚动条");
    QScrollBar* step = find<QScrollBar>("移动滚动条");
    EXPECT_FALSE(tolerance->hasTracking());
    EXPECT_TRUE(zoom->hasTracking());

    tolerance->setValue(30);
    EXPECT_EQ(find<QLineEdit>("编辑框_容差调节")->text(), "30");
    EXPECT_EQ(preview(190, 190), kNearKey); // recomposed at 30
    zoom->setValue(12);
    step->setValue(40);
    EXPECT_EQ(find<QLineEdit>("编辑框_缩放调节")->text(), "12");
    EXPECT_EQ(find<QLineEdit>("编辑框_移动调节")->text(), "40");

    // The zoom and move bars reset without composing: a placement changed behind the window's
    // back stays unseen until the tolerance bar's reset recomposes.
    state.subject.offsetX = 100;
    rightClick("缩放滚动条");
    rightClick("移动滚动条");
    EXPECT_EQ(zoom->value(), 5);
    EXPECT_EQ(step->value(), 10);
    EXPECT_EQ(find<QLineEdit>("编辑框_缩放调节")->text(), "5");
    EXPECT_EQ(find<QLineEdit>("编辑框_移动调节")->text(), "10");
    EXPECT_EQ(preview(250, 240), kRed);

    rightClick("容差滚动条");
    EXPECT_EQ(tolerance->value(), 85);
    EXPECT_EQ(find<QLineEdit>("编辑框_容差调节")->text(), "85");
    EXPECT_EQ(preview(250, 240), kBlue); // recomposed: the subject now sits 100 to the right
    EXPECT_EQ(preview(350, 240), kRed);
}

TEST_F(PlacementTest, LayerButtonShowsTheForegroundOverTheSubjectOnlyInTheNormalView) {
    QPushButton* layer = find<QPushButton>("按钮_下层");
    AnimationBoxWidget* overlay = find<AnimationBoxWidget>("动画框2");
    layer->setEnabled(true);

    click("按钮_下层");
    EXPECT_EQ(layer->text(), "下层");
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->box().objectCount(), 2);
    EXPECT_EQ(overlay->box().render(0, 0, 512, 384).pixel(250, 240), kRed);

    click("按钮_下层");
    EXPECT_EQ(layer->text(), "上层");
    EXPECT_FALSE(overlay->isVisible());

    find<QRadioButton>("单选框_正常模式")->setChecked(false);
    find<QRadioButton>("单选框_蒙版模式")->setChecked(true);
    click("按钮_下层");
    EXPECT_EQ(layer->text(), "下层");
    EXPECT_FALSE(overlay->isVisible());
}

} // namespace

namespace {

TEST_F(PlacementTest, WithoutAGalleryPictureTheSubjectSitsOnMagenta) {
    EXPECT_EQ(find<ColourPicker>("颜色选择器_单色")->colour(), colourFromRgb(255, 0, 255));
    canvas("画板1_背景").setBackgroundPicture(std::vector<std::uint8_t>());
    composition->rebuildComposite();
    EXPECT_EQ(preview(175, 175), colourFromRgb(255, 0, 255));
    EXPECT_EQ(preview(280, 255), kRed);
}

} // namespace
