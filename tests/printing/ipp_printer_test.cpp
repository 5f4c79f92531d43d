/*
 * Runs IppPrinter against a TestPrinter, a real IPP server whose paper the tests control. A
 * typical test submits a document, polls the job until it ends, and compares what the connection
 * reports with what the printer recorded: pages, received files and the job's environment
 * variables. Paper has to be set before the submit that should run into it. The last three tests
 * start no printer and use a closed port, a silent socket and malformed addresses instead.
 */
#include "printing/ipp_printer.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include "test_printer.h"

namespace {

using Clock = std::chrono::steady_clock;

// A macro rather than a function, because GTEST_SKIP and ASSERT_TRUE return from the function they
// stand in and must end the test itself. It also declares the printer in the test's own scope, so
// the server lives until the test ends. The extra arguments go to TestPrinter's constructor, and
// problem() supplies the text for both a skip and a failure.
#define START_PRINTER(printer, ...)                                                                \
    TestPrinter printer{__VA_ARGS__};                                                              \
    if (!TestPrinter::available())                                                                 \
        GTEST_SKIP() << printer.problem();                                                         \
    ASSERT_TRUE(printer.running()) << printer.problem()

std::vector<std::uint8_t> smallJpeg() {
    QImage image(60, 90, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 30));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    const QByteArray bytes = buffer.data();
    return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Sizes are in hundredths of a millimetre: 4 inches are 4 * 2540 = 10160 and 6 inches are 15240.
// The JPEG is only 60 x 90 pixels, so the paper has to come from these fields and not from the
// picture.
PrintDocument photo4x6(int copies) {
    PrintDocument document;
    document.jpeg = smallJpeg();
    document.jobName = "照片 1";
    document.media = "na_index-4x6_4x6in";
    document.widthHundredths = 10160;
    document.heightHundredths = 15240;
    document.borderless = true;
    document.copies = copies;
    return document;
}

// A refused document is recorded as a failure with the printer's error, but the test runs on with
// job 0.
int submitted(PrinterConnection& printer, const PrintDocument& document) {
    std::string error;
    const std::optional<int> job = printer.submit(document, error);
    EXPECT_TRUE(job) << error;
    return job.value_or(0);
}

// Polls every 100 ms until `done` holds for the job's status, or 10 s have passed.
PrinterJobStatus waitForJob(PrinterConnection& printer, int jobId,
                            const std::function<bool(const PrinterJobStatus&)>& done) {
    // The last status is returned even when time runs out, so callers must still check the state
    // they wanted.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    PrinterJobStatus status = printer.jobStatus(jobId);
    while (!done(status) && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        status = printer.jobStatus(jobId);
    }
    return status;
}

// The states a job cannot leave. Unknown is not among them, so a status query that fails for a
// moment is simply tried again until the deadline.
bool finished(const PrinterJobStatus& status) {
    return status.state == PrinterJobState::Completed || status.state == PrinterJobState::Aborted ||
           status.state == PrinterJobState::Cancelled;
}

// The reason must match in full, severity suffix included: "media-needed" would not match
// "media-needed-warning".
bool waitForReason(PrinterConnection& printer, const std::string& reason) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        const std::vector<std::string> reasons = printer.status().reasons;
        if (std::find(reasons.begin(), reasons.end(), reason) != reasons.end())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

bool contains(const std::vector<std::string>& values, const std::string& value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

TEST(IppPrinter, PrintsTheCopiesOnTheChosenPaperBorderless) {
    START_PRINTER(printer);
    IppPrinter connection(printer.uri());
    const PrintDocument document = photo4x6(3);
    const int job = submitted(connection, document);

    const PrinterJobStatus status = waitForJob(connection, job, finished);
    EXPECT_EQ(status.state, PrinterJobState::Completed) << status.message;
    // The first count is the one the printer reports over IPP, the second the test printer's own.
    EXPECT_EQ(status.pagesCompleted, 3);
    EXPECT_EQ(printer.pagesPrinted(), 3);
    // One document for three pages: the copies are asked for as a job attribute, not by sending
    // the picture three times.
    ASSERT_EQ(printer.documents().size(), 1u);
    EXPECT_EQ(fileBytes(printer.documents()[0]), document.jpeg);

    // Looking up a missing name with [] inserts an empty value, so a variable the job did not get
    // shows up as a failed comparison.
    auto environment = printer.jobEnvironment(job);
    EXPECT_EQ(environment["IPP_COPIES"], "3");
    EXPECT_EQ(environment["CONTENT_TYPE"], "image/jpeg");
    EXPECT_EQ(environment["IPP_JOB_NAME"], "照片 1");
    EXPECT_EQ(environment["IPP_PRINT_SCALING"], "none");
    const std::string media = environment["IPP_MEDIA_COL"];
    EXPECT_NE(media.find("media-size={x-dimension=10160 y-dimension=15240}"), std::string::npos)
        << media;
    for (const char* margin : {"media-bottom-margin=0", "media-left-margin=0",
                               "media-right-margin=0", "media-top-margin=0"})
        EXPECT_NE(media.find(margin), std::string::npos) << media;
}

TEST(IppPrinter, PrintsOverTls) {
    START_PRINTER(printer);
    IppPrinter connection(printer.secureUri());
    const int job = submitted(connection, photo4x6(1));
    EXPECT_EQ(waitForJob(connection, job, finished).state, PrinterJobState::Completed);
    EXPECT_EQ(printer.pagesPrinted(), 1);
}

// The printer refuses a media-col whose size it does not list (the booth's 4x6 measured a little
// differently); the paper's name then still gets the job printed on it.
TEST(IppPrinter, FallsBackToThePaperNameWhenThePrinterRefusesTheSize) {
    START_PRINTER(printer);
    IppPrinter connection(printer.uri());
    PrintDocument document = photo4x6(1);
    // 102 x 152 mm, which is 0.4 mm off the listed 101.6 x 152.4 mm in each direction.
    document.widthHundredths = 10200;
    document.heightHundredths = 15200;
    const int job = submitted(connection, document);

    EXPECT_EQ(waitForJob(connection, job, finished).state, PrinterJobState::Completed);
    auto environment = printer.jobEnvironment(job);
    EXPECT_EQ(environment["IPP_MEDIA"], "na_index-4x6_4x6in");
    // The retry must leave the size out and send the name alone. This uses count, since [] would
    // add the very entry that should be absent.
    EXPECT_EQ(environment.count("IPP_MEDIA_COL"), 0u);
}

TEST(IppPrinter, OnAnOfficePrinterAsksForNoScalingOnlyIfOffered) {
    START_PRINTER(printer, TestPrinter::Kind::Office);
    IppPrinter connection(printer.uri());
    PrintDocument document = photo4x6(1);
    document.media = "na_letter_8.5x11in";
    // Letter paper, 8.5 * 2540 = 21590 by 11 * 2540 = 27940.
    document.widthHundredths = 21590;
    document.heightHundredths = 27940;
    const int job = submitted(connection, document);

    EXPECT_EQ(waitForJob(connection, job, finished).state, PrinterJobState::Completed);
    auto environment = printer.jobEnvironment(job);
    EXPECT_NE(environment["IPP_MEDIA_COL"].find("x-dimension=21590 y-dimension=27940"),
              std::string::npos);
    // The photo printer was sent "none" for this attribute; here it must be missing altogether,
    // not sent with another value.
    EXPECT_EQ(environment.count("IPP_PRINT_SCALING"), 0u);
}

TEST(IppPrinter, SaysWhatTheRunningPrinterOffers) {
    START_PRINTER(printer);
    IppPrinter connection(printer.uri());

    const PrinterStatus status = connection.status();
    EXPECT_TRUE(status.reachable);
    EXPECT_FALSE(status.stopped);
    EXPECT_TRUE(status.acceptingJobs);
    EXPECT_TRUE(status.reasons.empty());
    EXPECT_TRUE(contains(connection.mediaSupported(), "na_index-4x6_4x6in"));
    // ippeveprinter has no Resume-Printer: the call is refused, and says so.
    EXPECT_FALSE(connection.resume());
}

// Out of paper mid-job: the job is aborted after the pages printed, the printer keeps
// media-empty, and a new job waits at the printer until paper is loaded, then prints.
TEST(IppPrinter, PaperRunningOutAbortsTheJobAndTheNextWaitsForPaper) {
    START_PRINTER(printer);
    IppPrinter connection(printer.uri());
    // Two sheets for five copies, so the job has to stop partway.
    printer.setPaper(2);
    const int first = submitted(connection, photo4x6(5));

    const PrinterJobStatus aborted = waitForJob(connection, first, finished);
    EXPECT_EQ(aborted.state, PrinterJobState::Aborted);
    EXPECT_EQ(aborted.pagesCompleted, 2);
    EXPECT_EQ(printer.pagesPrinted(), 2);
    // The printer is idle again, so it reports the reason with "-report".
    EXPECT_TRUE(contains(connection.status().reasons, "media-empty-report"));

    const int second = submitted(connection, photo4x6(1));
    EXPECT_TRUE(waitForReason(connection, "media-needed-warning"));
    const PrinterStatus waiting = connection.status();
    EXPECT_TRUE(contains(waiting.reasons, "media-empty-warning"));
    // A job held for paper still counts as Processing. Its state alone does not show that it is
    // stuck; the printer's reasons do.
    EXPECT_EQ(connection.jobStatus(second).state, PrinterJobState::Processing);
    // It takes one job at a time and turns the next away as busy.
    std::string error;
    EXPECT_FALSE(connection.submit(photo4x6(1), error));
    EXPECT_NE(error.find("正忙"), std::string::npos) << error;

    printer.setPaper(TestPrinter::kUnlimited);
    EXPECT_EQ(waitForJob(connection, second, finished).state, PrinterJobState::Completed);
    EXPECT_TRUE(connection.status().reasons.empty());
    // Two pages from the aborted job and one from the second. The job turned away as busy printed
    // nothing.
    EXPECT_EQ(printer.pagesPrinted(), 3);
}

TEST(IppPrinter, CancelsAJobWaitingForPaper) {
    START_PRINTER(printer);
    IppPrinter connection(printer.uri());
    // The tray has to be empty before the submit, or the job could finish before there is anything
    // to cancel.
    ASSERT_TRUE(printer.setTrayLevel(0));
    const int job = submitted(connection, photo4x6(1));
    EXPECT_TRUE(waitForReason(connection, "media-needed-warning"));

    // True says only that the printer took the request. The job reaches its final state after
    // paper is loaded, so that is waited for below.
    EXPECT_TRUE(connection.cancel(job));
    printer.setPaper(TestPrinter::kUnlimited);
    // ippeveprinter still runs its print command for such a job once the paper is in, then
    // reports it cancelled.
    EXPECT_EQ(waitForJob(connection, job, finished).state, PrinterJobState::Cancelled);
}

// A printer that is off answers nothing, and every call says so at once instead of hanging
// (the bound is generous: a hang would be libcups's 30 s or more).
TEST(IppPrinter, APrinterThatIsOffFailsEveryCallQuickly) {
    IppPrinter connection("ipp://127.0.0.1:" + std::to_string(TestPrinter::closedPort()) +
                          "/ipp/print");
    // One clock runs over all six calls, so the bound is on their sum and not on each.
    const auto start = Clock::now();
    EXPECT_FALSE(connection.status().reachable);
    std::string error;
    EXPECT_FALSE(connection.submit(photo4x6(1), error));
    EXPECT_FALSE(error.empty());
    // Unknown keeps "could not ask" apart from any state a printer reports.
    EXPECT_EQ(connection.jobStatus(1).state, PrinterJobState::Unknown);
    EXPECT_FALSE(connection.cancel(1));
    EXPECT_FALSE(connection.resume());
    EXPECT_TRUE(connection.mediaSupported().empty());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
}

// A printer that takes the connection and then says nothing (hung) costs one reply timeout per
// call, not a wait without end.
TEST(IppPrinter, APrinterThatHangsIsGivenUpOn) {
    // The socket listens but accept is never called. The kernel completes the connection from the
    // backlog by itself, so the client connects, sends its request and gets no answer.
    const int listening = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0 from the initialiser, so bind picks a free one and getsockname reads back
    // which.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listening, 4), 0);
    ASSERT_EQ(getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // The second argument shortens the reply timeout, so that giving up on two calls stays well
    // inside the bound below.
    IppPrinter connection(
        "ipp://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/ipp/print", 0.5);

    const auto start = Clock::now();
    EXPECT_FALSE(connection.status().reachable);
    std::string error;
    EXPECT_FALSE(connection.submit(photo4x6(1), error));
    // The message must say that the printer did not respond, which tells a hung printer from a
    // busy one or a bad address.
    EXPECT_NE(error.find("没有回应"), std::string::npos) << error;
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    close(listening);
}

TEST(IppPrinter, RefusesAnAddressThatIsNotIpp) {
    // An empty address, another scheme, a scheme without a host, and text that is no address at
    // all.
    for (const char* uri : {"", "http://localhost:631/printers/x", "ipp://", "not a uri"}) {
        // Connecting does not fail for a bad address: the caller gets a usable object, and the
        // error appears on the first call.
        const std::unique_ptr<PrinterConnection> connection = connectToPrinter(uri);
        ASSERT_TRUE(connection);
        std::string error;
        EXPECT_FALSE(connection->submit(photo4x6(1), error)) << uri;
        EXPECT_NE(error.find("打印机地址无效"), std::string::npos) << uri << ": " << error;
        EXPECT_FALSE(connection->status().reachable) << uri;
    }
}

} // namespace
