/*
 * Starts the Qt application, shows the installer window over its message and folder services, and
 * runs the event loop until the window asks to exit.
 */
#include <QApplication>

#include "core/qt_translations.h"
#include "installer/installer_environment.h"
#include "installer/installer_window.h"
#include "platform/folder_dialog_service.h"
#include "platform/message_service.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installChineseQtTranslations(app);
    // Both services are declared before the window, so they are destroyed after it.
    QtMessageService messages;
    QtFolderDialogService folderDialog;
    InstallerWindow window(systemInstallerEnvironment(&messages, &folderDialog));
    QObject::connect(&window, &InstallerWindow::exitRequested, &app, &QCoreApplication::exit);
    window.show();
    return app.exec();
}
