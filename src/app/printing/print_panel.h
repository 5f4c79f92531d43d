#pragma once

#include <QObject>
#include <QPointer>

class PrintJobsWindow;
class PrintQueue;
class QLabel;
class QPushButton;
class QWidget;

// The main window's line about printing: the printers' problems and the newest jobs, 继续打印
// while a printer is paused, and 打印任务 for the whole queue. Follows the queue as it changes,
// without ever waiting for it.
class PrintPanel : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QLabel* status;
        QPushButton* resume;
        QPushButton* jobs;
    };

    PrintPanel(Controls controls, PrintQueue& queue, QWidget* window);
    ~PrintPanel() override;

    void refresh();

private:
    void resumePaused();
    void showJobs();

    Controls controls_;
    PrintQueue& queue_;
    QWidget* window_;
    QPointer<PrintJobsWindow> jobsWindow_;
};
