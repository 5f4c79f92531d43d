/*
 * Derives the installer's paths from a few base folders; the joins are textual and do not check
 * that anything exists.
 */
#include "installer/installer_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include "installer/package_layout.h"

QString InstallerEnvironment::packagePath() const {
    return QDir(installerDirectory).filePath(kPackageFileName.toString());
}

QString InstallerEnvironment::defaultInstallFolder() const {
    return QDir(homeDirectory).filePath(kProductFolder.toString());
}

InstallerEnvironment systemInstallerEnvironment(MessageService* messages,
                                                FolderDialogService* folderDialog) {
    // The values follow the member order of the struct. A QCoreApplication must already exist, as
    // applicationDirPath() depends on it.
    return InstallerEnvironment{
        QCoreApplication::applicationDirPath(),
        QDir::homePath(),
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
        messages,
        folderDialog,
    };
}
