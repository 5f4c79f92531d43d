#include "platform/folder_dialog_service.h"

#include <QEventLoop>
#include <QFileDialog>

// The dialog runs in a local event loop rather than exec(), so that without a parent it is not
// modal and the caller still resumes only when it closes.
QString QtFolderDialogService::existingFolder(QWidget* parent, const QString& title,
                                              const QString& startFolder) {
    QFileDialog dialog(parent, title, startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::NonModal);
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.show();
    loop.exec();
    const QStringList chosen = dialog.selectedFiles();
    return dialog.result() == QDialog::Accepted && !chosen.isEmpty() ? chosen.front() : QString();
}
