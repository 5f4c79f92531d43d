/*
 * Puts the booth's main window together: the constructor creates the widgets, builds the feature
 * controllers around them, then runs the steps that get the booth ready. The controllers work on
 * one BoothState, BoothModes, BoothComposition and GalleryPager held by the window, and reach each
 * other through signals or small callbacks. The build steps have a fixed order, because later ones
 * dereference or connect to objects made by earlier ones. Once running, the window itself handles
 * only a few buttons; after the settings dialog it rereads the settings file and, if the picture
 * is affected, has the composite rebuilt.
 */
#include "app/main_window.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QUrl>

#include "app/booth_modes.h"
#include "app/capture/burst_controller.h"
#include "app/capture/camera_controller.h"
#include "app/capture/key_colour_controller.h"
#include "app/capture/live_key_controller.h"
#include "app/capture/subject_controller.h"
#include "app/composition/booth_composition.h"
#include "app/composition/direct_handling.h"
#include "app/composition/edit_record_controller.h"
#include "app/composition/placement_controller.h"
#include "app/composition/preview_controller.h"
#include "app/composition/save_controller.h"
#include "app/gallery/background_selector.h"
#include "app/gallery/gallery_browser.h"
#include "app/gallery/gallery_importer.h"
#include "app/home_page.h"
#include "app/retouch/mask_brush_controller.h"
#include "app/retouch/retouch_mode_controller.h"
#include "app/retouch/retouch_views.h"
#include "app/retouch/undo_controller.h"
#include "app/settings/picture_settings.h"
#include "app/settings/settings_window.h"
#include "app/printing/print_controller.h"
#include "app/printing/print_desk.h"
#include "app/printing/print_panel.h"
#include "app/sharing/guest_sharing.h"
#include "app/sharing/share_panel.h"
#include "app/sheets/sheet_controller.h"
#include "app/splash_window.h"
#include "core/booth_settings.h"
#include "core/working_folder.h"
#include "gallery/picture_cipher.h"
#include "platform/desktop_service.h"
#include "platform/message_service.h"
#include "skin/skin.h"
#include "ui_main_window.h"

namespace {

// A bare file name, turned into a full path by environment_.runFile when help is opened.
constexpr QStringView kHelpFile = u"bz.html";

} // namespace

// The argument is moved from in the initialiser list, so the body must read environment_ and not
// the parameter.
MainWindow::MainWindow(AppEnvironment environment, QWidget* parent)
    : QWidget(parent), environment_(std::move(environment)),
      ui_(std::make_unique<Ui::MainWindow>()) {
    // The caller must supply these three services; in builds without asserts nothing is checked
    // here. The printing and sharing services may be null and are tested where they are used.
    Q_ASSERT(environment_.messages && environment_.fileDialogs && environment_.desktop);
    // An environment without a working folder gets one owned by the window. This comes before the
    // build steps, since they hand environment_ to the controllers.
    if (!environment_.workingFolder) {
        ownWorkingFolder_ = std::make_unique<WorkingFolder>();
        environment_.workingFolder = ownWorkingFolder_.get();
    }
    // Creates the widgets; every step below takes its pointers from ui_, so nothing that touches a
    // control can move above this.
    ui_->setupUi(this);
    move(50, 50);
    connectButtons();
    // The modes come first because the composition and many controllers take *modes_. The
    // composition follows for the same reason, and the edit records need save_, subject_ and the
    // others their callbacks name. Sharing comes last, as it connects to the save, camera, burst
    // and subject controllers.
    buildModes();
    buildComposition();
    buildGallery();
    buildCapture();
    buildEditRecords();
    buildSheets();
    buildRetouch();
    buildSharing();

    // The pager gets its key material before the category list is filled and the last category
    // restored below.
    prepareGalleryKeys();
    // The result is ignored here; only openSettings needs to know whether something changed.
    readPictureSettings();
    applySavedSkin();
    showSplash();
    galleryPager_.resetPosition();
    galleryBrowser_->fillCategoryList();
    galleryBrowser_->restoreLastCategory();
    placement_->showAdjustmentValues();
    keyColours_->restoreSavedKeyColour();
    disableRetouchControls();
    camera_->listVideoSources();
    closeSplash();
}

// Defined here because the header only declares the classes held by unique_ptr, and deleting them
// needs the full types. The members go first and ~QWidget deletes the child controllers
// afterwards, so a controller's destructor must not use state_, modes_, composition_ or ui_.
MainWindow::~MainWindow() = default;

