#include "platform/file_dialog_service.h"

#include <QFileDialog>

QString QtFileDialogService::openFile(QWidget* parent, const QString& title,
                                      const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}
