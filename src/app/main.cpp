#include <QApplication>

#include "app/app_environment.h"
#include "app/main_window.h"
#include "core/picture_files.h"
#include "core/qt_translations.h"
#include "core/working_folder.h"
#include "imaging/allocator_tuning.h"
#include "platform/desktop_service.h"
#include "platform/file_dialog_service.h"
#include "platform/message_service.h"
#include "platform/print_service.h"
#include "platform/qt_video_source.h"

int main(int argc, char** argv) {
    keepImageBuffersInHeap();
    ignoreFileSizeSignal();
    QApplication app(argc, argv);
    installChineseQtTranslations(app);
    QtMessageService messages;
    QtFileDialogService fileDialogs;
    QtDesktopService desktop;
    QtVideoSource camera;
    QtPrintService printer;
    WorkingFolder workingFolder;
    MainWindow window(AppEnvironment{QCoreApplication::applicationDirPath(), &messages,
                                     &fileDialogs, &desktop, &camera, &printer, &workingFolder});
    QObject::connect(&window, &MainWindow::exitRequested, &app, &QCoreApplication::exit);
    window.show();
    app.exec();
    return 0;
}