// Slider and edit box in pairs, for 容差, 缩放 and 移动. The fields are filled by position, so the order
// must follow AdjustmentBars. The modes and the placement controller both receive this set and so
// work on the same six widgets.
AdjustmentBars MainWindow::adjustmentBars() const {
    return {ui_->容差滚动条,      ui_->编辑框_容差调节, ui_->缩放滚动条,
            ui_->编辑框_缩放调节, ui_->移动滚动条,      ui_->编辑框_移动调节};
}

void MainWindow::buildModes() {
    Ui::MainWindow& ui = *ui_;
    // These control structs are filled by position throughout the file: two widgets of the same
    // type swapped by mistake would still compile and drive the wrong control.
    modes_ = std::make_unique<BoothModes>(BoothModeControls{
        ui.按钮_下层, ui.按钮_手动修补, ui.按钮_视频预览, ui.单选框_正常模式, ui.单选框_蒙版模式,
        ui.单选框_单色模式, ui.单选框_单层图库, ui.单选框_双层图库, ui.单选框_用户图库,
        ui.组合框_图库选择, ui.颜色选择器1, ui.颜色选择器_单色, adjustmentBars()});
}

void MainWindow::buildComposition() {
    Ui::MainWindow& ui = *ui_;
    composition_ = std::make_unique<BoothComposition>(
        CompositionControls{ui.画板1_背景, ui.画板2_前景, ui.画板3_蒙版, ui.画板3_蒙版1,
                            ui.画板4_预览, ui.画板5_合成, ui.画板11_合成, ui.画板8_前景,
                            ui.画板9_蒙版, ui.动画框2},
        *modes_, state_);
    // Created with the window as parent, which deletes it; the member is a plain pointer for
    // wiring and does not own it. The other controllers here follow the same pattern.
    placement_ = new PlacementController(
        PlacementControls{adjustmentBars(), ui.按钮_左移, ui.按钮_右移, ui.按钮_上移, ui.按钮_下移,
                          ui.按钮_放大, ui.按钮_缩小, ui.按钮_下层, ui.动画框2},
        *modes_, state_, *composition_, this);
    preview_ = new PreviewController(PreviewControls{this, ui.按钮_预览, ui.画板9_蒙版, ui.动画框2},
                                     *modes_, state_, *composition_, this);
    // Takes a callback instead of a picture, so the finished picture is asked for when it is
    // needed and not while the window is being built.
    save_ = new SaveController(
        this, ui.按钮_保存, environment_, state_, [this] { return preview_->finishedPicture(); },
        this);
    // No pointer is kept: the controller lives as a child of the window and works through its
    // connection to the button. It has the same picture source as save_, so print and save agree.
    new PrintController(
        this, ui.按钮_打印, environment_, state_, [this] { return preview_->finishedPicture(); },
        this);
    // The panel needs a queue to watch, so it exists only with a printing service. The print
    // button works either way, as PrintController answers a missing service with a message.
    if (environment_.printing)
        new PrintPanel({ui.标签_打印状态, ui.按钮_继续打印, ui.按钮_打印任务},
                       environment_.printing->queue(), this);
}

void MainWindow::buildGallery() {
    Ui::MainWindow& ui = *ui_;
    // The array's type and size are deduced, so all five boxes must be of one widget type.
    const std::array thumbnails{ui.图片框1, ui.图片框2, ui.图片框3, ui.图片框4, ui.图片框5};
    // The browser, the background selector and the importer share galleryPager_, so they work from
    // one gallery position.
    galleryBrowser_ = new GalleryBrowser(
        GalleryStripControls{this, ui.单选框_单层图库, ui.单选框_双层图库, ui.单选框_用户图库,
                             ui.组合框_图库选择, pageStripControlsOf(this, ui)},
        *modes_, environment_, galleryPager_, this);
    backgroundSelector_ = new BackgroundSelector(
        BackgroundControls{thumbnails, ui.画板1_背景, ui.画板4_预览, ui.动画框2, ui.动画框_png},
        *modes_, galleryPager_, state_, *composition_, this);
    galleryImporter_ = new GalleryImporter(ui.按钮_导入, environment_, galleryPager_, this);
    // An added row can change how many pages there are, so the browser counts them again.
    connect(galleryImporter_, &GalleryImporter::rowAdded, galleryBrowser_,
            &GalleryBrowser::refreshPageCount);
}

