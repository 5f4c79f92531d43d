#pragma once

#include <chrono>
#include <functional>

#include <QString>

class QWidget;

// Runs `work` on a worker thread and returns when it is done. Meanwhile the window thread keeps
// handling every event but the operator's input (held back until the work ends), so the windows
// go on painting and no click starts a second change; a modal progress dialog with `label` and a
// busy bar appears once the work has taken `showAfter`. `work` must not touch widgets.
void runBackgroundTask(QWidget* parent, const QString& label, const std::function<void()>& work,
                       std::chrono::milliseconds showAfter);
