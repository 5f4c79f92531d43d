#include "installer/installer_services.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>

#include "installer/folder_browser.h"

void QtInstallerMessages::information(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

// Without an owner the dialog is not modal, like the shell's folder browser: the installer window
// stays usable while it is open (its close mark still ends the program), and the call returns when
// the dialog closes.
QString QtFolderDialog::existingFolder(const FolderBrowseRequest& request) {
    QFileDialog dialog(request.owner, request.title, request.initialFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, !request.includeFiles);
    dialog.setWindowModality(request.owner ? Qt::WindowModal : Qt::NonModal);
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.show();
    loop.exec();
    const QStringList chosen = dialog.selectedFiles();
    return dialog.result() == QDialog::Accepted && !chosen.isEmpty() ? chosen.front() : QString();
}