// subject_ must exist before the connection to loadStarted, and camera_ before burst_, which takes
// *camera_ at once. The callbacks look up subject_ and liveKey_ only when called.
void MainWindow::buildCapture() {
    Ui::MainWindow& ui = *ui_;
    subject_ = new SubjectController(SubjectControls{this, ui.按钮_加载}, environment_, state_,
                                     *composition_, this);
    keyColours_ = new KeyColourController(
        KeyColourControls{this, ui.画板6_取色, ui.颜色选择器1, ui.标签_颜色值, ui.透明标签_置颜色,
                          ui.按钮_手动加载, ui.按钮_加载清除, ui.按钮_自动加载, ui.画板5_合成,
                          ui.画板11_合成},
        environment_, state_, *composition_, this);
    camera_ = new CameraController(CameraControls{this, ui.组合框2, ui.按钮_视频预览, ui.视频设备},
                                   *modes_, environment_, this);
    // The camera is told as a load starts, whether the photo comes from a file or elsewhere,
    // because the signal belongs to the subject controller.
    connect(subject_, &SubjectController::loadStarted, camera_, &CameraController::giveWayToPhoto);
    directHandling_ = new DirectHandling(
        DirectHandlingControls{ui.画板4_预览, ui.动画框2}, *modes_, state_, *composition_,
        [this] { subject_->frameSubject(); }, this);
    liveKey_ = new LiveKeyController(LiveKeyControls{ui.视频设备, ui.画板1_背景, ui.画板5_合成},
                                     environment_, *composition_, this);
    burst_ = new BurstController(
        BurstControls{this, ui.按钮_连拍, ui.按钮_视频预览, ui.按钮_手动修补, ui.视频设备},
        environment_, *camera_, [this] { return liveKey_->keyInput(); }, this);
    // A shot, single or picked from a burst, becomes the subject and, with auto-load on, the
    // pick picture too.
    const auto takeShot = [this](const QString& path, const std::vector<std::uint8_t>& bitmap) {
        // When loadFreshShot returns false, the pick picture stays as it was.
        if (subject_->loadFreshShot(path, bitmap))
            keyColours_->takeShotAsPickPicture(bitmap);
    };
    connect(camera_, &CameraController::shotTaken, this, takeShot);
    // Each kept burst replaces the stored list of paths; it is not added to the previous one.
    connect(burst_, &BurstController::burstKept, this,
            [this](const QStringList& paths) { state_.burstShots = paths; });
    connect(burst_, &BurstController::shotPicked, this, takeShot);
}

void MainWindow::buildEditRecords() {
    // The edit records act on the other controllers only through these four callbacks, so they
    // need no pointers to them. The order must match EditRecordActions.
    EditRecordActions actions{
        [this](const QString& path) { return subject_->loadSubjectFile(path); },
        [this](Colour colour) { keyColours_->adoptKeyColour(colour); },
        [this](const GalleryRow& row, bool user) {
            backgroundSelector_->applyBackground(row, user);
        },
        [this] { return subject_->subjectFilePath(); }};
    editRecords_ = new EditRecordController(EditRecordControls{this}, *modes_, std::move(actions),
                                            environment_, state_, *composition_,
                                            galleryPager_.keyMaterial(), this);
    // save_ and editRecords_ need each other: a saved picture triggers the writing of its record,
    // and the save controller asks which files beside the picture would be replaced. save_ is
    // built first, so its half is filled in here, afterwards.
    connect(save_, &SaveController::pictureSaved, editRecords_,
            &EditRecordController::writeRecordBeside);
    save_->setFilesBeside(
        [this](const QString& picture) { return editRecords_->filesReplacedBeside(picture); });
    // A record chosen as the photo to load is passed on to be restored; the first action above
    // lets that load the subject through subject_ again.
    connect(subject_, &SubjectController::editRecordChosen, editRecords_,
            &EditRecordController::restore);
}

void MainWindow::buildSheets() {
    // Each callback is evaluated when the sheet controller calls it, so a sheet uses the picture
    // and settings of that moment.
    SheetController::Pictures pictures{
        [this] { return preview_->finishedPicture(); },
        [this](const SubjectState& subject) { return preview_->finishedPictureWith(subject); },
        [this] { return subject_->subjectFilePath(); },
        [this]() -> std::optional<MatteOptions> {
            // The options are handed over only while a matte is in use; otherwise the answer is
            // nullopt, which keeps leftover options from being applied.
            const CompositionSettings now = composition_->settings();
            return now.matte ? std::optional(now.matteOptions) : std::nullopt;
        }};
    sheets_ = new SheetController(SheetControls{this, ui_->按钮_一寸照, ui_->按钮_大头贴},
                                  environment_, state_, std::move(pictures), this);
}

