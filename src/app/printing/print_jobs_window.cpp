/*
 * Shows the print queue as a list and lets one unfinished job be cancelled. Each refresh rebuilds
 * everything from the queue, and every list item carries its job id and whether it can still be
 * cancelled, which is what the cancel button goes by.
 */
#include "app/printing/print_jobs_window.h"

#include "app/printing/print_texts.h"
#include "printing/print_queue.h"
#include "ui_print_jobs_window.h"

PrintJobsWindow::PrintJobsWindow(PrintQueue& queue, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PrintJobsWindow>()), queue_(queue) {
    ui_->setupUi(this);
    connect(ui_->按钮_取消打印, &QPushButton::clicked, this, &PrintJobsWindow::cancelChosen);
    connect(ui_->按钮_关闭, &QPushButton::clicked, this, &QDialog::close);
    // Also fires while refresh clears and refills the list, so an empty selection must be handled.
    connect(ui_->列表_打印任务, &QListWidget::currentRowChanged, this, [this] {
        const QListWidgetItem* item = ui_->列表_打印任务->currentItem();
        ui_->按钮_取消打印->setEnabled(item && item->data(Qt::UserRole + 1).toBool());
    });
    refresh();
}

PrintJobsWindow::~PrintJobsWindow() = default;

// The newest job first; the chosen one stays chosen across a refresh.
void PrintJobsWindow::refresh() {
    const QListWidgetItem* current = ui_->列表_打印任务->currentItem();
    // Remembers the job by id, because clear deletes the items. 0 stands for no choice, so no job
    // may use that id.
    const int chosen = current ? current->data(Qt::UserRole).toInt() : 0;
    ui_->列表_打印任务->clear();
    const std::vector<PrintJob> jobs = queue_.jobs();
    for (auto job = jobs.rbegin(); job != jobs.rend(); ++job) {
        auto* item = new QListWidgetItem(printJobLine(*job), ui_->列表_打印任务);
        // Both values are set before the item can become current, as the handler reads them then.
        item->setData(Qt::UserRole, job->id);
        item->setData(Qt::UserRole + 1, !job->finished());
        if (job->id == chosen)
            ui_->列表_打印任务->setCurrentItem(item);
    }
    QStringList problems;
    for (const PrinterSituation& printer : queue_.printers())
        if (const QString problem = printerProblemText(printer); !problem.isEmpty())
            problems << problem;
    ui_->标签_打印机状态->setText(problems.join(u'\n'));
    const QString pages = pagesPerPaperText(queue_.pagesPerPaper());
    ui_->标签_已打印->setText(pages.isEmpty() ? QString() : QStringLiteral("已打印\n") + pages);
    // Set again at the end, since a job may have finished since the last refresh.
    const QListWidgetItem* item = ui_->列表_打印任务->currentItem();
    ui_->按钮_取消打印->setEnabled(item && item->data(Qt::UserRole + 1).toBool());
}

void PrintJobsWindow::cancelChosen() {
    if (const QListWidgetItem* item = ui_->列表_打印任务->currentItem())
        queue_.cancel(item->data(Qt::UserRole).toInt());
    // Shows the result of the cancel at once.
    refresh();
}
