/*
 * Maps each request onto one static QFileDialog call, which returns when the dialog closes and
 * gives an empty string on cancel.
 */
#include "platform/file_dialog_service.h"

#include <QFileDialog>

QString QtFileDialogService::openFile(QWidget* parent, const QString& title,
                                      const QString& filter) {
    // The empty folder leaves the starting place to Qt.
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

QString QtFileDialogService::saveFile(QWidget* parent, const QString& title, const QString& filter,
                                      const QString& proposedPath) {
    return QFileDialog::getSaveFileName(parent, title, proposedPath, filter);
}

QString QtFileDialogService::saveFileOfType(QWidget* parent, const QString& title,
                                            const QString& filter, const QString& proposedPath,
                                            QString& chosenFilter) {
    // Qt also reads this string as the filter to preselect, so a value left by the caller must not
    // reach it.
    chosenFilter.clear();
    return QFileDialog::getSaveFileName(parent, title, proposedPath, filter, &chosenFilter,
                                        QFileDialog::DontConfirmOverwrite);
}
