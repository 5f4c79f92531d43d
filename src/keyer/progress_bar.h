#pragma once

#include <cstdio>

#include <QString>

// A progress bar on a terminal stream: "[#####.....]  5/10 name", redrawn in place on a terminal,
// one line per step anywhere else (a log or a pipe).
class ProgressBar {
public:
    ProgressBar(std::FILE* stream, int total);
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;
    ~ProgressBar();

    // Shows `done` of the total, the current file's name beside it.
    void show(int done, const QString& name);
    // Ends the bar's line, so later messages start on their own line.
    void finish();

private:
    std::FILE* stream_;
    int total_;
    bool terminal_;
    bool open_ = false;
};
