#pragma once

#include <QString>

class FolderDialogService;
class MessageService;

// What the installer window needs from outside: the folder it runs from (the package lies there),
// the user's home folder (the default install folder lies in it), the desktop folder (the
// launcher goes there) and the services that talk to the user. The services are not owned and
// must outlive the window.
struct InstallerEnvironment {
    QString installerDirectory;
    QString homeDirectory;
    QString desktopDirectory;
    MessageService* messages = nullptr;
    FolderDialogService* folderDialog = nullptr;

    // The package beside the installer: installer folder + "/lumivex.zip".
    QString packagePath() const;
    // The home folder + "/Lumivex".
    QString defaultInstallFolder() const;
};

// The running installer's environment: its own folder, the home folder and the desktop folder
// (QStandardPaths, which follows XDG_DESKTOP_DIR of the user's user-dirs.dirs).
InstallerEnvironment systemInstallerEnvironment(MessageService* messages,
                                                FolderDialogService* folderDialog);
