#pragma once

#include <memory>

#include <QWidget>

#include "app/app_environment.h"
#include "app/booth_state.h"
#include "imaging/colour.h"

namespace Ui {
class MainWindow;
}

class BackgroundSelector;
class CameraController;
class KeyColourController;
class SubjectController;
class CompositionController;
class GalleryBrowser;
class GalleryImporter;
class SplashWindow;

// The program's one main window: the gallery strip, the composition area, the adjustment and
// retouch panels and the key-colour panel, all laid out in main_window.ui. The window wires the
// buttons that need nothing else; the features work on the controls through ui().
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // `environment`'s services must outlive the window.
    explicit MainWindow(AppEnvironment environment, QWidget* parent = nullptr);
    ~MainWindow() override;

    Ui::MainWindow& ui() { return *ui_; }
    const Ui::MainWindow& ui() const { return *ui_; }
    const AppEnvironment& environment() const { return environment_; }

    // The committed key colour: the backdrop colour the subject is keyed out on.
    Colour keyColour() const { return keyColour_; }
    // Stores it; what shows it is up to the caller.
    void setKeyColour(Colour colour) { keyColour_ = colour; }

    // The subject, its placement and the chosen pictures.
    BoothState& state() { return state_; }
    // The compositions and the placement controls.
    CompositionController& composition() { return *composition_; }
    // The gallery strip and the window's gallery connection.
    GalleryBrowser& galleryBrowser() { return *galleryBrowser_; }

signals:
    // The operator asked to end the program with this exit code; the program entry ends the event
    // loop. Nothing is saved first.
    void exitRequested(int code);

private:
    // Getting ready, in this order.
    void prepareGalleryKeys();
    void applySavedSkin();
    void showSplash();
    void restoreGalleryBrowserPosition();
    void fillCategoryList();
    void showAdjustmentValues();
    void restoreKeyColour();
    void disableRetouchControls();
    void fillVideoSources();
    void closeSplash();

    void connectButtons();
    void minimise();
    void requestExit();
    void openHelp();
    void openHomePage();
    void openSettings();
    void refusePrinting();

    AppEnvironment environment_;
    std::unique_ptr<Ui::MainWindow> ui_;
    std::unique_ptr<SplashWindow> splash_;
    Colour keyColour_ = kBlack;
    BoothState state_;
    CompositionController* composition_ = nullptr; // a child of the window
    GalleryBrowser* galleryBrowser_ = nullptr;         // a child of the window
    BackgroundSelector* backgroundSelector_ = nullptr; // a child of the window
    GalleryImporter* galleryImporter_ = nullptr;       // a child of the window
    SubjectController* subject_ = nullptr;             // a child of the window
    KeyColourController* keyColours_ = nullptr;        // a child of the window
    CameraController* camera_ = nullptr;               // a child of the window
};
