#pragma once

#include <cstdint>
#include <vector>

#include <QObject>

#include "imaging/colour.h"

class AnimationBoxWidget;
class BoothComposition;
class BoothModes;
class CanvasWidget;
class ColourPicker;
class PictureBox;
class QRadioButton;

// The three views of the composition area and the controls and layers they set.
struct ViewControls {
    QRadioButton* normal = nullptr;        // 单选框_正常模式
    QRadioButton* mask = nullptr;          // 单选框_蒙版模式
    QRadioButton* plain = nullptr;         // 单选框_单色模式
    ColourPicker* plainColour = nullptr;   // 颜色选择器_单色
    CanvasWidget* background = nullptr;    // 画板1_背景
    CanvasWidget* maskLayer = nullptr;     // 画板3_蒙版
    CanvasWidget* preview = nullptr;       // 画板4_预览
    AnimationBoxWidget* overlay = nullptr; // 动画框2: the double-layer foreground
    PictureBox* frame = nullptr;           // 图片框6: the margin around the composition area
};

// The normal view (the composite), the mask view (the working mask, painted directly) and the
// single-colour view (the subject over a plain colour). While retouching, the double-layer
// foreground gets out of the brush's way when the pointer comes over it and comes back when the
// pointer leaves onto the margin.
class RetouchViews : public QObject {
    Q_OBJECT
public:
    RetouchViews(const ViewControls& controls, BoothModes& modes, BoothComposition& composition,
                 QObject* parent);

    void showNormalView();
    void showMaskView();
    void showSingleColourView();
    // Selects the normal view and shows it.
    void resetToNormalView();
    // Another background was chosen: the normal view shows it, not the one the single-colour view
    // took down.
    void forgetSavedBackground() { savedBackground_.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changePlainColour(Colour colour);
    void hideOverlayForBrush();
    void restoreOverlay();
    // The single-colour view takes the double-layer foreground off; the others put it back.
    void followDoubleLayer(bool below);

    ViewControls controls_;
    BoothModes& modes_;
    BoothComposition& composition_;
    // The background layer's picture while the single-colour view shows the plain colour.
    std::vector<std::uint8_t> savedBackground_;
};
