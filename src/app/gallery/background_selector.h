#pragma once

#include <QObject>

class GalleryBrowser;
class MainWindow;

// A left-button release on one of the five thumbnails makes its picture the background: the
// background layer, the double-layer foreground with its small preview in 动画框_png, the
// composite redrawn through the current mask, and the view mode back to normal.
class BackgroundSelector : public QObject {
    Q_OBJECT
public:
    // Preview scale in thousandths: a 1024 x 768 layer fills the 128 x 96 preview box.
    static constexpr int kPreviewScale = 125;

    BackgroundSelector(MainWindow& window, GalleryBrowser& browser);

    // Slot 1 to 5.
    void selectBackground(int slot);
    // The preview object made last in 动画框_png, or 0.
    int previewObject() const { return previewObject_; }

private:
    void setBackgroundLayer(int slot);
    void showForegroundPreview();
    void resetViewMode();

    MainWindow& window_;
    GalleryBrowser& browser_;
    int previewObject_ = 0;
};
