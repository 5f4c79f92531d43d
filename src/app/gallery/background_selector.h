#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <QObject>

class AnimationBoxWidget;
class BoothComposition;
class BoothModes;
class CanvasWidget;
class GalleryPager;
class PictureBox;
struct BoothState;
struct GalleryRow;

// The controls choosing a background touches.
struct BackgroundControls {
    std::array<PictureBox*, 5> thumbnails{};         // 图片框1 to 图片框5
    CanvasWidget* background = nullptr;              // 画板1_背景
    CanvasWidget* preview = nullptr;                 // 画板4_预览
    AnimationBoxWidget* overlay = nullptr;           // 动画框2
    AnimationBoxWidget* foregroundPreview = nullptr; // 动画框_png
};

// A left-button release on one of the five thumbnails makes its picture the background (read
// whole when the slot shows a stored thumbnail): the background layer (the plain colour where no
// picture shows, as in the finished picture), the double-layer foreground (decoded once here)
// with its small preview in 动画框_png, the composite redrawn through the current mask, and the
// view mode back to normal.
class BackgroundSelector : public QObject {
    Q_OBJECT
public:
    // Preview scale in thousandths: a 1024 x 768 layer fills the 128 x 96 preview box.
    static constexpr int kPreviewScale = 125;

    BackgroundSelector(const BackgroundControls& controls, BoothModes& modes, GalleryPager& pager,
                       BoothState& state, BoothComposition& composition, QObject* parent);

    // Slot 1 to 5.
    void selectBackground(int slot);
    // Makes the row the background as a click on its thumbnail would (a user picture is
    // squeezed to the layer).
    void applyBackground(const GalleryRow& row, bool userPicture);
    // The preview object made last in 动画框_png, or 0.
    int previewObject() const { return previewObject_; }

signals:
    // A background (or none) was made the background layer.
    void backgroundApplied();

private:
    void setBackgroundLayer(const std::vector<std::uint8_t>& bytes, bool userPicture);
    void showForegroundPreview();

    BackgroundControls controls_;
    BoothModes& modes_;
    GalleryPager& pager_;
    BoothState& state_;
    BoothComposition& composition_;
    int previewObject_ = 0;
};
