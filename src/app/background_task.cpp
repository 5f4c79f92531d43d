/*
 * Runs the work on a worker thread while a local event loop keeps the calling thread painting. The
 * dialog is built either at once or by a one-shot timer firing inside that loop, so short work
 * ends without one. Dialog, timer, loop and worker are locals and end with the call.
 */
#include "app/background_task.h"

#include <memory>

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

namespace {

// The dialog is made only when it is to be shown: most work ends before that.
std::unique_ptr<QProgressDialog> progressDialog(QWidget* parent, const QString& label) {
    auto dialog = std::make_unique<QProgressDialog>(label, QString(), 0, 0, parent);
    dialog->setObjectName(QStringLiteral("进度框_后台任务"));
    dialog->setWindowTitle(QStringLiteral("提示"));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setCancelButton(nullptr);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(0);
    dialog->show();
    return dialog;
}

} // namespace

void runBackgroundTask(QWidget* parent, const QString& label, const std::function<void()>& work,
                       std::chrono::milliseconds showAfter) {
    std::unique_ptr<QProgressDialog> dialog;
    QTimer showTimer;
    showTimer.setSingleShot(true);
    QObject::connect(&showTimer, &QTimer::timeout, [&] { dialog = progressDialog(parent, label); });

    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create(work));
    // Connected before the start so the signal can't be missed. It comes from the worker thread,
    // so the quit is queued and still ends a loop entered just after the check below.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    if (showAfter.count() <= 0)
        dialog = progressDialog(parent, label);
    else
        showTimer.start(showAfter);
    worker->start();
    if (!worker->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents); // clicks wait until the work is done
    // The finished signal precedes the thread's real end, and a QThread must not be destroyed
    // while running.
    worker->wait();
}
