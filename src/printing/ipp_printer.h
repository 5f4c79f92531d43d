#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "printing/printer_connection.h"

// Holds libcups's types out of this header.
typedef struct _ipp_s ipp_t;

// One printer at an IPP address (ipp://host:port/resource or ipps://...), spoken to through
// libcups. Every call opens its own connection and closes it again, so a printer that was switched
// off and on in between costs nothing to recover from. A connection that cannot be made gives up
// after kConnectMilliseconds and a printer that stops answering mid-call after kReplySeconds.
// Use one object from one thread at a time.
class IppPrinter : public PrinterConnection {
public:
    static constexpr int kConnectMilliseconds = 5000;
    static constexpr double kReplySeconds = 15.0;

    explicit IppPrinter(std::string uri, double replySeconds = kReplySeconds);

    std::optional<int> submit(const PrintDocument& document, std::string& error) override;
    PrinterJobStatus jobStatus(int jobId) override;
    bool cancel(int jobId) override;
    PrinterStatus status() override;
    bool resume() override;
    std::vector<std::string> mediaSupported() override;

    const std::string& uri() const { return uri_; }

private:
    struct Reply;

    bool validAddress() const { return !host_.empty(); }
    ipp_t* newRequest(int operation) const;
    // Sends the request (and the document, when given) and takes the printer's answer; the
    // request is consumed.
    Reply exchange(ipp_t* request, const std::vector<std::uint8_t>* document = nullptr) const;
    // How a job is put to this printer: the paper as a size (media-col) or by name, and whether
    // to ask for no scaling.
    struct JobOptions {
        bool mediaCol = false;
        bool scalingNone = false;
    };
    // What the printer offers for the document; nothing when it did not answer.
    std::optional<JobOptions> jobOptions(const PrintDocument& document) const;
    ipp_t* printJobRequest(const PrintDocument& document, const JobOptions& options) const;

    std::string uri_;
    std::string host_;
    std::string resource_;
    int port_ = 0;
    bool encrypted_ = false;
    double replySeconds_;
};

// A connection to the printer at `uri`, never null: an address that is not ipp:// or ipps:// gives
// a printer that refuses every job with a message saying so and is never reachable.
std::unique_ptr<PrinterConnection> connectToPrinter(const std::string& uri);
