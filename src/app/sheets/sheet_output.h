#pragma once

#include <QImage>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringView>

#include "printing/print_paper.h"
#include "sharing/shared_item.h"

class FileDialogService;
class GuestSharing;
class MessageService;
class PrintDesk;
class QWidget;

// The services a sheet window saves and prints through.
struct SheetServices {
    MessageService* messages = nullptr;
    FileDialogService* fileDialogs = nullptr;
    PrintDesk* printing = nullptr; // null: no printing on this system
    GuestSharing* sharing = nullptr; // null: sheets are not shared with guests
    // pzsz.ini: the windows open with the choices they were left with; empty: not kept.
    QString settingsPath;
};

// Asks for a file name (a dated one in the Pictures folder offered) and writes the sheet there as
// a 300 dpi JPEG, whole or not at all; a "提示" message tells how it went. Cancel does nothing.
// While sharing is on, the sheet written is the one shared with its guest (its QR code on it, in
// `codePlace` when given, else in the bottom right corner).
void saveSheet(QWidget* parent, const SheetServices& services, const QImage& sheet,
               QStringView namePrefix, SharedKind kind, QRect codePlace = {});

// Opens the print window for the sheet on its own paper (the sheet is made at that paper's size).
void printSheet(QWidget* parent, const SheetServices& services, const QImage& sheet,
                const PrintPaper& paper, const char* title, SharedKind kind,
                QRect codePlace = {});
