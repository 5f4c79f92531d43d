/*
 * Assembles the settings dialog from four groups, each run by a helper object that is handed its
 * widgets, and puts things in order when the dialog closes. The constructor first builds the
 * groups and then lets them show their stored state, since the build methods set the pointers used
 * for that. The gallery strip and panel share the window's one pager. The close button leads to
 * reject, which calls finish before the dialog goes away.
 */
#include "app/settings/settings_window.h"

#include "app/gallery/gallery_browser.h"
#include "app/settings/picture_settings.h"
#include "app/settings/share_settings.h"
#include "app/settings/skin_settings.h"
#include "app/settings/user_gallery_panel.h"
#include "app/settings/user_gallery_strip.h"
#include "core/booth_settings.h"
#include "gallery/picture_cipher.h"
#include "ui_settings_window.h"

SettingsWindow::SettingsWindow(const AppEnvironment& environment, GalleryBrowser* mainGallery,
                               QWidget* parent)
    : QDialog(parent), environment_(environment), mainGallery_(mainGallery),
      ui_(std::make_unique<Ui::SettingsWindow>()) {
    ui_->setupUi(this);
    move(50, 50);
    const BoothSettings settings(environment_.runFile(BoothSettings::kFileName));
    // Set before buildUserGallery hands the pager to the strip and the panel, so both start with
    // the key material in place.
    pager_.setKeyMaterial(usableGalleryKeyMaterial(settings.galleryKeyMaterial()));
    buildUserGallery();
    buildSkinSettings();
    buildPictureSettings();
    buildShareSettings();
    skins_->showStored();
    pictures_->showStored();
    shares_->showStored();
    panel_->showExisting();
    connect(ui_->按钮_关闭, &QPushButton::clicked, this, &SettingsWindow::reject);
}

// Defined here because the unique_ptr needs the complete Ui::SettingsWindow to delete it, and the
// header only declares that class.
SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::buildUserGallery() {
    Ui::SettingsWindow& ui = *ui_;
    // Must come before the panel, which takes a reference to the strip.
    strip_ = new UserGalleryStrip(pageStripControlsOf(this, ui), environment_, pager_, this);
    panel_ = new UserGalleryPanel(
        UserGalleryPanelControls{this, ui.编辑框_图片名称, ui.编辑框_图片路径, ui.按钮_打开,
                                 ui.按钮_添加, ui.按钮_压缩数据库, ui.按钮_删除, ui.按钮_清空},
        environment_, pager_, *strip_, mainGallery_, this);
    // Opening shows no page yet: the first two paging buttons wait for a page to go back to.
    ui.按钮_回首页->setEnabled(false);
    ui.按钮_上一页->setEnabled(false);
}

void SettingsWindow::buildSkinSettings() {
    Ui::SettingsWindow& ui = *ui_;
    skins_ = new SkinSettings(SkinSettingsControls{this, ui.组合框_图库选择, ui.按钮_保存,
                                                   ui.透明标签_皮肤提示, ui.编辑框_撤销次数,
                                                   ui.按钮_确定},
                              environment_, this);
}

void SettingsWindow::buildShareSettings() {
    Ui::SettingsWindow& ui = *ui_;
    shares_ = new ShareSettings(
        ShareSettingsControls{this, ui.复选框_开启分享, ui.数字框_分享端口, ui.组合框_分享网络,
                              ui.按钮_照相亭WiFi, ui.按钮_分享的照片, ui.标签_分享状态,
                              ui.标签_分享自检,
                              ui.复选框_分享拍摄, ui.复选框_印二维码, ui.编辑框_相册密码,
                              ui.按钮_设置相册密码, ui.标签_相册状态},
        environment_, this);
}

void SettingsWindow::buildPictureSettings() {
    Ui::SettingsWindow& ui = *ui_;
    pictures_ = new PictureSettings(PictureSettingsControls{this, ui.组合框_抠像方式,
                                                            ui.组合框_成品尺寸, ui.按钮_拍摄空背景,
                                                            ui.按钮_清除空背景, ui.透明标签_空背景,
                                                            ui.复选框_自动构图, ui.数字框_份数上限},
                                    environment_, this);
}

// Every way of closing ends here; never while a change is being written.
void SettingsWindow::reject() {
    if (panel_->isBusy())
        return;
    finish();
    QDialog::reject();
}

void SettingsWindow::finish() {
    // The main strip is redrawn only while it shows the user gallery, whose pictures may have
    // changed in this dialog.
    if (mainGallery_ && mainGallery_->showsUserGallery())
        mainGallery_->refreshUserGallery();
    // A skin picked in the list is applied at once without being stored; this takes such a preview
    // back if it was not saved.
    skins_->restoreSavedSkin();
}
