#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringView>

#include "printing/print_paper.h"

class FileDialogService;
class MessageService;
class PrintDesk;
class QWidget;

// The services a sheet window saves and prints through.
struct SheetServices {
    MessageService* messages = nullptr;
    FileDialogService* fileDialogs = nullptr;
    PrintDesk* printing = nullptr; // null: no printing on this system
    // pzsz.ini: the windows open with the choices they were left with; empty: not kept.
    QString settingsPath;
};

// Asks for a file name (a dated one in the Pictures folder offered) and writes the sheet there as
// a 300 dpi JPEG, whole or not at all; a "提示" message tells how it went. Cancel does nothing.
void saveSheet(QWidget* parent, const SheetServices& services, const QImage& sheet,
               QStringView namePrefix);

// Opens the print window for the sheet on its own paper (the sheet is made at that paper's size).
void printSheet(QWidget* parent, const SheetServices& services, const QImage& sheet,
                const PrintPaper& paper, const char* title);