// Undo is built first because the brush takes it by reference, and the mode controller last
// because it takes the brush, the views and undo.
void MainWindow::buildRetouch() {
    Ui::MainWindow& ui = *ui_;
    undo_ = new UndoController(UndoControls{this, ui.按钮_撤消, ui.按钮_恢复, ui.画板3_蒙版,
                                            ui.画板3_蒙版1, ui.画板9_蒙版, ui.画板1_背景,
                                            ui.画板2_前景, ui.画板4_预览},
                               *modes_, *composition_, *environment_.messages, this);
    brush_ = new MaskBrushController(
        BrushControls{ui.滑块条_画笔粗细, ui.透明标签_画笔大小, ui.滑块条_画笔透明,
                      ui.透明标签_画笔透明, ui.按钮_颜色切换, ui.画板4_预览, ui.画板3_蒙版1,
                      ui.画板3_蒙版, ui.画板9_蒙版, ui.画板1_背景, ui.画板2_前景},
        *modes_, *composition_, *undo_, this);
    views_ = new RetouchViews(ViewControls{ui.单选框_正常模式, ui.单选框_蒙版模式,
                                           ui.单选框_单色模式, ui.颜色选择器_单色, ui.画板1_背景,
                                           ui.画板3_蒙版, ui.画板4_预览, ui.动画框2, ui.图片框6},
                              *modes_, *composition_, this);
    // Applying a new background makes the one saved by the views out of date, so they are told to
    // forget it.
    connect(backgroundSelector_, &BackgroundSelector::backgroundApplied, views_,
            &RetouchViews::forgetSavedBackground);
    // The first list holds the move, zoom, camera, burst and load buttons, the second the retouch
    // tools. The second names the same six widgets as disableRetouchControls, so a tool added to
    // one belongs in the other.
    retouchMode_ = new RetouchModeController(
        RetouchModeControls{this,
                            ui.按钮_手动修补,
                            ui.透明标签_禁止,
                            {ui.按钮_上移, ui.按钮_下移, ui.按钮_左移, ui.按钮_右移, ui.按钮_放大,
                             ui.按钮_缩小, ui.按钮_视频预览, ui.按钮_连拍, ui.按钮_加载},
                            {ui.按钮_颜色切换, ui.滑块条_画笔粗细, ui.滑块条_画笔透明,
                             ui.单选框_正常模式, ui.单选框_蒙版模式, ui.单选框_单色模式},
                            ui.画板1_背景},
        RetouchParts{*modes_, *composition_, *brush_, *views_, *undo_, *environment_.messages,
                     environment_.runFile(BoothSettings::kFileName)},
        this);
}

// Without a sharing service this returns early, leaving no panel and no connections, and the rest
// of the window works unchanged.
void MainWindow::buildSharing() {
    GuestSharing* sharing = environment_.sharing;
    if (!sharing)
        return;
    Ui::MainWindow& ui = *ui_;
    auto* panel = new SharePanel(
        SharePanelControls{this, ui.分组框_扫码, ui.图片框_二维码, ui.标签_取片码,
                           ui.标签_分享链接, ui.按钮_撤回照片, ui.按钮_收起二维码, ui.标签_WiFi,
                           ui.图片框_WiFi二维码},
        *sharing, *environment_.messages, this);
    // The service is the context object, so the connection ends with it and the captured pointer
    // is not used after its destruction.
    connect(save_, &SaveController::pictureSaved, sharing,
            [sharing](const QString& path) { sharing->shareFile(path, SharedKind::Picture); });
    // Connected after the shot became the subject, so the shot joins the new guest's pictures.
    const auto shareShot = [sharing](const QString& path) { sharing->shareShot(path); };
    connect(camera_, &CameraController::shotTaken, sharing, shareShot);
    connect(burst_, &BurstController::shotPicked, sharing, shareShot);
    // A new load starts a new guest's set first and then clears the panel, which would otherwise
    // go on showing the previous guest's code.
    connect(subject_, &SubjectController::loadStarted, panel, [sharing, panel] {
        sharing->startNewSubject();
        panel->clear();
    });
    connect(sharing, &GuestSharing::shareFailed, this, [this](const QString& why) {
        environment_.messages->information(this, QStringLiteral("提示"), why);
    });
}

