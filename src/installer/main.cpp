#include <QApplication>

#include "core/qt_translations.h"
#include "installer/installer_environment.h"
#include "installer/installer_services.h"
#include "installer/installer_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installChineseQtTranslations(app);
    QtInstallerMessages messages;
    QtFolderDialog folderDialog;
    InstallerWindow window(systemInstallerEnvironment(&messages, &folderDialog));
    QObject::connect(&window, &InstallerWindow::exitRequested, &app, &QCoreApplication::exit);
    window.show();
    return app.exec();
}
