#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QImage>
#include <QString>

#include "printing/print_job.h"
#include "printing/print_page.h"
#include "printing/printer_connection.h"

// A picture to print, laid out on the paper by the queue itself, off the caller's thread.
struct PrintRequest {
    QImage picture;
    PageLayout layout;
    int copies = 1;
    PrinterEntry printer;
    std::string title;
};

// The booth's own print queue on top of the printers' queues: one job at a time per printer,
// sent only when the printer can print, followed until its pages are out. A printer that stops
// (out of paper, jammed, off) pauses its part of the queue with the reasons; it goes on by itself
// when the printer reports itself ready again, or when the operator resumes it. A job cut short
// is sent again for the copies still missing, so no job is lost and none printed twice. Jobs and
// the pages printed per paper are kept in a folder across a restart.
//
// Every call returns at once; the printers are spoken to on one worker thread per printer.
class PrintQueue {
public:
    using Connect = std::function<std::unique_ptr<PrinterConnection>(const std::string& uri)>;
    struct Timing {
        std::chrono::milliseconds poll{500};     // how often a sent job is asked about
        std::chrono::milliseconds recheck{3000}; // how often a paused printer is asked about
    };

    // `folder` holds the journal and the pages waiting to print; it is created when missing.
    PrintQueue(QString folder, Connect connect, Timing timing);
    PrintQueue(QString folder, Connect connect)
        : PrintQueue(std::move(folder), connect, Timing{}) {}
    ~PrintQueue();
    PrintQueue(const PrintQueue&) = delete;
    PrintQueue& operator=(const PrintQueue&) = delete;

    // Adds the picture; its job id.
    int add(PrintRequest request);
    // A waiting job is dropped; one printing is cancelled on the printer.
    void cancel(int id);
    // The operator's "go on": the printer is asked to resume and the queue sends again at once.
    void resume(const std::string& printerUri);

    std::vector<PrintJob> jobs() const;
    std::vector<PrinterSituation> printers() const;
    std::map<std::string, int> pagesPerPaper() const;

    // Called on a worker thread after every change.
    void setListener(std::function<void()> listener);
    // Waits up to `timeout` until `condition` holds for the jobs; whether it held.
    bool waitFor(const std::function<bool(const std::vector<PrintJob>&)>& condition,
                 std::chrono::milliseconds timeout) const;

private:
    struct Printer;

    void startWorker(const PrinterEntry& printer);
    void work(Printer& printer);
    bool preparePage(int id);
    void sendAndFollow(Printer& printer, PrinterConnection& connection, int id);
    void follow(Printer& printer, PrinterConnection& connection, int id);
    bool checkPrinter(Printer& printer, PrinterConnection& connection);
    bool waitWhilePaused(Printer& printer, PrinterConnection& connection);
    void jobCutShort(Printer& printer, PrinterConnection& connection, int id,
                     const PrinterJobStatus& status);
    void pause(Printer& printer, std::vector<std::string> reasons);
    void recordPrinted(PrintJob& job, int printed);
    PrintJob* jobById(int id);
    PrintJob* nextJobFor(const std::string& uri);
    QString pagePath(int id) const;
    void changed(std::unique_lock<std::mutex>& lock);
    void told(std::unique_lock<std::mutex>& lock);
    void dropOldFinished();
    void saveJournal();

    QString folder_;
    Connect connect_;
    Timing timing_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changedSignal_;
    std::condition_variable wake_;
    bool stopping_ = false;
    int nextId_ = 1;
    std::vector<PrintJob> jobs_;
    std::map<int, PrintRequest> unlaid_; // pictures not yet laid out as pages
    std::map<std::string, int> pagesPerPaper_;
    std::vector<std::unique_ptr<Printer>> printers_;
    std::function<void()> listener_;
};
