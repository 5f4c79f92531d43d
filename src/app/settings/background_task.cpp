/*
 * Runs the given work on a thread of its own while the caller waits in a local event loop, so
 * windows go on painting; a progress box appears when the work outlasts the delay.
 */
#include "app/settings/background_task.h"

#include <memory>

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

void runBackgroundTask(QWidget* parent, const QString& label, const std::function<void()>& work,
                       std::chrono::milliseconds showAfter) {
    QProgressDialog dialog(label, QString(), 0, 0, parent);
    dialog.setWindowTitle(QStringLiteral("提示"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setCancelButton(nullptr);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(static_cast<int>(showAfter.count()));
    dialog.setObjectName(QStringLiteral("进度框_后台任务"));

    QTimer showTimer;
    showTimer.setSingleShot(true);
    QObject::connect(&showTimer, &QTimer::timeout, &dialog, &QProgressDialog::show);

    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create(work));
    // finished is emitted on the worker thread, so quit reaches the loop as a queued event: work
    // that ends just after the isFinished check below still ends exec.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    if (showAfter.count() <= 0)
        dialog.show();
    else
        showTimer.start(showAfter);
    worker->start();
    if (!worker->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents); // clicks wait until the work is done
    worker->wait();
}
