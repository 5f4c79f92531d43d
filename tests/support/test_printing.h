#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include <QTemporaryDir>

#include "app/printing/print_desk.h"
#include "printing/print_queue.h"
#include "scripted_printer.h"

// The booth's printing for the app's tests: the real print desk and queue, sending to one
// scripted printer ("照相打印机") that prints at once. Empty `printers` for a system without one.
struct TestPrinting {
    TestPrinting(MessageService& messages, const QString& settingsPath)
        : desk(
              queue, [this] { return printers; }, connect(), messages, settingsPath) {}

    PrintQueue::Connect connect() const {
        return [state = printer](const std::string&) {
            return std::make_unique<ScriptedPrinter>(state);
        };
    }

    QTemporaryDir folder;
    std::shared_ptr<ScriptedPrinterState> printer = std::make_shared<ScriptedPrinterState>();
    std::vector<PrinterEntry> printers{{"照相打印机", "ipp://127.0.0.1:1/ipp/print"}};
    PrintQueue queue{
        folder.path(), connect(),
        PrintQueue::Timing{std::chrono::milliseconds(5), std::chrono::milliseconds(20)}};
    PrintDesk desk;
};
