#include "app/printing/print_desk.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include "app/printing/print_window.h"
#include "core/booth_settings.h"
#include "platform/message_service.h"

namespace {

const QString kNoPrinter =
    QStringLiteral("没有找到打印机，照片没有打印。\n"
                   "请先添加打印机：在系统设置的“打印机”中添加（或运行 system-config-printer），"
                   "也可以在浏览器中打开 http://localhost:631 添加；添加后再点“打印”。");

} // namespace

PrintDesk::PrintDesk(PrintQueue& queue, PrinterList printers, PrintQueue::Connect connect,
                     MessageService& messages, QString settingsPath, QObject* parent)
    : QObject(parent), queue_(queue), printers_(std::move(printers)), connect_(std::move(connect)),
      messages_(messages), settingsPath_(std::move(settingsPath)) {}

// The system is asked for its printers off the window's thread (a scheduler that does not answer
// must not freeze the booth); the window opens when they are known. Offers made meanwhile are
// the same click repeated and are let go.
void PrintDesk::offer(QWidget* parent, PrintPicture picture) {
    if (asking_)
        return;
    asking_ = true;
    auto* watcher = new QFutureWatcher<std::vector<PrinterEntry>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, owner = QPointer<QWidget>(parent), picture = std::move(picture)] {
                asking_ = false;
                watcher->deleteLater();
                if (owner)
                    openWindow(owner, picture, watcher->result());
            });
    watcher->setFuture(QtConcurrent::run(printers_));
}

void PrintDesk::openWindow(QWidget* parent, const PrintPicture& picture,
                           std::vector<PrinterEntry> printers) {
    if (printers.empty()) {
        messages_.information(parent, QStringLiteral("提示"), kNoPrinter);
        return;
    }
    const BoothSettings settings(settingsPath_);
    auto* window =
        new PrintWindow({picture.picture, std::move(printers), picture.paper,
                         settings.printCopyCap(), queue_.pagesPerPaper(), settings.printChoices()},
                        parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &PrintWindow::printerChosen, this,
            [this, window](const std::string& uri) { askForPapers(window, uri); });
    connect(window, &QDialog::accepted, this, [this, window, picture] {
        const PrintChoice chosen = window->choice();
        keepChoices(chosen, !picture.paper);
        queue_.add({picture.picture, chosen.layout, chosen.copies, chosen.printer, picture.title});
    });
    askForPapers(window, window->choice().printer.uri);
    window->open();
}

// The printer is kept for every print; the paper, border and size only when the operator chose
// them (a sheet brings its own).
void PrintDesk::keepChoices(const PrintChoice& chosen, bool paperChosen) {
    BoothSettings settings(settingsPath_);
    BoothSettings::PrintChoices kept = settings.printChoices();
    kept.printerUri = QString::fromStdString(chosen.printer.uri);
    if (paperChosen) {
        kept.media = QString::fromStdString(chosen.layout.paper.media);
        kept.whiteBorder = chosen.layout.whiteBorder;
        kept.fill = chosen.layout.fit == PageFit::Fill;
    }
    settings.setPrintChoices(kept);
}

// The printer's own papers arrive when it answers; a window closed meanwhile is left alone.
void PrintDesk::askForPapers(PrintWindow* window, const std::string& uri) {
    auto* watcher = new QFutureWatcher<std::vector<std::string>>(window);
    connect(watcher, &QFutureWatcherBase::finished, window,
            [window, watcher, uri] { window->offerPapers(uri, watcher->result()); });
    watcher->setFuture(QtConcurrent::run([connect = connect_, uri] {
        const std::unique_ptr<PrinterConnection> printer = connect(uri);
        return printer ? printer->mediaSupported() : std::vector<std::string>{};
    }));
}
