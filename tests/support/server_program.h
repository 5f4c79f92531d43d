#pragma once

#include <cstdio>

#include <QGuiApplication>
#include <QString>

#include "stop_waiter.h"

// The start of a small server program a test or a benchmark runs: the stop signals blocked
// before any thread starts, then Qt, on the offscreen platform unless the caller chose one; and
// its failures, one line on standard error naming the program.
class ServerProgram {
public:
    ServerProgram(const char* name, int& argc, char** argv)
        : name_(name), platform_(offscreenUnlessChosen()), app_(argc, argv) {}

    int fail(const QString& message) const {
        std::fprintf(stderr, "%s: %s\n", name_, qPrintable(message));
        return 1;
    }

    // Returns when the parent closes standard input or sends a stop signal.
    void waitForStop() { stop_.wait(); }

private:
    static bool offscreenUnlessChosen() {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }

    StopWaiter stop_; // first: before Qt or the server start threads
    const char* name_;
    bool platform_;
    QGuiApplication app_;
};
