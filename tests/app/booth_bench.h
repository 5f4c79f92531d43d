#pragma once

#include <array>
#include <memory>

#include <QByteArray>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/app_environment.h"
#include "app/booth_modes.h"
#include "app/booth_state.h"
#include "app/composition/booth_composition.h"
#include "app/composition/placement_controller.h"
#include "app/gallery/page_strip.h"
#include "core/working_folder.h"
#include "platform/recording_services.h"
#include "test_printing.h"
#include "widgets/animation_box_widget.h"
#include "widgets/canvas_widget.h"
#include "widgets/colour_picker.h"
#include "widgets/picture_box.h"
#include "widgets/video_area.h"

// The booth's mode controls and canvases as loose widgets on one plain parent, each with the
// main window's object name, size, caption and starting state, and the booth state, modes and
// composition on them; no main window. A test builds the controller it tests from exactly the
// controls that controller takes, and adds any further control with add().
//
// The booth starts as the main window leaves it after opening on an empty run directory: the
// boxes show their bars' values, the key colour is black, and the composition cuts out with the
// key mask at 1024 x 768 (kxfs=0, cpcc=1024). Shots go to a working folder of the bench's own.
class BoothBench : public ::testing::Test {
protected:
    BoothBench();
    ~BoothBench() override;

    // A control of class T named `name` on the bench's parent, at the given size. Controls are
    // laid out beside the composition area, none over another, so clicks reach the control they
    // are sent to.
    template <class T> T* add(const char* name, QSize size = {}) {
        auto* control = new T(&window);
        control->setObjectName(QString::fromUtf8(name));
        if (size.isValid())
            control->resize(size);
        place(control);
        if (window.isVisible())
            control->show(); // a child added after the bench was shown
        return control;
    }
    QPushButton* addButton(const char* name, const char* caption, QSize size = {56, 24});

    // The bench's control of that name and class, or null.
    template <class T> T* find(const char* name) {
        return window.findChild<T*>(QString::fromUtf8(name));
    }
    Canvas& canvas(const char* name) { return find<CanvasWidget>(name)->canvas(); }

    QString runFile(const QString& name) const { return runDirectory.filePath(name); }
    QString settingsPath() const { return runFile(QStringLiteral("pzsz.ini")); }
    void writeSettings(const QByteArray& text) const;
    QByteArray settingsBytes() const;
    // Shows the bench and waits until it can take clicks.
    void showBench();
    // The texts of the recorded messages, in order.
    QStringList messageTexts() const;

    AdjustmentBars bars() const;
    BoothModeControls modeControls() const;
    CompositionControls compositionControls() const;
    // The placement panel: the bars and the move and zoom buttons, added with their captions.
    PlacementControls addPlacementControls();
    // The page strip over the five slots: the names, the paging buttons, the jump box and the
    // page labels, added as they are in the form.
    PageStripControls addPageStrip();

    QTemporaryDir runDirectory;
    QTemporaryDir workDirectory;
    RecordingMessageService messages;
    RecordingFileDialogService fileDialogs;
    RecordingDesktopService desktop;
    TestPrinting printing{messages, settingsPath()};
    WorkingFolder workingFolder{workDirectory.path()};
    AppEnvironment environment{runDirectory.path(), &messages,     &fileDialogs, &desktop, nullptr,
                               &printing.desk,      &workingFolder};

    // Parent of every control; the messages' parent.
    QWidget window;

    QPushButton* layerButton;   // 按钮_下层: "上层", disabled
    QPushButton* retouchButton; // 按钮_手动修补: "手动修补关"
    QPushButton* cameraButton;  // 按钮_视频预览: "视频预览"
    QWidget* viewGroup;         // the three view radios
    QRadioButton* normalView;   // 单选框_正常模式, checked
    QRadioButton* maskView;     // 单选框_蒙版模式
    QRadioButton* plainView;    // 单选框_单色模式
    QWidget* galleryGroup;      // the three gallery type radios
    QRadioButton* singleLayer;  // 单选框_单层图库, checked
    QRadioButton* doubleLayer;  // 单选框_双层图库
    QRadioButton* userGallery;  // 单选框_用户图库
    QComboBox* categories;      // 组合框_图库选择
    ColourPicker* keyPicker;    // 颜色选择器1: black
    ColourPicker* plainPicker;  // 颜色选择器_单色: magenta
    QScrollBar* toleranceBar;   // 容差滚动条: 1..100 at 85, no tracking
    QLineEdit* toleranceBox;    // 编辑框_容差调节
    QScrollBar* zoomBar;        // 缩放滚动条: 1..20 at 5
    QLineEdit* zoomBox;         // 编辑框_缩放调节
    QScrollBar* moveBar;        // 移动滚动条: 1..50 at 10
    QLineEdit* moveBox;         // 编辑框_移动调节

    CanvasWidget* background;              // 画板1_背景, 512 x 384
    CanvasWidget* subject;                 // 画板2_前景
    CanvasWidget* mask;                    // 画板3_蒙版
    CanvasWidget* maskSurface;             // 画板3_蒙版1
    CanvasWidget* preview;                 // 画板4_预览
    CanvasWidget* scratch;                 // 画板5_合成
    CanvasWidget* outputScratch;           // 画板11_合成, 1024 x 768
    CanvasWidget* outputSubject;           // 画板8_前景
    CanvasWidget* outputMask;              // 画板9_蒙版
    AnimationBoxWidget* overlay;           // 动画框2, hidden
    AnimationBoxWidget* foregroundPreview; // 动画框_png, 128 x 96
    std::array<PictureBox*, 5> thumbnails; // 图片框1 to 图片框5, 200 x 150
    PictureBox* frame;                     // 图片框6: the margin around the composition area
    CanvasWidget* pickCanvas;              // 画板6_取色, 128 x 96
    VideoArea* liveArea;                   // 视频设备, 512 x 384, hidden

    BoothState state;
    // Where the next added control goes, and the height of the row it is in.
    QPoint nextPlace_{560, 0};
    int rowHeight_ = 0;
    void place(QWidget* control);

    std::unique_ptr<BoothModes> modes;
    std::unique_ptr<BoothComposition> composition;
};

// The child of `parent` of that name and class, or null.
template <class T> T* named(QWidget& parent, const char* name) {
    return parent.findChild<T*>(QString::fromUtf8(name));
}
