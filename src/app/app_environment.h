#pragma once

#include <QDir>
#include <QString>
#include <QStringView>

class DesktopService;
class FileDialogService;
class GuestSharing;
class MessageService;
class PrintDesk;
class VideoSource;
class WorkingFolder;

// What the main window needs from outside: the folder the program runs from (its data files and
// settings live there) and the services that talk to the operator or the desktop. The services
// are not owned; whoever creates the window keeps them alive longer than the window.
struct AppEnvironment {
    QString runDirectory;
    MessageService* messages = nullptr;
    FileDialogService* fileDialogs = nullptr;
    DesktopService* desktop = nullptr;
    VideoSource* camera = nullptr;   // null: no capture source
    PrintDesk* printing = nullptr;   // null: printing is not offered
    // The run's private folder for shots; null: the main window makes its own.
    WorkingFolder* workingFolder = nullptr;
    GuestSharing* sharing = nullptr; // null: nothing is shared with guests

    // The full path of a file in the run directory.
    QString runFile(QStringView name) const { return QDir(runDirectory).filePath(name.toString()); }
};
