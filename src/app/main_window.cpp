#include "app/main_window.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QUrl>

#include "app/gallery/background_selector.h"
#include "app/capture/camera_controller.h"
#include "app/composition/composition_controller.h"
#include "platform/desktop_service.h"
#include "app/gallery/gallery_browser.h"
#include "app/gallery/gallery_importer.h"
#include "app/home_page.h"
#include "app/capture/key_colour_controller.h"
#include "platform/message_service.h"
#include "core/number_text.h"
#include "core/settings_file.h"
#include "app/settings/settings_window.h"
#include "app/splash_window.h"
#include "app/capture/subject_controller.h"
#include "gallery/picture_cipher.h"
#include "skin/skin.h"
#include "ui_main_window.h"

namespace {

// Settings and documents in the run directory.
constexpr QStringView kSettingsFile = u"pzsz.ini";
constexpr QStringView kSkinKey = u"pfsz";
constexpr QStringView kKeyColourKey = u"ysz";
constexpr QStringView kHelpFile = u"bz.html";

} // namespace

MainWindow::MainWindow(AppEnvironment environment, QWidget* parent)
    : QWidget(parent), environment_(std::move(environment)),
      ui_(std::make_unique<Ui::MainWindow>()) {
    Q_ASSERT(environment_.messages && environment_.fileDialogs && environment_.desktop);
    ui_->setupUi(this);
    move(50, 50);
    connectButtons();
    composition_ = new CompositionController(*this, state_);
    galleryBrowser_ = new GalleryBrowser(*this);
    backgroundSelector_ = new BackgroundSelector(*this, *galleryBrowser_);
    galleryImporter_ = new GalleryImporter(*this, *galleryBrowser_);
    subject_ = new SubjectController(*this);
    keyColours_ = new KeyColourController(*this);
    camera_ = new CameraController(*this, environment_.camera, *subject_, *keyColours_);

    prepareGalleryKeys();
    applySavedSkin();
    showSplash();
    restoreGalleryBrowserPosition();
    fillCategoryList();
    showAdjustmentValues();
    restoreKeyColour();
    disableRetouchControls();
    fillVideoSources();
    closeSplash();
}

MainWindow::~MainWindow() = default;

void MainWindow::prepareGalleryKeys() {
    galleryBrowser_->setKeyMaterial(readGalleryKeyMaterial(environment_.runFile(kSettingsFile)));
}

void MainWindow::applySavedSkin() {
    const SettingsFile settings(environment_.runFile(kSettingsFile));
    applySkin(numberFromText(settings.read(kSkinKey)));
}

void MainWindow::showSplash() {
    splash_ = std::make_unique<SplashWindow>();
    splash_->show();
    // Let it paint before the slower steps run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MainWindow::restoreGalleryBrowserPosition() {
    galleryBrowser_->resetPosition();
}

void MainWindow::fillCategoryList() {
    galleryBrowser_->fillCategoryList();
}

void MainWindow::showAdjustmentValues() {
    ui_->编辑框_容差调节->setText(QString::number(ui_->容差滚动条->value()));
    ui_->编辑框_缩放调节->setText(QString::number(ui_->缩放滚动条->value()));
    ui_->编辑框_移动调节->setText(QString::number(ui_->移动滚动条->value()));
}

void MainWindow::restoreKeyColour() {
    // A missing or unreadable value reads as 0, black.
    const SettingsFile settings(environment_.runFile(kSettingsFile));
    ui_->颜色选择器1->setColour(static_cast<Colour>(numberFromText(settings.read(kKeyColourKey))));
    const Colour picked = ui_->颜色选择器1->colour();
    ui_->画板6_取色->canvas().setBackgroundColour(picked);
    keyColour_ = picked;
    ui_->画板5_合成->canvas().setBackgroundColour(keyColour_);
    ui_->画板11_合成->canvas().setBackgroundColour(keyColour_);
}

void MainWindow::disableRetouchControls() {
    // Retouching starts switched off; switching it on enables these.
    ui_->按钮_颜色切换->setEnabled(false);
    ui_->滑块条_画笔粗细->setEnabled(false);
    ui_->滑块条_画笔透明->setEnabled(false);
    ui_->单选框_正常模式->setEnabled(false);
    ui_->单选框_蒙版模式->setEnabled(false);
    ui_->单选框_单色模式->setEnabled(false);
}

void MainWindow::fillVideoSources() {
    camera_->listVideoSources();
}

void MainWindow::closeSplash() {
    splash_.reset();
}

void MainWindow::connectButtons() {
    connect(ui_->按钮_最小化, &QPushButton::clicked, this, &MainWindow::minimise);
    connect(ui_->按钮_退出, &QPushButton::clicked, this, &MainWindow::requestExit);
    connect(ui_->按钮_帮助, &QPushButton::clicked, this, &MainWindow::openHelp);
    connect(ui_->按钮_官方主页, &QPushButton::clicked, this, &MainWindow::openHomePage);
    connect(ui_->按钮_设置, &QPushButton::clicked, this, &MainWindow::openSettings);
    connect(ui_->按钮_打印, &QPushButton::clicked, this, &MainWindow::refusePrinting);
}

void MainWindow::minimise() {
    showMinimized();
}

void MainWindow::requestExit() {
    emit exitRequested(0);
}

void MainWindow::openHelp() {
    environment_.desktop->openUrl(QUrl::fromLocalFile(environment_.runFile(kHelpFile)));
}

void MainWindow::openHomePage() {
    showMinimized();
    environment_.desktop->openUrl(QUrl(QString::fromUtf8(kHomePage)));
}

void MainWindow::openSettings() {
    SettingsWindow settings(this);
    settings.exec();
}

void MainWindow::refusePrinting() {
    environment_.messages->information(this, QStringLiteral("提示"),
                                       QStringLiteral("暂不支持此功能"));
}
