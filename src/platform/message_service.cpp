/*
 * Shows each message in a blocking QMessageBox and, for questions, turns the pressed button into a
 * bool.
 */
#include "platform/message_service.h"

#include <QMessageBox>

void QtMessageService::information(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

// Closing the box or pressing Escape counts as Cancel and gives false; Enter accepts, as OK is the
// default.
bool QtMessageService::question(QWidget* parent, const QString& title, const QString& text) {
    return QMessageBox::question(parent, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
}

bool QtMessageService::questionCancelFirst(QWidget* parent, const QString& title,
                                           const QString& text) {
    return QMessageBox::question(parent, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
}
