#pragma once

#include <QtGlobal>

#include "imaging/composition.h"

class AnimationBoxWidget;
class CanvasWidget;
class ColourPicker;
class QLineEdit;
class QPushButton;
struct BoothState;

// The main window's canvas layers and the controls a composition reads when it runs.
struct CompositionControls {
    CanvasWidget* background = nullptr;    // 画板1_背景
    CanvasWidget* subject = nullptr;       // 画板2_前景
    CanvasWidget* mask = nullptr;          // 画板3_蒙版
    CanvasWidget* maskView = nullptr;      // 画板3_蒙版1
    CanvasWidget* preview = nullptr;       // 画板4_预览
    CanvasWidget* scratch = nullptr;       // 画板5_合成
    CanvasWidget* outputScratch = nullptr; // 画板11_合成
    CanvasWidget* outputSubject = nullptr; // 画板8_前景
    CanvasWidget* outputMask = nullptr;    // 画板9_蒙版
    AnimationBoxWidget* overlay = nullptr; // 动画框2
    ColourPicker* keyColour = nullptr;     // 颜色选择器1
    QLineEdit* tolerance = nullptr;        // 编辑框_容差调节
    ColourPicker* plainColour = nullptr;   // 颜色选择器_单色
    QPushButton* layerButton = nullptr;    // 按钮_下层: its caption is the overlay state
    QPushButton* retouchButton = nullptr;  // 按钮_手动修补: its caption is the mode
};

// The two compositions every change ends in, run on the main window's layers. Each reads the
// controls at the moment it runs (key colour picker, tolerance box, plain-colour picker, layer
// and retouch captions) and the booth state.
class BoothComposition {
public:
    BoothComposition(const CompositionControls& controls, BoothState& state);

    void rebuildComposite();
    void composeWithCurrentMask();
    void rebuildOutputMask();
    void applyOverlayLayer();

    // What the controls say now.
    CompositionSettings settings() const;
    // Counts the compositions run: every change of what the picture shows ends in one, so a
    // picture made at one count is out of date at the next.
    quint64 generation() const { return generation_; }
    // After the masks or the preview changed outside a composition (a brush stroke, an undo):
    // pictures made before are out of date, and the overlay box takes the new preview.
    void refreshAfterMaskChange();
    // Counts the times a mask was rebuilt from the key, which drops the brush strokes on it.
    quint64 maskRebuilds() const { return maskRebuilds_; }

private:
    CompositionControls controls_;
    BoothState& state_;
    Composer composer_;
    quint64 generation_ = 0;
    quint64 maskRebuilds_ = 0;
};
