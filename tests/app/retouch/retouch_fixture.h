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
#include "app/retouch/undo_controller.h"
#include "imaging/bitmap_conversion.h"
#include "imaging/picture_handle.h"
#include "main_window_fixture.h"
#include "test_pictures.h"
#include "widgets/animation_box_widget.h"
#include "widgets/canvas_widget.h"
#include "widgets/colour_picker.h"

namespace retouch_fixture {

inline const Colour kKey = colourFromRgb(20, 176, 42);
inline const Colour kBlue = colourFromRgb(10, 30, 200);
inline const Colour kRed = colourFromRgb(230, 20, 20);

// A pointer event delivered straight to the widget, position in its pixels.
inline void sendMouse(QWidget* widget, QEvent::Type type, QPoint at,
                      Qt::MouseButton button = Qt::NoButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Both masks as images, to compare states.
struct Masks {
    ImageBytes working;
    ImageBytes output;
    friend bool operator==(const Masks&, const Masks&) = default;
};

// A shown main window with a blue background, the key colour committed and a red person on a
// backdrop of the key colour placed as a fresh subject.
class RetouchTest : public MainWindowTest {
protected:
    void SetUp() override {
        window = start();
        window->show();
        canvas("画板1_背景")
            .setBackgroundPicture(imageBytesFromQImage(solid(512, 384, toQColor(kBlue))));
        window->state().backgroundPicture = canvas("画板1_背景").backgroundPicture();
        control<ColourPicker>(*window, "颜色选择器1")->setColour(kKey);
        canvas("画板5_合成").setBackgroundColour(kKey);
        canvas("画板11_合成").setBackgroundColour(kKey);
        SubjectState& subject = window->state().subject;
        subject.subjectPicture =
            loadPicture(bitmapBytes(personOnBackdrop(toQColor(kKey), toQColor(kRed))));
        subject.subjectWidth = 2000;
        subject.subjectHeight = 1500;
        window->composition().rebuildComposite();
    }

    template <class T = QWidget> T* find(const char* name) { return control<T>(*window, name); }
    Canvas& canvas(const char* name) { return find<CanvasWidget>(name)->canvas(); }
    QPushButton* button(const char* name) { return find<QPushButton>(name); }
    void click(const char* name) { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }
    void toggleMode() { click("按钮_手动修补"); }
    bool retouching() { return button("按钮_手动修补")->text() == QStringLiteral("手动修补开"); }
    void setDepth(const char* text) { writeSettings(QByteArray("[pzsz]\ncxcs=") + text + "\n"); }

    // A left-button stroke through the points on a surface (画板4_预览 or 画板3_蒙版1).
    void stroke(const char* surface, std::initializer_list<QPoint> points) {
        QWidget* widget = find(surface);
        auto at = points.begin();
        sendMouse(widget, QEvent::MouseButtonPress, *at, Qt::LeftButton);
        for (++at; at != points.end(); ++at)
            sendMouse(widget, QEvent::MouseMove, *at, Qt::LeftButton);
        sendMouse(widget, QEvent::MouseButtonRelease, *(points.end() - 1), Qt::LeftButton);
    }
    void setShade(int grey) { find<QSlider>("滑块条_画笔透明")->setValue(grey); }
    void setWidth(int width) { find<QSlider>("滑块条_画笔粗细")->setValue(width); }

    Masks masks() { return {canvas("画板3_蒙版").image(), canvas("画板9_蒙版").image()}; }
    bool canUndo() { return button("按钮_撤消")->isEnabled(); }
    bool canRedo() { return button("按钮_恢复")->isEnabled(); }
    UndoController& undo() { return *window->findChild<UndoController*>(); }

    std::unique_ptr<MainWindow> window;
};

} // namespace retouch_fixture
