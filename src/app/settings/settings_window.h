#pragma once

#include <memory>

#include <QDialog>

#include "app/app_environment.h"
#include "gallery/gallery_pager.h"

namespace Ui {
class SettingsWindow;
}

class GalleryBrowser;
class PictureSettings;
class ShareSettings;
class SkinSettings;
class UserGalleryPanel;
class UserGalleryStrip;

// The settings dialog, opened modally from the main window: the user gallery in the upper group,
// the skin, the undo depth and how the finished picture is made (抠像与成品) in the lower one.
// Closing it (关闭, the close box or Escape) redraws the main window's strip when that shows the
// user gallery and puts the stored skin back on. `mainGallery` is the main window's strip, or null
// when there is none.
class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    SettingsWindow(const AppEnvironment& environment, GalleryBrowser* mainGallery,
                   QWidget* parent = nullptr);
    ~SettingsWindow() override;

    // The window's own pages of the user gallery and its gallery connection.
    GalleryPager& userPager() { return pager_; }

    void reject() override;

private:
    void buildUserGallery();
    void buildSkinSettings();
    void buildPictureSettings();
    void buildShareSettings();
    void finish();

    const AppEnvironment& environment_;
    GalleryBrowser* mainGallery_;
    std::unique_ptr<Ui::SettingsWindow> ui_;
    GalleryPager pager_;
    UserGalleryStrip* strip_ = nullptr;
    UserGalleryPanel* panel_ = nullptr;
    SkinSettings* skins_ = nullptr;
    PictureSettings* pictures_ = nullptr;
    ShareSettings* shares_ = nullptr;
};
