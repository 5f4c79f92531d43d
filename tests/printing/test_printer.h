#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

// A real IPP printer for the tests: CUPS's `ippeveprinter` on a free port of 127.0.0.1, serving
// ipp://localhost:PORT/ipp/print (and ipps:// on the same port), with a 4x6 photo printer's papers
// (na_index-4x6_4x6in, iso_a4_210x297mm, na_letter_8.5x11in, borderless 4x6) and print-scaling
// "none" among its choices. It "prints" through a shell script of ours instead of ippeveprinter's
// own, which would sleep seconds per job: the script copies each document to out/job-ID.jpg, writes
// the job's environment (IPP_*, CONTENT_TYPE) to out/job-ID.env and appends one line per printed
// page to the pages file, each page taken from the paper counter (setPaper). When the paper runs
// out mid-job it reports the pages printed so far and the paper missing, and fails.
//
// How ippeveprinter 2.4 treats that, as seen here:
// - ATTR: job-impressions-completed=N lines from the script become the job's
//   job-impressions-completed; a script that exits non-zero leaves the job "aborted"
//   (job-state-reasons aborted-by-system, job-state-message "Job aborted.").
// - STATE: +media-empty-error sets media-empty among the printer-state-reasons and it stays after
//   the job. The printer names the suffix after its own state, not after the script: "-report"
//   while idle, "-warning" while processing (never "-error" here: it has no Pause-Printer or
//   Resume-Printer and is never stopped).
// - While media-empty is set, a new job does not start: it stays "processing" and the printer
//   adds media-needed (printer-state processing, reasons media-empty-warning,
//   media-needed-warning) until paper is loaded through its web page (/media, which setPaper and
//   setTrayLevel use), then it prints within a second.
// - It takes one job at a time: a Print-Job while another job is unfinished (printing or waiting
//   for paper) is refused with server-error-busy ("Currently printing another job.").
// - Cancel-Job on a job waiting for paper succeeds, but ippeveprinter still runs the print
//   command once paper is loaded and then reports the job "canceled".
// - A job with media-col reaches the script as IPP_MEDIA_COL={media-size={x-dimension=10160
//   y-dimension=15240} media-bottom-margin=0 ...}, one with the media keyword as IPP_MEDIA. A
//   media-col whose size is not in media-size-supported is refused as a whole with
//   client-error-attributes-or-values-not-supported ("Unsupported media-col collection value.").
// - ippeveprinter will not start without a D-Bus system bus, even with advertising off, so the
//   fixture runs a private dbus-daemon for it.
class TestPrinter {
public:
    static constexpr int kUnlimited = -1;

    // Photo: the 4x6 photo printer above. Office: ippeveprinter's own office printer (Letter,
    // Legal, A4 and envelopes with margins, no print-scaling), taking JPEG.
    enum class Kind { Photo, Office };

    explicit TestPrinter(Kind kind = Kind::Photo);
    ~TestPrinter();
    TestPrinter(const TestPrinter&) = delete;
    TestPrinter& operator=(const TestPrinter&) = delete;

    // Whether ippeveprinter and dbus-daemon are installed (without them the tests skip).
    static bool available();
    // A TCP port of 127.0.0.1 that nothing listens on.
    static int closedPort();

    // Whether the printer started and answers; problem() says why not.
    bool running() const { return printer_ > 0; }
    const std::string& problem() const { return problem_; }

    std::string uri() const;
    // The same printer over TLS, with a self-signed certificate it makes in its temporary folder.
    std::string secureUri() const;
    int port() const { return port_; }
    // The documents the printer was given, in the order it printed them.
    std::vector<std::filesystem::path> documents() const;
    int pagesPrinted() const;
    // The environment the printer gave the print script for the job (IPP_COPIES, IPP_MEDIA_COL,
    // CONTENT_TYPE...).
    std::map<std::string, std::string> jobEnvironment(int jobId) const;

    // The sheets left for the script to print on (kUnlimited by default). Any sheets at all also
    // load paper at the printer, which clears a media-empty left by an earlier job.
    void setPaper(int sheets);
    // Sets the printer's own tray level through its web page: 0 makes it report media-empty
    // (so new jobs wait), a few sheets media-low, more clears both.
    bool setTrayLevel(int sheets);

private:
    bool start();
    bool startBus();
    bool startPrinter();
    bool waitUntilAnswering();
    void writeFiles();
    std::string logTail() const;

    Kind kind_;
    std::filesystem::path root_;
    std::string busAddress_;
    pid_t bus_ = 0;
    pid_t printer_ = 0;
    int port_ = 0;
    std::string problem_;
};
