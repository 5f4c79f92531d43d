/*
 * Builds the platform services, the print queue and desk and the sharing as locals of main(),
 * hands them to the main window and runs the event loop. The window holds pointers to them, so
 * they are declared before it and destroyed after it.
 */
#include <QApplication>
#include <QDir>

#include "app/app_environment.h"
#include "app/main_window.h"
#include "app/printing/print_desk.h"
#include "app/sharing/guest_sharing.h"
#include "core/booth_settings.h"
#include "core/picture_files.h"
#include "core/qt_translations.h"
#include "core/working_folder.h"
#include "imaging/allocator_tuning.h"
#include "platform/desktop_service.h"
#include "platform/file_dialog_service.h"
#include "platform/message_service.h"
#include "printing/cups_printers.h"
#include "printing/ipp_printer.h"
#include "printing/print_queue.h"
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
    WorkingFolder workingFolder;
    // Needs the QApplication built above. It is the program's own folder, so the files kept there
    // do not depend on the current directory.
    const QString runDirectory = QCoreApplication::applicationDirPath();
    // The print queue outlives the window: its pages and journal live in the run directory.
    PrintQueue printQueue(QDir(runDirectory).filePath(QStringLiteral("dyrw")), connectToPrinter);
    // Keeps working with the queue, so it is declared after it.
    PrintDesk printDesk(printQueue, systemPrinters, connectToPrinter, messages,
                        QDir(runDirectory).filePath(QString::fromUtf16(BoothSettings::kFileName)));
    // Guests' pictures and their index live in the run directory too; the server starts when
    // sharing is on.
    GuestSharing sharing(QDir(runDirectory).filePath(QStringLiteral("fx")),
                         QDir(runDirectory).filePath(QString::fromUtf16(BoothSettings::kFileName)));
    sharing.applyChoices();
    sharing.lookForWifi();
    MainWindow window(AppEnvironment{runDirectory, &messages, &fileDialogs, &desktop, &camera,
                                     &printDesk, &workingFolder, &sharing});
    // A request to exit ends app.exec(), after which main() returns and the locals are destroyed
    // in reverse order.
    QObject::connect(&window, &MainWindow::exitRequested, &app, &QCoreApplication::exit);
    window.show();
    app.exec();
    // The result is 0 whatever code the event loop ended with.
    return 0;
}
