#include "installer/installer_window.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>

#include "installer/archive_extractor.h"
#include "installer/desktop_launcher.h"
#include "installer/folder_browser.h"
#include "installer/installer_texts.h"
#include "installer/package_layout.h"
#include "installer/zip_component.h"
#include "platform/message_service.h"
#include "skin/skin.h"
#include "ui_installer_window.h"

namespace {

// The painted title bar's height: pressing there (outside the close mark) drags the window.
constexpr int kTitleBarHeight = 30;

} // namespace

InstallerWindow::InstallerWindow(InstallerEnvironment environment, QWidget* parent)
    : QWidget(parent), environment_(std::move(environment)),
      ui_(std::make_unique<Ui::InstallerWindow>()) {
    Q_ASSERT(environment_.messages && environment_.folderDialog);
    ui_->setupUi(this);
    setWindowFlag(Qt::FramelessWindowHint);
    move(50, 50);
    ui_->编辑框1->setText(QDir::toNativeSeparators(environment_.defaultInstallFolder()));
    zip_ = new ZipComponent(this);
    connectControls();
    applySkin(kInstallerSkin);
}

InstallerWindow::~InstallerWindow() = default;

QString InstallerWindow::targetPath() const {
    QString folder = ui_->编辑框1->text();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // A folder typed relative to the installer's working folder is where extraction put it.
    return QFileInfo(folder + kProductFolder.toString() + u'/' + kProgramFileName.toString())
        .absoluteFilePath();
}

void InstallerWindow::connectControls() {
    connect(ui_->超级按钮_我同意, &QPushButton::clicked, this,
            &InstallerWindow::showDirectoryScreen);
    connect(ui_->超级按钮_上一步, &QPushButton::clicked, this,
            &InstallerWindow::showAgreementScreen);
    connect(ui_->超级按钮_目录, &QPushButton::clicked, this, &InstallerWindow::chooseInstallFolder);
    connect(ui_->超级按钮_取消, &QPushButton::clicked, this, [this] { emit exitRequested(0); });
    connect(ui_->超级按钮_安装, &QPushButton::clicked, this, &InstallerWindow::install);
    connect(zip_, &ZipComponent::progress, this, &InstallerWindow::showProgress);
    ui_->透明标签1->installEventFilter(this);
    ui_->图片框1->installEventFilter(this);
}

bool InstallerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->透明标签1 && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit exitRequested(0); // on press, before the button is released
        return true;
    }
    if (watched == ui_->图片框1 && dragByTitleBar(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool InstallerWindow::dragByTitleBar(QEvent* event) {
    // The picture gets other events too (paint, style change): only a mouse event is cast.
    const auto mouse = [event] { return static_cast<const QMouseEvent*>(event); };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        dragging_ =
            mouse()->button() == Qt::LeftButton && mouse()->position().y() < kTitleBarHeight;
        dragStart_ = mouse()->position().toPoint();
        return dragging_;
    case QEvent::MouseMove:
        if (dragging_)
            move(mouse()->globalPosition().toPoint() - dragStart_);
        return dragging_;
    case QEvent::MouseButtonRelease:
        return std::exchange(dragging_, false);
    default:
        return false;
    }
}

void InstallerWindow::showDirectoryScreen() {
    ui_->超级按钮_上一步->show();
    ui_->编辑框1->show();
    ui_->超级按钮_目录->show();
    ui_->超级按钮_我同意->hide();
    ui_->编辑框2->hide();
    ui_->透明标签2->setText(kDirectoryPrompt.toString());
}

void InstallerWindow::showAgreementScreen() {
    ui_->超级按钮_上一步->hide();
    ui_->编辑框1->hide();
    ui_->超级按钮_目录->hide();
    ui_->超级按钮_我同意->show();
    ui_->编辑框2->show();
    ui_->透明标签2->setText(kAgreementPrompt.toString());
}

void InstallerWindow::chooseInstallFolder() {
    ui_->编辑框1->setText(
        browseForFolder(*environment_.folderDialog, kFolderBrowseTitle.toString()));
    if (ui_->编辑框1->text().isEmpty())
        ui_->编辑框1->setText(QDir::toNativeSeparators(environment_.defaultInstallFolder()));
}

void InstallerWindow::install() {
    if (ui_->超级按钮_安装->text() == kFinishCaption) {
        emit exitRequested(0);
        return;
    }
    ui_->进度条->show();
    ui_->进度提示标签->show();
    const QString installFolder = ui_->编辑框1->text();
    const ExtractionResult result =
        zip_->extractArchive(environment_.packagePath(), installFolder, kOperatorDataFiles);
    if (!result.succeeded())
        reportFailure(result, installFolder);
}

// The `ZIP压缩` progress handler. It runs inside the extraction, so it repaints the bar and the
// text itself: no event is handled until the extraction returns.
void InstallerWindow::showProgress(int percentage) {
    ui_->进度条->setValue(percentage);
    ui_->进度提示标签->setText(progressText(ui_->进度条->value()));
    if (percentage >= 100)
        showFinished();
    ui_->进度条->repaint();
    ui_->进度提示标签->repaint();
}

void InstallerWindow::showFinished() {
    ui_->进度提示标签->setText(kProgressFinished.toString());
    ui_->超级按钮_安装->setText(kFinishCaption.toString());
    ui_->超级按钮_上一步->hide();
    ui_->编辑框1->hide();
    ui_->超级按钮_目录->hide();
    ui_->透明标签2->setText(kFinishedPrompt.toString());
    writeLauncher();
}

// Called from the final progress report, after the files are in place; a launcher that cannot
// be written is reported, the installation itself stands.
void InstallerWindow::writeLauncher() {
    ShortcutRequest shortcut;
    shortcut.name = kShortcutName.toString();
    shortcut.targetPath = targetPath();
    // The program's own icon beside it; a package without one gets the theme's program icon.
    const QString icon =
        QFileInfo(shortcut.targetPath).path() + u'/' + kProgramIconFileName.toString();
    if (QFileInfo::exists(icon))
        shortcut.icon = icon;
    QString reason;
    if (!createShortcut(environment_.desktopDirectory, shortcut, &reason))
        environment_.messages->information(
            this, kMessageTitle.toString(),
            launcherFailureMessage(launcherPath(environment_.desktopDirectory, shortcut.name),
                                   reason));
}

void InstallerWindow::reportFailure(const ExtractionResult& result, const QString& installFolder) {
    environment_.messages->information(
        this, kMessageTitle.toString(),
        failureMessage(result, environment_.packagePath(), installFolder));
}
