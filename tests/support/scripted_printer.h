#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "printing/printer_connection.h"

// A printer the queue's tests script: it prints a job at once, page by page from its paper, and
// aborts the job when the paper runs out, reporting media-empty-error as ippeveprinter's printers
// do (the reason stays until the next job starts with paper in the tray).
struct ScriptedPrinterState {
    std::mutex mutex;
    int paper = 1000;
    bool reachable = true;
    int refusals = 0;  // the next sends refused
    bool busy = false; // printing another's job: reported as such, sends refused
    std::vector<std::string> reasons;
    std::vector<PrintDocument> sent;
    std::vector<PrinterJobStatus> jobs;
    int pagesPrinted = 0;
    int resumes = 0;
    std::vector<std::string> media; // what mediaSupported answers

    void setPaper(int sheets) {
        std::lock_guard lock(mutex);
        paper = sheets;
    }
};

class ScriptedPrinter : public PrinterConnection {
public:
    explicit ScriptedPrinter(std::shared_ptr<ScriptedPrinterState> state)
        : state_(std::move(state)) {}

    std::optional<int> submit(const PrintDocument& document, std::string& error) override {
        std::lock_guard lock(state_->mutex);
        if (state_->busy) {
            error = "server-error-busy";
            return std::nullopt;
        }
        if (!state_->reachable || state_->refusals > 0) {
            state_->refusals = std::max(0, state_->refusals - 1);
            error = "client-error-document-format-not-supported";
            return std::nullopt;
        }
        state_->sent.push_back(document);
        PrinterJobStatus job{PrinterJobState::Completed, 0, {}};
        if (state_->paper > 0)
            state_->reasons.clear();
        for (int copy = 0; copy < document.copies; ++copy) {
            if (state_->paper == 0) {
                job.state = PrinterJobState::Aborted;
                state_->reasons = {"media-empty-error"};
                break;
            }
            --state_->paper;
            ++state_->pagesPrinted;
            ++job.pagesCompleted;
        }
        state_->jobs.push_back(job);
        return static_cast<int>(state_->jobs.size());
    }
    PrinterJobStatus jobStatus(int jobId) override {
        std::lock_guard lock(state_->mutex);
        return state_->jobs.at(static_cast<std::size_t>(jobId - 1));
    }
    bool cancel(int) override { return true; }
    PrinterStatus status() override {
        std::lock_guard lock(state_->mutex);
        PrinterStatus status;
        status.reachable = state_->reachable;
        status.busy = state_->busy;
        if (state_->reachable)
            status.reasons = state_->reasons;
        return status;
    }
    bool resume() override {
        std::lock_guard lock(state_->mutex);
        ++state_->resumes;
        return true;
    }
    std::vector<std::string> mediaSupported() override {
        std::lock_guard lock(state_->mutex);
        return state_->media;
    }

private:
    std::shared_ptr<ScriptedPrinterState> state_;
};
