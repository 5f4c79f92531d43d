#pragma once

#include <memory>

#include <QDialog>

class PrintQueue;

namespace Ui {
class PrintJobsWindow;
}

// 打印任务: every job of the booth's queue with its state, the printers' problems and the pages
// printed per paper; a job still to print can be cancelled. Follows the queue while open.
class PrintJobsWindow : public QDialog {
    Q_OBJECT
public:
    PrintJobsWindow(PrintQueue& queue, QWidget* parent);
    ~PrintJobsWindow() override;

    void refresh();

private:
    void cancelChosen();

    std::unique_ptr<Ui::PrintJobsWindow> ui_;
    PrintQueue& queue_;
};
