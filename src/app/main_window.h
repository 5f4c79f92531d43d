#pragma once

#include <memory>

#include <QWidget>

#include "app/app_environment.h"
#include "app/booth_state.h"
#include "gallery/gallery_pager.h"
#include "imaging/colour.h"

namespace Ui {
class MainWindow;
}

struct AdjustmentBars;
class BackgroundSelector;
class BoothModes;
class BoothComposition;
class BurstController;
class CameraController;
class DirectHandling;
class EditRecordController;
class GalleryBrowser;
class GalleryImporter;
class KeyColourController;
class LiveKeyController;
class MaskBrushController;
class PlacementController;
class PreviewController;
class RetouchModeController;
class RetouchViews;
class SaveController;
class SheetController;
class SplashWindow;
class SubjectController;
class UndoController;
class WorkingFolder;

// The program's one main window: the gallery strip, the composition area, the adjustment and
// retouch panels and the key-colour panel, all laid out in main_window.ui. The window builds the
// feature controllers, hands each the controls it drives, wires them together and gets ready in
// a fixed order.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // `environment`'s services must outlive the window.
    explicit MainWindow(AppEnvironment environment, QWidget* parent = nullptr);
    ~MainWindow() override;

    Ui::MainWindow& ui() { return *ui_; }

signals:
    // The operator asked to end the program with this exit code; the program entry ends the event
    // loop. Nothing is saved first.
    void exitRequested(int code);

private:
    AdjustmentBars adjustmentBars() const;
    void buildModes();
    void buildComposition();
    void buildGallery();
    void buildCapture();
    void buildEditRecords();
    void buildSheets();
    void buildRetouch();
    void buildSharing();

    // Getting ready, in this order.
    void prepareGalleryKeys();
    // Reads 抠像方式, 成品尺寸 and the clean plate into the state; true when any changed.
    bool readPictureSettings();
    void applySavedSkin();
    void showSplash();
    void disableRetouchControls();
    void closeSplash();

    void connectButtons();
    void openHelp();
    void openHomePage();
    void openSettings();

    std::unique_ptr<WorkingFolder> ownWorkingFolder_; // when the environment brings none
    AppEnvironment environment_;
    std::unique_ptr<Ui::MainWindow> ui_;
    std::unique_ptr<SplashWindow> splash_;
    BoothState state_;
    std::unique_ptr<BoothModes> modes_;
    GalleryPager galleryPager_;
    std::unique_ptr<BoothComposition> composition_;
    // Controllers are children of the window.
    PlacementController* placement_ = nullptr;
    DirectHandling* directHandling_ = nullptr;
    PreviewController* preview_ = nullptr;
    SaveController* save_ = nullptr;
    EditRecordController* editRecords_ = nullptr;
    SheetController* sheets_ = nullptr;
    GalleryBrowser* galleryBrowser_ = nullptr;
    BackgroundSelector* backgroundSelector_ = nullptr;
    GalleryImporter* galleryImporter_ = nullptr;
    SubjectController* subject_ = nullptr;
    KeyColourController* keyColours_ = nullptr;
    CameraController* camera_ = nullptr;
    LiveKeyController* liveKey_ = nullptr;
    BurstController* burst_ = nullptr;
    UndoController* undo_ = nullptr;
    MaskBrushController* brush_ = nullptr;
    RetouchViews* views_ = nullptr;
    RetouchModeController* retouchMode_ = nullptr;
};
