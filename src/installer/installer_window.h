#pragma once

#include <memory>

#include <QPoint>
#include <QWidget>

#include "installer/installer_environment.h"

namespace Ui {
class InstallerWindow;
}

struct ExtractionResult;
class ZipComponent;

// The installer's one window: the agreement screen, the directory screen and
// the installing / finished screen, all made by showing and hiding the controls of
// installer_window.ui. The window draws its own frame (a painted picture); the close mark lies over
// the painted close glyph and the title bar drags the window.
class InstallerWindow : public QWidget {
    Q_OBJECT
public:
    // `environment`'s services must outlive the window.
    explicit InstallerWindow(InstallerEnvironment environment, QWidget* parent = nullptr);
    ~InstallerWindow() override;

    Ui::InstallerWindow& ui() { return *ui_; }
    const InstallerEnvironment& environment() const { return environment_; }
    // The program's path under the install folder: 编辑框1 + "/Lumivex/lumivex", made absolute.
    QString targetPath() const;

signals:
    // The user ended the installer (取消, the close mark, 完成); the program entry ends the event
    // loop. Nothing is written first.
    void exitRequested(int code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectControls();
    void showDirectoryScreen();
    void showAgreementScreen();
    void chooseInstallFolder();
    void install();
    void showProgress(int percentage);
    void showFinished();
    void writeLauncher();
    void reportFailure(const ExtractionResult& result, const QString& installFolder);
    bool dragByTitleBar(QEvent* event);

    InstallerEnvironment environment_;
    std::unique_ptr<Ui::InstallerWindow> ui_;
    ZipComponent* zip_ = nullptr; // a child of the window: `ZIP压缩`
    QPoint dragStart_;            // where the title bar was grabbed, relative to the window
    bool dragging_ = false;
};
