/*
 * Checks the main window as it stands once started: its size and place, the kind, parent,
 * geometry, state and caption of its controls, their default values and colours, and which widget
 * lies on top where several overlap. The expectations sit in tables such as kControls; the tests
 * find widgets by object name and compare them row by row. Each test starts a window of its own,
 * so hiding or showing a control in one does not reach the next.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>

#include <gtest/gtest.h>

#include "widgets/animation_box_widget.h"
#include "widgets/canvas_widget.h"
#include "widgets/colour_picker.h"
#include "widgets/picture_box.h"
#include "imaging/colour.h"
#include "main_window_fixture.h"
#include "ui_main_window.h"

namespace {

// What a control is expected to be. Label and ClearLabel are both QLabel, so className() gives one
// name for the two and the layout test tells them apart by their background fill.
enum class Kind {
    Button,
    Label,      // paints its own background
    ClearLabel, // no background: what lies behind shows through
    GroupBox,
    Edit,
    Combo,
    Radio,
    ScrollBar,
    Slider,
    Canvas,
    AnimationBox,
    PictureBox,
    ColourPicker,
    VideoArea,
    Plain,
};

// The class name the widget's meta-object must report. It is compared as a whole, so a subclass
// with a meta-object of its own does not pass for its base class.
const char* className(Kind kind) {
    switch (kind) {
    case Kind::Button:
        return "QPushButton";
    case Kind::Label:
    case Kind::ClearLabel:
        return "QLabel";
    case Kind::GroupBox:
        return "QGroupBox";
    case Kind::Edit:
        return "QLineEdit";
    case Kind::Combo:
        return "QComboBox";
    case Kind::Radio:
        return "QRadioButton";
    case Kind::ScrollBar:
        return "QScrollBar";
    case Kind::Slider:
        return "QSlider";
    case Kind::Canvas:
        return "CanvasWidget";
    case Kind::AnimationBox:
        return "AnimationBoxWidget";
    case Kind::PictureBox:
        return "PictureBox";
    case Kind::ColourPicker:
        return "ColourPicker";
    case Kind::VideoArea:
        return "VideoArea";
    case Kind::Plain:
        return "QWidget";
    }
    // Reached only by a value outside the enumerators. As the switch has no default, a compiler
    // that checks switches over enums can point out a new Kind without a case.
    return "";
}

// Bits to be joined with |: Shown | Disabled is 5. The layout test looks at the Hidden and
// Disabled bits; Shown is there for the reader, as a row without Hidden is taken as shown.
enum State { Shown = 1, Hidden = 2, Disabled = 4 };

struct Control {
    const char* name;
    Kind kind;
    // Object name of the direct parent, not of some ancestor: 画板3_蒙版1 names 画板3_蒙版 here, although
    // both lie within 分组框1.
    const char* parent;
    // Relative to the parent, so a place in the window adds up along the parents: 按钮_回首页 at 13, 16
    // inside 分组框6 at 248, 206 lies at 261, 222.
    QRect geometry;
    // The control's own state, whatever its parent's: 画板11_合成 is Shown although 图片框_输出 around it
    // is Hidden.
    int state;
    // nullptr skips the caption check, while an empty string demands an empty caption.
    const char* text;
};

// Parent of the controls that lie directly in the window. Their rows would fail if a central
// widget of another name came between.
constexpr const char* kWindow = "MainWindow";

// Every control of the window as it stands once started.
const Control kControls[] = {
    {"分组框5", Kind::GroupBox, kWindow, {7, 13, 1012, 190}, Shown, ""},
    {"图片框1", Kind::PictureBox, "分组框5", {6, 10, 200, 150}, Shown, nullptr},
    {"图片框2", Kind::PictureBox, "分组框5", {206, 10, 200, 150}, Shown, nullptr},
    {"图片框3", Kind::PictureBox, "分组框5", {406, 10, 200, 150}, Shown, nullptr},
    {"图片框4", Kind::PictureBox, "分组框5", {606, 10, 200, 150}, Shown, nullptr},
    {"图片框5", Kind::PictureBox, "分组框5", {806, 10, 200, 150}, Shown, nullptr},
    {"标签1", Kind::Label, "分组框5", {8, 165, 193, 18}, Shown, ""},
    {"标签2", Kind::Label, "分组框5", {208, 165, 201, 18}, Shown, ""},
    {"标签3", Kind::Label, "分组框5", {408, 165, 193, 18}, Shown, ""},
    {"标签4", Kind::Label, "分组框5", {608, 165, 193, 18}, Shown, ""},
    {"标签5", Kind::Label, "分组框5", {808, 165, 193, 18}, Shown, ""},
    {"按钮_导入", Kind::Button, kWindow, {992, 176, 56, 24}, Hidden, "导入"},
    {"单选框_单层图库", Kind::Radio, kWindow, {14, 222, 72, 24}, Shown, "单层图库"},
    {"单选框_双层图库", Kind::Radio, kWindow, {94, 222, 72, 24}, Shown, "双层图库"},
    {"单选框_用户图库", Kind::Radio, kWindow, {174, 222, 72, 24}, Shown, "用户图库"},
    {"组合框_图库选择", Kind::Combo, kWindow, {14, 248, 226, 20}, Shown, "分类选择"}, // filled at start-up
    {"分组框6", Kind::GroupBox, kWindow, {248, 206, 319, 80}, Shown, ""},
    {"按钮_回首页", Kind::Button, "分组框6", {13, 16, 50, 20}, Shown | Disabled, "回首页"},
    {"按钮_上一页", Kind::Button, "分组框6", {88, 16, 50, 20}, Shown | Disabled, "上一页"},
    {"按钮_下一页", Kind::Button, "分组框6", {163, 16, 50, 20}, Shown | Disabled, "下一页"},
    {"按钮_到尾页", Kind::Button, "分组框6", {237, 16, 50, 20}, Shown | Disabled, "到尾页"},
    {"按钮_跳转到", Kind::Button, "分组框6", {13, 48, 50, 20}, Shown | Disabled, "跳转到"},
    {"编辑框_跳转", Kind::Edit, "分组框6", {75, 48, 32, 20}, Shown, ""},
    {"透明标签_页", Kind::ClearLabel, "分组框6", {119, 45, 18, 24}, Shown, "页"},
    {"透明标签_总页数", Kind::ClearLabel, "分组框6", {142, 45, 48, 24}, Shown, "总页数："},
    {"透明标签_总页", Kind::ClearLabel, "分组框6", {190, 45, 24, 24}, Shown, "0"},
    {"透明标签_当前页", Kind::ClearLabel, "分组框6", {222, 45, 48, 24}, Shown, "当前页："},
    {"透明标签_当前", Kind::ClearLabel, "分组框6", {270, 45, 24, 24}, Shown, "0"},
    {"按钮_加载", Kind::Button, kWindow, {600, 216, 56, 24}, Shown, "加载"},
    {"按钮_设置", Kind::Button, kWindow, {672, 216, 56, 24}, Shown, "设置"},
    {"按钮_帮助", Kind::Button, kWindow, {816, 216, 56, 24}, Shown, "帮助"},
    {"按钮_最小化", Kind::Button, kWindow, {888, 216, 56, 24}, Shown, "最小化"},
    {"按钮_退出", Kind::Button, kWindow, {960, 216, 56, 24}, Shown, "退出"},
    {"按钮_大头贴", Kind::Button, kWindow, {600, 248, 56, 24}, Shown, "大头贴"},
    {"按钮_一寸照", Kind::Button, kWindow, {672, 248, 56, 24}, Shown, "一寸照"},
    {"按钮_视频预览", Kind::Button, kWindow, {744, 248, 56, 24}, Shown, "视频预览"},
    {"标签7", Kind::Label, kWindow, {820, 253, 52, 16}, Shown, "视频来源"},
    {"组合框2", Kind::Combo, kWindow, {881, 252, 136, 20}, Shown, ""},
    {"分组框1", Kind::GroupBox, kWindow, {7, 290, 560, 441}, Shown, ""},
    {"图片框6", Kind::PictureBox, "分组框1", {3, 8, 550, 430}, Shown, nullptr},
    {"动画框2", Kind::AnimationBox, "分组框1", {24, 32, 512, 384}, Hidden, nullptr},
    {"画板4_预览", Kind::Canvas, "分组框1", {24, 32, 512, 384}, Shown, nullptr},
    {"画板3_蒙版", Kind::Canvas, "分组框1", {24, 32, 512, 384}, Shown, nullptr},
    {"画板3_蒙版1", Kind::Canvas, "画板3_蒙版", {0, 0, 512, 384}, Shown, nullptr},
    {"画板2_前景", Kind::Canvas, "分组框1", {24, 32, 512, 384}, Shown, nullptr},
    {"画板1_背景", Kind::Canvas, "分组框1", {24, 32, 512, 384}, Shown, nullptr},
    {"画板5_合成", Kind::Canvas, "分组框1", {24, 32, 512, 384}, Shown, nullptr},
    {"视频设备", Kind::VideoArea, kWindow, {31, 322, 512, 384}, Hidden, nullptr},
    {"图片框_输出", Kind::PictureBox, kWindow, {144, 744, 600, 424}, Hidden, nullptr},
    {"画板11_合成", Kind::Canvas, "图片框_输出", {32, 8, 1024, 768}, Shown, nullptr},
    {"画板9_蒙版", Kind::Canvas, "图片框_输出", {72, 32, 1024, 768}, Shown, nullptr},
    {"画板8_前景", Kind::Canvas, "图片框_输出", {400, 80, 1024, 768}, Shown, nullptr},
    {"分组框2", Kind::GroupBox, kWindow, {600, 291, 419, 101}, Shown, ""},
    {"标签_滤色调节", Kind::Label, "分组框2", {16, 15, 50, 18}, Shown, "滤色调节"},
    {"容差滚动条", Kind::ScrollBar, "分组框2", {80, 15, 230, 18}, Shown, nullptr},
    {"编辑框_容差调节", Kind::Edit, "分组框2", {328, 15, 56, 18}, Shown, "85"},
    {"标签_缩放调节", Kind::Label, "分组框2", {16, 42, 50, 18}, Shown, "缩放调节"},
    {"缩放滚动条", Kind::ScrollBar, "分组框2", {80, 42, 230, 18}, Shown, nullptr},
    {"编辑框_缩放调节", Kind::Edit, "分组框2", {328, 42, 56, 18}, Shown, "5"},
    {"标签_移动调节", Kind::Label, "分组框2", {16, 70, 50, 18}, Shown, "移动调节"},
    {"移动滚动条", Kind::ScrollBar, "分组框2", {80, 70, 230, 18}, Shown, nullptr},
    {"编辑框_移动调节", Kind::Edit, "分组框2", {328, 70, 56, 18}, Shown, "10"},
    {"分组框4", Kind::GroupBox, kWindow, {600, 397, 419, 193}, Shown, ""},
    {"按钮_手动修补", Kind::Button, "分组框4", {16, 17, 72, 24}, Shown, "手动修补关"},
    {"滑块条_画笔粗细", Kind::Slider, "分组框4", {98, 16, 212, 22}, Shown | Disabled, nullptr},
    {"透明标签_画笔大小", Kind::ClearLabel, "分组框4", {316, 16, 92, 24}, Shown, "画笔粗细度：10"},
    {"滑块条_画笔透明", Kind::Slider, "分组框4", {98, 41, 212, 22}, Shown | Disabled, nullptr},
    {"透明标签_画笔透明", Kind::ClearLabel, "分组框4", {316, 41, 92, 24}, Shown, "画笔透明度：0"},
    {"按钮_撤消", Kind::Button, "分组框4", {16, 64, 34, 24}, Shown | Disabled, "撤消"},
    {"按钮_恢复", Kind::Button, "分组框4", {54, 64, 34, 24}, Shown | Disabled, "恢复"},
    {"单选框_正常模式", Kind::Radio, "分组框4", {104, 72, 72, 16}, Shown | Disabled, "正常模式"},
    {"单选框_蒙版模式", Kind::Radio, "分组框4", {188, 72, 72, 16}, Shown | Disabled, "蒙版模式"},
    {"单选框_单色模式", Kind::Radio, "分组框4", {270, 72, 72, 16}, Shown | Disabled, "单色模式"},
    {"颜色选择器_单色", Kind::ColourPicker, "分组框4", {351, 66, 52, 20}, Shown, nullptr},
    {"按钮_颜色切换", Kind::Button, "分组框4", {8, 107, 40, 24}, Hidden | Disabled, "画色"},
    {"按钮_连拍", Kind::Button, "分组框4", {170, 99, 80, 40}, Shown, "连拍"},
    {"按钮_左移", Kind::Button, "分组框4", {17, 150, 40, 28}, Shown, "左移"},
    {"按钮_上移", Kind::Button, "分组框4", {63, 118, 40, 28}, Shown, "上移"},
    {"按钮_下移", Kind::Button, "分组框4", {63, 150, 40, 28}, Shown, "下移"},
    {"按钮_右移", Kind::Button, "分组框4", {110, 150, 40, 28}, Shown, "右移"},
    {"按钮_下层", Kind::Button, "分组框4", {168, 150, 40, 28}, Shown | Disabled, "上层"},
    {"按钮_打印", Kind::Button, "分组框4", {213, 150, 40, 28}, Shown, "打印"},
    {"按钮_预览", Kind::Button, "分组框4", {270, 150, 40, 28}, Shown, "预览"},
    {"按钮_缩小", Kind::Button, "分组框4", {316, 118, 40, 28}, Shown, "缩小"},
    {"按钮_放大", Kind::Button, "分组框4", {316, 150, 40, 28}, Shown, "放大"},
    {"按钮_保存", Kind::Button, "分组框4", {363, 150, 40, 28}, Shown, "保存"},
    {"分组框3", Kind::GroupBox, kWindow, {600, 595, 419, 136}, Shown, ""},
    {"颜色选择器1", Kind::ColourPicker, "分组框3", {160, 24, 96, 24}, Shown, nullptr},
    {"标签_颜色值", Kind::Label, "分组框3", {160, 32, 136, 24}, Hidden, "颜色值"},
    {"按钮_手动加载", Kind::Button, "分组框3", {160, 53, 96, 20}, Shown, "手动加载"},
    {"按钮_自动加载", Kind::Button, "分组框3", {160, 77, 96, 20}, Shown, "自动加载(关)"},
    {"按钮_加载清除", Kind::Button, "分组框3", {160, 101, 96, 20}, Shown, "加载图片"},
    {"透明标签_双层图预览", Kind::ClearLabel, "分组框3", {272, 6, 128, 24}, Shown, "双层图预览"},
    {"动画框_png", Kind::AnimationBox, "分组框3", {274, 28, 128, 96}, Shown, nullptr},
    {"透明标签_置颜色", Kind::ClearLabel, kWindow, {592, 596, 168, 144}, Shown, ""},
    {"画板6_取色", Kind::Canvas, kWindow, {612, 618, 128, 96}, Shown, nullptr},
    {"透明标签_禁止", Kind::ClearLabel, kWindow, {600, 600, 416, 128}, Hidden, ""},
    {"透明标签_名称", Kind::ClearLabel, kWindow, {11, 739, 125, 24}, Shown, "Lumivex"},
    {"透明标签_版本号", Kind::ClearLabel, kWindow, {208, 739, 72, 24}, Shown, "版本：1.0"},
    {"按钮_官方主页", Kind::Button, kWindow, {849, 741, 112, 18}, Shown, "官方主页"},
    {"标签_打印状态", Kind::ClearLabel, kWindow, {290, 739, 384, 24}, Shown, ""},
    {"按钮_继续打印", Kind::Button, kWindow, {678, 741, 80, 18}, Hidden, "继续打印"},
    {"按钮_打印任务", Kind::Button, kWindow, {762, 741, 80, 18}, Hidden, "打印任务"},
};

// The caption a control shows, whatever its kind.
QString captionOf(const QWidget& widget) {
    // Each class keeps its caption behind an accessor of its own, so the casts are tried in turn.
    // QAbstractButton covers push buttons and radio buttons alike; a combo box answers with its
    // current entry.
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget))
        return combo->currentText();
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
        return group->title();
    // None of the classes fits, as with a slider or a scroll bar. An empty text in the table would
    // match this without checking anything, so those rows hold nullptr.
    return {};
}

using MainWindowLayout = MainWindowTest;

TEST_F(MainWindowLayout, WindowIsAFixed1024By768LumivexWindowAt50x50) {
    // The window is local to the test, so it is destroyed before the fixture's recording services,
    // to which it was given pointers.
    const auto window = start();
    EXPECT_EQ(window->windowTitle(), "Lumivex");
    EXPECT_EQ(window->size(), QSize(1024, 768));
    // Equal minimum and maximum sizes are what keep the user from resizing the window, so both are
    // checked beside the current size.
    EXPECT_EQ(window->minimumSize(), QSize(1024, 768));
    EXPECT_EQ(window->maximumSize(), QSize(1024, 768));
    // For a top-level window pos() is the corner of the frame, not of the area inside it.
    EXPECT_EQ(window->pos(), QPoint(50, 50));
}

// A member of the generated Ui class and a lookup by object name must lead to the same widget,
// since the tests reach controls by name.
TEST_F(MainWindowLayout, UiReachesTheNamedControls) {
    const auto window = start();
    Ui::MainWindow& ui = window->ui();
    EXPECT_EQ(ui.画板5_合成, control<CanvasWidget>(*window, "画板5_合成"));
    EXPECT_EQ(ui.颜色选择器1, control<ColourPicker>(*window, "颜色选择器1"));
    EXPECT_EQ(ui.按钮_加载, control<QPushButton>(*window, "按钮_加载"));
}

TEST_F(MainWindowLayout, EveryControlHasItsKindPlaceStateAndCaption) {
    const auto window = start();
    for (const Control& expected : kControls) {
        // Puts the control's name into each failure below, as the assertions themselves print only
        // the compared values.
        SCOPED_TRACE(expected.name);
        // Looked up as a plain QWidget, so that a control of the wrong class is still found and
        // fails on its class, not as missing.
        auto* widget = control<QWidget>(*window, expected.name);
        // Ends the whole test and not just this row, because the lines below would dereference
        // null.
        ASSERT_NE(widget, nullptr);
        // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
        EXPECT_STREQ(widget->metaObject()->className(), className(expected.kind));
        ASSERT_NE(widget->parentWidget(), nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromUtf8(expected.parent));
        EXPECT_EQ(widget->geometry(), expected.geometry);
        // isHidden() and not !isVisible(): a widget is visible only when its ancestors are too, so
        // rows such as 画板8_前景, shown inside a hidden box, would fail.
        EXPECT_EQ(widget->isHidden(), (expected.state & Hidden) != 0);
        // isEnabled() also turns false when a parent is disabled, so a disabled group box would
        // show up in the rows of its children as well.
        EXPECT_EQ(widget->isEnabled(), (expected.state & Disabled) == 0);
        if (expected.text) {
            EXPECT_EQ(captionOf(*widget), QString::fromUtf8(expected.text));
        }
        if (expected.kind == Kind::Label || expected.kind == Kind::ClearLabel) {
            // The class check lets a Label and a ClearLabel pass for each other; this one does
            // not.
            EXPECT_EQ(widget->autoFillBackground(), expected.kind == Kind::Label);
        }
    }
}

TEST_F(MainWindowLayout, ChoicesAndRangesStartAtTheirDefaults) {
    const auto window = start();
    // One radio button is on among the galleries and one among the modes. The others are listed
    // after them, so that a second checked one is noticed.
    for (const char* name : {"单选框_单层图库", "单选框_正常模式"}) {
        auto* radio = control<QRadioButton>(*window, name);
        ASSERT_NE(radio, nullptr) << name;
        EXPECT_TRUE(radio->isChecked()) << name;
    }
    for (const char* name :
         {"单选框_双层图库", "单选框_用户图库", "单选框_蒙版模式", "单选框_单色模式"}) {
        auto* radio = control<QRadioButton>(*window, name);
        ASSERT_NE(radio, nullptr) << name;
        EXPECT_FALSE(radio->isChecked()) << name;
    }

    struct Range {
        const char* name;
        // All ints, so a row with two values swapped still compiles. The first row reads as range
        // 1 to 100, page step 10, single step 1, start 85.
        int minimum, maximum, pageStep, singleStep, value;
        // Without tracking, a drag reports its value when the handle is released and not all along
        // the way. 容差滚动条 is the one bar expected to work like that.
        bool tracking;
    };
    // The start values 85, 5 and 10 are also the texts of the edit boxes beside the bars in
    // kControls, so a changed default has to be changed in both tables.
    const Range scrollBars[] = {
        {"容差滚动条", 1, 100, 10, 1, 85, false},
        {"缩放滚动条", 1, 20, 5, 1, 5, true},
        {"移动滚动条", 1, 50, 5, 1, 10, true},
    };
    for (const Range& expected : scrollBars) {
        SCOPED_TRACE(expected.name);
        auto* bar = control<QScrollBar>(*window, expected.name);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->orientation(), Qt::Horizontal);
        EXPECT_EQ(bar->minimum(), expected.minimum);
        EXPECT_EQ(bar->maximum(), expected.maximum);
        EXPECT_EQ(bar->pageStep(), expected.pageStep);
        EXPECT_EQ(bar->singleStep(), expected.singleStep);
        EXPECT_EQ(bar->value(), expected.value);
        EXPECT_EQ(bar->hasTracking(), expected.tracking);
    }

    auto* size = control<QSlider>(*window, "滑块条_画笔粗细");
    auto* opacity = control<QSlider>(*window, "滑块条_画笔透明");
    ASSERT_TRUE(size && opacity);
    EXPECT_EQ(size->orientation(), Qt::Horizontal);
    // Minimum, maximum and start value in one comparison. The starts, 10 here and 0 for the
    // opacity, are the numbers in the captions 画笔粗细度：10 and 画笔透明度：0 in kControls.
    EXPECT_EQ(std::tuple(size->minimum(), size->maximum(), size->value()), std::tuple(1, 50, 10));
    EXPECT_EQ(opacity->orientation(), Qt::Horizontal);
    EXPECT_EQ(std::tuple(opacity->minimum(), opacity->maximum(), opacity->value()),
              std::tuple(0, 255, 0));
}

TEST_F(MainWindowLayout, PictureBoxesAndCanvasesStartWithTheirLooks) {
    const auto window = start();
    for (const char* name : {"图片框1", "图片框2", "图片框3", "图片框4", "图片框5"}) {
        auto* box = control<PictureBox>(*window, name);
        ASSERT_NE(box, nullptr) << name;
        // A raised slot would report Raised3D, so this also shows that no thumbnail is raised at
        // start.
        EXPECT_EQ(box->borderStyle(), PictureBox::SingleLine) << name;
    }

    struct Look {
        const char* name;
        Colour background;
    };
    // The 1024 x 768 canvases 画板9_蒙版 and 画板8_前景 start with the same colours as the 512 x 384
    // canvases 画板3_蒙版 and 画板2_前景.
    const Look looks[] = {
        {"画板4_预览", kFaceColour}, {"画板3_蒙版", kBlack},      {"画板3_蒙版1", kBlack},
        {"画板2_前景", kWhite},      {"画板1_背景", kFaceColour}, {"画板9_蒙版", kBlack},
        {"画板8_前景", kWhite},
    };
    for (const Look& expected : looks) {
        SCOPED_TRACE(expected.name);
        auto* canvas = control<CanvasWidget>(*window, expected.name);
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->canvas().backgroundColour(), expected.background);
        // The background colour is a setting; the pixel in the middle shows that the picture holds
        // it too. A 512 x 384 canvas is sampled at 256, 192.
        EXPECT_EQ(canvas->canvas().pointColour(canvas->width() / 2, canvas->height() / 2),
                  expected.background);
    }

    auto* preview = control<CanvasWidget>(*window, "画板4_预览");
    // The inner one of the two mask canvases: its pen is the one checked, not that of 画板3_蒙版
    // around it.
    auto* mask = control<CanvasWidget>(*window, "画板3_蒙版1");
    ASSERT_TRUE(preview && mask);
    EXPECT_EQ(preview->canvas().penColour(), kWhite);
    EXPECT_EQ(preview->canvas().penWidth(), 1);
    EXPECT_EQ(mask->canvas().penColour(), colourFromRgb(0, 0, 255));
    EXPECT_EQ(mask->canvas().penWidth(), 1);
}

// The control a click at `point` (window coordinates) would reach.
QString topmostAt(QWidget& window, QPoint point) {
    // childAt() skips hidden widgets and goes down to the innermost child, so it names a canvas
    // and not the group box around it. Where no child lies it returns null, which becomes an empty
    // name and fails the comparison.
    QWidget* found = window.childAt(point);
    return found ? found->objectName() : QString();
}

TEST_F(MainWindowLayout, CompositionLayersStackFromThePreviewDownToTheFrame) {
    const auto window = start();
    // Middle of the 512 x 384 canvases: the group box at 7, 290, the canvas at 24, 32 inside it
    // and half its size add up to 287, 514.
    const QPoint middle(7 + 24 + 256, 290 + 32 + 192);
    // Each layer, from the top, takes the click until it is hidden.
    const char* layers[] = {"画板4_预览", "画板3_蒙版1", "画板2_前景",
                            "画板1_背景", "画板5_合成",  "图片框6"};
    // 画板3_蒙版 is not in the list, because its child 画板3_蒙版1 covers it completely and takes the
    // click in its place.
    for (const char* layer : layers) {
        EXPECT_EQ(topmostAt(*window, middle), QString::fromUtf8(layer));
        auto* widget = control<QWidget>(*window, layer);
        ASSERT_NE(widget, nullptr) << layer;
        // The mask's drawing layer lies inside the mask canvas: hide the pair together.
        (widget->objectName() == "画板3_蒙版1" ? widget->parentWidget() : widget)->hide();
    }

    // The loop has hidden everything else in 分组框1 at this point, so 动画框2 is found first with
    // nothing above it.
    control<QWidget>(*window, "动画框2")->show();
    EXPECT_EQ(topmostAt(*window, middle), "动画框2");
    // Brings the former top layer back, to show that 动画框2 lies above even that one.
    control<QWidget>(*window, "画板4_预览")->show();
    EXPECT_EQ(topmostAt(*window, middle), "动画框2");

    // A child of the window and not of 分组框1. Its place 31, 322 is 7 + 24 and 290 + 32, so it
    // covers the same area as the canvases and has to lie above the whole group box.
    control<QWidget>(*window, "视频设备")->show();
    EXPECT_EQ(topmostAt(*window, middle), "视频设备");
}

TEST_F(MainWindowLayout, KeyColourPanelStacksPickCanvasOverPointerAreaOverPanel) {
    const auto window = start();
    // Middle of the 128 x 96 canvas, at 676, 666.
    const QPoint onCanvas(612 + 64, 618 + 48);
    // Left of the canvas, which begins at x 612, and below it, as it ends at y 714. The pointer
    // area reaches down to 740 and the panel to 731, so both lie under this point.
    const QPoint besideCanvas(600, 725); // pointer area over the panel, outside the canvas
    // Middle of the 96 x 20 button, at 808, 682. The pointer area ends at x 760, so it leaves the
    // button free for clicks.
    const QPoint onAutoLoad(600 + 160 + 48, 595 + 77 + 10);
    EXPECT_EQ(topmostAt(*window, onCanvas), "画板6_取色");
    EXPECT_EQ(topmostAt(*window, besideCanvas), "透明标签_置颜色");
    EXPECT_EQ(topmostAt(*window, onAutoLoad), "按钮_自动加载");

    // While retouching, the blocker covers the whole panel.
    control<QWidget>(*window, "透明标签_禁止")->show();
    // The added point, 808, 631, is the middle of 颜色选择器1. The blocker spans 600 to 1016 across and
    // 600 to 728 down, so all four points lie within it, 600, 725 just inside its left edge.
    for (const QPoint point : {onCanvas, besideCanvas, onAutoLoad, QPoint(600 + 208, 595 + 36)})
        EXPECT_EQ(topmostAt(*window, point), "透明标签_禁止") << point.x() << "," << point.y();
}

} // namespace
