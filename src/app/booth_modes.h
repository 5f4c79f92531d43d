#pragma once

#include "app/composition/adjustment_bars.h"
#include "gallery/gallery_files.h"
#include "imaging/colour.h"
#include "imaging/composition.h"

class ColourPicker;
class QComboBox;
class QPushButton;
class QRadioButton;
struct BoothState;

// The controls that hold the booth's modes and values, shared by the features.
struct BoothModeControls {
    QPushButton* layerButton = nullptr; // 按钮_下层: "下层" or "上层"
    QPushButton* retouchButton = nullptr; // 按钮_手动修补: "手动修补关" or "手动修补开"
    QPushButton* cameraButton = nullptr; // 按钮_视频预览: "视频预览", or "拍摄" while live
    QRadioButton* normalView = nullptr;  // 单选框_正常模式
    QRadioButton* maskView = nullptr;    // 单选框_蒙版模式
    QRadioButton* plainView = nullptr;   // 单选框_单色模式
    QRadioButton* singleLayer = nullptr; // 单选框_单层图库
    QRadioButton* doubleLayer = nullptr; // 单选框_双层图库
    QRadioButton* userGallery = nullptr; // 单选框_用户图库
    QComboBox* categories = nullptr;     // 组合框_图库选择: each item's data is its index
    ColourPicker* keyColour = nullptr;   // 颜色选择器1
    ColourPicker* plainColour = nullptr; // 颜色选择器_单色
    AdjustmentBars bars;                 // tolerance, zoom step and move step
};

// The working view's three ways of showing the composition.
enum class WorkingView { Normal, Mask, Plain };

// The booth keeps its modes in its controls: a caption, a checked radio button, a number in a
// box. This is the one place that knows which control holds which; every getter reads the control
// when asked, every setter writes it as the operator would see it.
class BoothModes {
public:
    explicit BoothModes(const BoothModeControls& controls) : controls_(controls) {}

    // The double-layer foreground lies over the subject ("下层") or is hidden ("上层").
    bool subjectBelowOverlay() const;
    void setSubjectBelowOverlay(bool below);
    // The layer button can be pressed: a double-layer background is chosen.
    void offerOverlayLayer(bool offered);
    bool overlayLayerOffered() const;

    bool retouching() const;
    void setRetouching(bool on);

    // The camera's live picture shows and the next press shoots.
    bool cameraLive() const;
    void setCameraLive(bool live);

    WorkingView view() const;
    // Only the radio states change: what each view shows is drawn by the retouch views.
    void setView(WorkingView view);

    GalleryType galleryType() const;
    void setGalleryType(GalleryType type);
    // The chosen category item's index; 0 for the heading or none.
    int categoryIndex() const;

    int tolerance() const;
    int zoomStep() const;
    int moveStep() const;
    // Sets the three bars and the boxes that show them without the bars' own reactions.
    void setAdjustments(int tolerance, int zoomStep, int moveStep);

    Colour keyColour() const;
    Colour plainColour() const;

    // Everything a composition reads, taken at one moment: the controls and the booth state.
    CompositionSettings compositionSettings(BoothState& state) const;

private:
    BoothModeControls controls_;
};