// The stored setting goes through usableGalleryKeyMaterial before it reaches the pager, so the
// pager never sees the raw value.
void MainWindow::prepareGalleryKeys() {
    const BoothSettings settings(environment_.runFile(BoothSettings::kFileName));
    galleryPager_.setKeyMaterial(usableGalleryKeyMaterial(settings.galleryKeyMaterial()));
}

// Refreshes the state from the settings file and reports whether the picture is affected. It runs
// once at start and again after each visit to the settings dialog.
bool MainWindow::readPictureSettings() {
    const BoothSettings settings(environment_.runFile(BoothSettings::kFileName));
    QImage plate = PictureSettings::storedCleanPlate(environment_);
    // Compared before the assignments below overwrite the old values. A plate added or removed
    // shows as a difference in isNull; the pixels are compared only when there is a stored plate.
    // With a width of 1200 in the state and 1800 in the file, the result is true even if all else
    // is equal.
    const bool changed = state_.refinedMatte != settings.refinedMatte() ||
                         state_.finishedWidth != settings.finishedWidth() ||
                         state_.cleanPlate.isNull() != plate.isNull() ||
                         (!plate.isNull() && plate != state_.cleanPlate);
    state_.refinedMatte = settings.refinedMatte();
    state_.finishedWidth = settings.finishedWidth();
    // Not part of the comparison: a change to auto framing alone is stored but returns false, so
    // the current composite is not rebuilt for it.
    state_.autoFraming = settings.autoFraming();
    // The fine cut's mask bytes are soft: the mask view shows the alpha each gives the picture.
    ui_->画板3_蒙版1->setDisplayTable(state_.refinedMatte ? alphasOfMasks()
                                                          : std::vector<std::uint8_t>());
    // With nothing changed, the plate just read equals the one held, and the held one stays.
    if (changed)
        state_.cleanPlate = std::move(plate);
    return changed;
}

void MainWindow::applySavedSkin() {
    applySkin(BoothSettings(environment_.runFile(BoothSettings::kFileName)).skin());
}

// User input is left out while the splash paints, so clicks wait in the queue and no button runs
// in a half-prepared window.
void MainWindow::showSplash() {
    splash_ = std::make_unique<SplashWindow>();
    splash_->show();
    // Let it paint before the slower steps run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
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

void MainWindow::closeSplash() {
    // Deletes the splash at once, with no event loop needed, which matters because this is still
    // inside the constructor.
    splash_.reset();
}

// Runs before the controllers exist, which works because the slots run only on a click.
void MainWindow::connectButtons() {
    connect(ui_->按钮_最小化, &QPushButton::clicked, this, &MainWindow::showMinimized);
    // Only announces the wish to end, with exit code 0; the window does not close itself.
    connect(ui_->按钮_退出, &QPushButton::clicked, this, [this] { emit exitRequested(0); });
    connect(ui_->按钮_帮助, &QPushButton::clicked, this, &MainWindow::openHelp);
    connect(ui_->按钮_官方主页, &QPushButton::clicked, this, &MainWindow::openHomePage);
    connect(ui_->按钮_设置, &QPushButton::clicked, this, &MainWindow::openSettings);
}

void MainWindow::openHelp() {
    environment_.desktop->openUrl(QUrl::fromLocalFile(environment_.runFile(kHelpFile)));
}

void MainWindow::openHomePage() {
    // Minimised first, so the booth window does not cover the page that opens.
    showMinimized();
    environment_.desktop->openUrl(QUrl(QString::fromUtf8(kHomePage)));
}

// exec blocks until the dialog closes. The settings are then reread whatever its result, so the
// file decides what changed.
void MainWindow::openSettings() {
    SettingsWindow settings(environment_, galleryBrowser_, this);
    settings.exec();
    // A new way of cutting out, a new clean plate or a new finished size shows at once: the
    // subject is decoded again for a new size.
    const int finishedWidth = state_.finishedWidth;
    // The old width had to be kept because readPictureSettings overwrites it. That call stands
    // first in the condition so that the state is refreshed even when no subject is loaded; with
    // the operands swapped, a new setting would be missed until later.
    if (!readPictureSettings() || !state_.subject.subjectPicture)
        return;
    // Going from 1200 to 1800 decodes the subject again and then rebuilds; changing only the matte
    // or the plate skips straight to the rebuild.
    if (state_.finishedWidth != finishedWidth)
        subject_->reloadForFinishedSize();
    composition_->rebuildComposite();
}

