#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringView>

class FileDialogService;
class MessageService;
class PrintService;
class QWidget;

// The services a sheet window saves and prints through.
struct SheetServices {
    MessageService* messages = nullptr;
    FileDialogService* fileDialogs = nullptr;
    PrintService* printer = nullptr; // null: no printing on this system
    // pzsz.ini: the windows open with the choices they were left with; empty: not kept.
    QString settingsPath;
};

// Asks for a file name (a dated one in the Pictures folder offered) and writes the sheet there as
// a 300 dpi JPEG, whole or not at all; a "提示" message tells how it went. Cancel does nothing.
void saveSheet(QWidget* parent, const SheetServices& services, const QImage& sheet,
               QStringView namePrefix);

// Prints the sheet at its size on paper of `paperMillimetres`; a "提示" message tells how it went
// unless the operator cancelled.
void printSheet(QWidget* parent, const SheetServices& services, const QImage& sheet,
                QSizeF paperMillimetres);
