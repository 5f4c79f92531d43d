#pragma once

#include <QtGlobal>

#include "imaging/composition.h"

class AnimationBoxWidget;
class BoothModes;
class CanvasWidget;
struct BoothState;

// The main window's canvas layers.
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
};

// The two compositions every change ends in, run on the main window's layers. Each reads the
// booth's modes at the moment it runs and the booth state.
class BoothComposition {
public:
    BoothComposition(const CompositionControls& controls, const BoothModes& modes,
                     BoothState& state);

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
    const BoothModes& modes_;
    BoothState& state_;
    Composer composer_;
    quint64 generation_ = 0;
    quint64 maskRebuilds_ = 0;
};
