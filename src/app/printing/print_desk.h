#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QObject>
#include <QString>

#include "printing/print_paper.h"
#include "printing/print_queue.h"

class MessageService;
class QWidget;

// A picture offered for printing: the booth's finished picture or a sheet made for its paper.
struct PrintPicture {
    QImage picture;
    std::optional<PrintPaper> paper; // a sheet's own paper; none: the operator chooses
    std::string title;
};

// Where every print of the booth starts: the print window for the operator's choices, then the
// booth's print queue. With no printer installed, a message says how to add one.
class PrintDesk : public QObject {
    Q_OBJECT
public:
    using PrinterList = std::function<std::vector<PrinterEntry>()>;

    // `connect` reaches a printer to ask for its papers, off the window's thread; the choices and
    // the copy cap are kept in `settingsPath` (pzsz.ini).
    PrintDesk(PrintQueue& queue, PrinterList printers, PrintQueue::Connect connect,
              MessageService& messages, QString settingsPath, QObject* parent = nullptr);

    // Opens the print window over `parent` once the system's printers are known, without
    // waiting for either; 打印 adds the picture to the queue.
    void offer(QWidget* parent, PrintPicture picture);

    PrintQueue& queue() { return queue_; }

private:
    void openWindow(QWidget* parent, const PrintPicture& picture,
                    std::vector<PrinterEntry> printers);
    void askForPapers(class PrintWindow* window, const std::string& uri);
    void keepChoices(const struct PrintChoice& chosen, bool paperChosen);

    PrintQueue& queue_;
    PrinterList printers_;
    PrintQueue::Connect connect_;
    MessageService& messages_;
    QString settingsPath_;
    bool asking_ = false; // the printers are being asked for
};
