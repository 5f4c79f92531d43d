#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One page sent to a printer: a JPEG made at the paper's size, printed `copies` times.
struct PrintDocument {
    std::vector<std::uint8_t> jpeg;
    std::string jobName;
    // The paper as IPP names it (a PWG self-describing name, "na_index-4x6_4x6in") and its size
    // in hundredths of a millimetre, width x height as the paper is fed (upright).
    std::string media;
    int widthHundredths = 0;
    int heightHundredths = 0;
    bool borderless = false; // ask for no margins (the page carries its own white border if any)
    int copies = 1;
};

// What a printer said about itself.
struct PrinterStatus {
    bool reachable = false; // false: it did not answer (off, unplugged, wrong address)
    bool stopped = false;   // printer-state "stopped": it prints nothing until resumed
    bool busy = false;      // printer-state "processing": printing, maybe another's job
    bool acceptingJobs = true;
    std::vector<std::string> reasons; // printer-state-reasons without "none"
};

enum class PrinterJobState {
    Pending,
    Held,
    Processing,
    Stopped,
    Completed,
    Cancelled,
    Aborted,
    Unknown
};

struct PrinterJobStatus {
    PrinterJobState state = PrinterJobState::Unknown;
    int pagesCompleted = 0; // job-impressions-completed (0 when the printer does not say)
    std::string message;    // job-state-message, may be empty
};

// A printer spoken to over IPP, behind an interface so that the booth's queue can be tried on a
// scripted printer. Every call may block on the network: never call it on the window's thread.
class PrinterConnection {
public:
    virtual ~PrinterConnection() = default;

    // Sends the document as a new job; its job id, or nothing with `error` saying why.
    virtual std::optional<int> submit(const PrintDocument& document, std::string& error) = 0;
    virtual PrinterJobStatus jobStatus(int jobId) = 0;
    virtual bool cancel(int jobId) = 0;
    virtual PrinterStatus status() = 0;
    // Asks a stopped printer to go on (Resume-Printer); false when it refused or did not answer.
    virtual bool resume() = 0;
    // The papers the printer offers, as PWG media names (media-supported).
    virtual std::vector<std::string> mediaSupported() = 0;
};

// A printer known to the system, by the name shown to the operator and its IPP address.
struct PrinterEntry {
    std::string name;
    std::string uri; // ipp://host:port/path
};
