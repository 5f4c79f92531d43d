/*
 * Keeps the main window's print status, resume button and jobs button in step with the queue. A
 * change in the queue posts a refresh, which reads the queue afresh and passes the update on to
 * the jobs window if one is open.
 */
#include "app/printing/print_panel.h"

#include <QLabel>
#include <QPushButton>

#include "app/printing/print_jobs_window.h"
#include "app/printing/print_texts.h"
#include "printing/print_queue.h"

PrintPanel::PrintPanel(Controls controls, PrintQueue& queue, QWidget* window)
    : QObject(window), controls_(controls), queue_(queue), window_(window) {
    // The queue speaks from its worker threads: the refresh is posted to the window's thread.
    queue_.setListener(
        [this] { QMetaObject::invokeMethod(this, &PrintPanel::refresh, Qt::QueuedConnection); });
    connect(controls_.resume, &QPushButton::clicked, this, &PrintPanel::resumePaused);
    connect(controls_.jobs, &QPushButton::clicked, this, &PrintPanel::showJobs);
    // Fills the controls once now, as the listener reports only later changes.
    refresh();
}

// Once this returns, the queue calls no more into this panel.
PrintPanel::~PrintPanel() {
    queue_.setListener(nullptr);
}

void PrintPanel::refresh() {
    const std::vector<PrintJob> jobs = queue_.jobs();
    const std::vector<PrinterSituation> printers = queue_.printers();
    controls_.status->setText(printQueueSummary(jobs, printers));
    controls_.status->setToolTip(pagesPerPaperText(queue_.pagesPerPaper()));
    // One paused printer among several is enough to show the button.
    controls_.resume->setVisible(std::any_of(printers.begin(), printers.end(),
                                             [](const PrinterSituation& p) { return p.paused; }));
    controls_.jobs->setVisible(!jobs.empty());
    if (jobsWindow_)
        jobsWindow_->refresh();
}

// One press resumes each paused printer and leaves the others alone.
void PrintPanel::resumePaused() {
    for (const PrinterSituation& printer : queue_.printers())
        if (printer.paused)
            queue_.resume(printer.printer.uri);
}

void PrintPanel::showJobs() {
    // An open window is reused, so pressing again only brings it to the front.
    if (!jobsWindow_) {
        jobsWindow_ = new PrintJobsWindow(queue_, window_);
        jobsWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    jobsWindow_->show();
    jobsWindow_->raise();
}
