/*
 * Builds the retouching part of the window on a test bench and gives tests short ways to paint,
 * switch the mode and read the masks. SetUp() first adds the controls, then the controllers in the
 * order in which they depend on one another, and last fills in background, key colour and subject
 * and composes them. Tests act through widgets, so a stroke or slider change passes through the
 * same handlers as a user's. A point on the working mask corresponds to the point with doubled
 * coordinates on the output mask.
 */
#pragma once

#include <initializer_list>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

#include "app/composition/booth_composition.h"
#include "app/composition/placement_controller.h"
#include "app/composition/preview_controller.h"
#include "app/retouch/mask_brush_controller.h"
#include "app/retouch/retouch_mode_controller.h"
#include "app/retouch/retouch_views.h"
#include "app/retouch/undo_controller.h"
#include "booth_bench.h"
#include "imaging/bitmap_conversion.h"
#include "imaging/picture_handle.h"
#include "test_pictures.h"
#include "widgets/animation_box_widget.h"
#include "widgets/canvas_widget.h"
#include "widgets/colour_picker.h"

namespace retouch_fixture {

// Three clearly different colours, so that a single pixel tells which layer is seen at that point.
inline const Colour kKey = colourFromRgb(20, 176, 42);
inline const Colour kBlue = colourFromRgb(10, 30, 200);
inline const Colour kRed = colourFromRgb(230, 20, 20);

// A pointer event delivered straight to the widget, position in its pixels.
inline void sendMouse(QWidget* widget, QEvent::Type type, QPoint at,
                      Qt::MouseButton button = Qt::NoButton) {
    // Qt reports the buttons still held after an event, so a release must not list the button that
    // was just let go.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Both masks as images, to compare states.
struct Masks {
    // The mask at preview size, from 画板3_蒙版.
    ImageBytes working;
    // The mask at twice that size, from 画板9_蒙版, through which the finished picture is cut out.
    ImageBytes output;
    friend bool operator==(const Masks&, const Masks&) = default;
};

// The retouch controllers with the placement panel and the finished-picture preview on the bench,
// with a blue background, the key colour committed and a red person on a backdrop of the key colour
// placed as a fresh subject. The placement, capture and load buttons the mode locks, the brush and
// view controls it unlocks (off, as the window starts them) and the label over the key-colour panel
// are added as in the form.
class RetouchTest : public BoothBench {
protected:
    void SetUp() override {
        std::vector<QWidget*> locked;
        // name + 7 counts bytes, not characters: 按钮 takes two times three bytes in UTF-8 and the
        // underscore one more. A name with another prefix would be cut in the wrong place.
        for (const char* name :
             {"按钮_上移", "按钮_下移", "按钮_左移", "按钮_右移", "按钮_放大", "按钮_缩小"})
            locked.push_back(addButton(name, name + 7)); // the caption after "按钮_"
        locked.push_back(cameraButton);
        locked.push_back(addButton("按钮_连拍", "连拍", {80, 40}));
        locked.push_back(addButton("按钮_加载", "加载"));
        // Range and value are set while no controller is connected, so they raise no pen change.
        // The labels are given the matching texts by hand for the same reason.
        auto* width = add<QSlider>("滑块条_画笔粗细", {212, 22});
        width->setOrientation(Qt::Horizontal);
        width->setRange(1, 50);
        width->setValue(10);
        auto* widthLabel = add<QLabel>("透明标签_画笔大小", {92, 24});
        widthLabel->setText(QStringLiteral("画笔粗细度：10"));
        auto* shade = add<QSlider>("滑块条_画笔透明", {212, 22});
        shade->setOrientation(Qt::Horizontal);
        shade->setRange(0, 255);
        shade->setValue(0);
        auto* shadeLabel = add<QLabel>("透明标签_画笔透明", {92, 24});
        shadeLabel->setText(QStringLiteral("画笔透明度：0"));
        QPushButton* paintErase = addButton("按钮_颜色切换", "画色", {40, 24});
        paintErase->setVisible(false);
        auto* blocker = add<QLabel>("透明标签_禁止", {416, 128});
        blocker->setVisible(false);
        // These are handed to the mode controller as a group, as `locked` is: the mode enables one
        // and disables the other.
        const std::vector<QWidget*> tools{paintErase, width,    shade,
                                          normalView, maskView, plainView};
        for (QWidget* tool : tools)
            tool->setEnabled(false);

        // Created before the brush and mode controllers, which take it by reference. Like the
        // others it gets the window as its last argument and is not deleted here; the kept pointer
        // serves undo().
        undo_ =
            new UndoController(UndoControls{&window, addButton("按钮_撤消", "撤消", {34, 24}),
                                            addButton("按钮_恢复", "恢复", {34, 24}), mask,
                                            maskSurface, outputMask, background, subject, preview},
                               *modes, *composition, messages, &window);
        button("按钮_撤消")->setEnabled(false);
        button("按钮_恢复")->setEnabled(false);
        auto* brush = new MaskBrushController(BrushControls{width, widthLabel, shade, shadeLabel,
                                                            paintErase, preview, maskSurface, mask,
                                                            outputMask, background, subject},
                                              *modes, *composition, *undo_, &window);
        auto* views = new RetouchViews(ViewControls{normalView, maskView, plainView, plainPicker,
                                                    background, mask, preview, overlay, frame},
                                       *modes, *composition, &window);
        // Comes after brush, views and undo because it ties them together. No pointer is kept, as
        // tests reach it through its button.
        new RetouchModeController(
            RetouchModeControls{&window, retouchButton, blocker, locked, tools, background},
            RetouchParts{*modes, *composition, *brush, *views, *undo_, messages, settingsPath()},
            &window);
        // The placement panel: the tolerance bar recomposes, as a rebuilt mask does while
        // retouching.
        new PlacementController(PlacementControls{bars(), button("按钮_左移"), button("按钮_右移"),
                                                  button("按钮_上移"), button("按钮_下移"),
                                                  button("按钮_放大"), button("按钮_缩小"),
                                                  layerButton, overlay},
                                *modes, state, *composition, &window);
        previewController = new PreviewController(
            PreviewControls{&window, addButton("按钮_预览", "预览", {40, 28}), outputMask, overlay},
            *modes, state, *composition, &window);
        // Shown once the controls are in place: isVisible() is false for a child of a hidden
        // window, so visibility checks would otherwise fail.
        showBench();

        canvas("画板1_背景")
            .setBackgroundPicture(imageBytesFromQImage(solid(512, 384, toQColor(kBlue))));
        // The full-size picture takes its background from the state, so it must match what the
        // canvas was given.
        state.backgroundPicture = canvas("画板1_背景").backgroundPicture();
        keyPicker->setColour(kKey);
        canvas("画板5_合成").setBackgroundColour(kKey);
        canvas("画板11_合成").setBackgroundColour(kKey);
        // The backdrop has exactly the key colour, so keying separates it from the red person.
        state.subject.subjectPicture =
            loadPicture(bitmapBytes(personOnBackdrop(toQColor(kKey), toQColor(kRed))));
        state.subject.subjectWidth = 2000;
        state.subject.subjectHeight = 1500;
        // Last, because composing uses the background, colours and subject set above.
        composition->rebuildComposite();
    }

    // Repeats the base class's template with QWidget as the default type, so tests can write
    // find("...") when they need only a plain widget.
    template <class T = QWidget> T* find(const char* name) { return BoothBench::find<T>(name); }
    QPushButton* button(const char* name) { return find<QPushButton>(name); }
    void click(const char* name) { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }
    void toggleMode() { click("按钮_手动修补"); }
    // Reads the button's caption, so it reports the mode as the user sees it.
    bool retouching() { return button("按钮_手动修补")->text() == QStringLiteral("手动修补开"); }
    // Takes text and not a number, so a value that is no number can be written as well.
    void setDepth(const char* text) { writeSettings(QByteArray("[pzsz]\ncxcs=") + text + "\n"); }

    // A left-button stroke through the points on a surface (画板4_预览 or 画板3_蒙版1).
    void stroke(const char* surface, std::initializer_list<QPoint> points) {
        // Needs at least one point: the first is pressed and the last released, with moves to
        // those after the first. A single point gives a press and a release in the same place.
        QWidget* widget = find(surface);
        auto at = points.begin();
        sendMouse(widget, QEvent::MouseButtonPress, *at, Qt::LeftButton);
        for (++at; at != points.end(); ++at)
            sendMouse(widget, QEvent::MouseMove, *at, Qt::LeftButton);
        sendMouse(widget, QEvent::MouseButtonRelease, *(points.end() - 1), Qt::LeftButton);
    }
    // Both setters go through the sliders, so pen and label follow as they do for a user.
    void setShade(int grey) { find<QSlider>("滑块条_画笔透明")->setValue(grey); }
    void setWidth(int width) { find<QSlider>("滑块条_画笔粗细")->setValue(width); }

    // A snapshot to hold against a later one, for instance to see that leaving the mode undid the
    // strokes.
    Masks masks() { return {canvas("画板3_蒙版").image(), canvas("画板9_蒙版").image()}; }
    bool canUndo() { return button("按钮_撤消")->isEnabled(); }
    bool canRedo() { return button("按钮_恢复")->isEnabled(); }
    UndoController& undo() { return *undo_; }

    PreviewController* previewController = nullptr;

private:
    UndoController* undo_ = nullptr;
};

} // namespace retouch_fixture
