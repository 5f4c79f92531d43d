/*
 * Runs a PrintQueue against a scripted printer through paper shortage, an unreachable, busy or
 * refusing printer, cancelling, a restart and a damaged journal. The fixture gives the queue a
 * factory whose ScriptedPrinter objects share one ScriptedPrinterState; a test changes that state,
 * then checks the queue's jobs and printers and what the state recorded. The queue works on in the
 * background, so the tests wait with waitFor or eventually for a result. Tests that write the
 * state's fields directly while a queue is open hold its mutex.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "eventually.h"
#include "imaging/codecs/jpeg_decoder.h"
#include "printing/print_queue.h"
#include "printing/printer_reasons.h"
#include "scripted_printer.h"

using namespace std::chrono_literals;

namespace {

const PrinterEntry kPrinter{"照相打印机", "ipp://127.0.0.1:1/ipp/print"};

class PrintQueueTest : public ::testing::Test {
protected:
    std::unique_ptr<PrintQueue> openQueue() {
        // The sleeps in the tests are measured against the 20 ms recheck time: 60 ms is about
        // three rechecks, 100 ms five. A longer timing here would weaken the checks that nothing
        // happens meanwhile.
        auto queue = std::make_unique<PrintQueue>(
            folder.path(),
            [state = printer](const std::string&) {
                return std::make_unique<ScriptedPrinter>(state);
            },
            PrintQueue::Timing{5ms, 20ms});
        return queue;
    }

    static PrintRequest request(int copies) {
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Qt::red);
        return {picture, {fourBySixPaper(), false, PageFit::Fill}, copies, kPrinter, "照片"};
    }

    // Failed and cancelled jobs count as finished too, so a test still has to check the state. An
    // empty list also passes, which is why a job is added before waiting on this.
    static bool allFinished(const std::vector<PrintJob>& jobs) {
        return std::all_of(jobs.begin(), jobs.end(),
                           [](const PrintJob& job) { return job.finished(); });
    }

    // False while the queue lists no printer yet, so it can be polled right after add. It looks at
    // the first printer only, enough because each request goes to kPrinter.
    static bool paused(const PrintQueue& queue) {
        const auto printers = queue.printers();
        return !printers.empty() && printers[0].paused;
    }

    // Outlives the queues opened in a test body, so a second openQueue finds what the first one
    // left.
    QTemporaryDir folder;
    std::shared_ptr<ScriptedPrinterState> printer = std::make_shared<ScriptedPrinterState>();
};

TEST_F(PrintQueueTest, TenCopiesSurviveThePaperRunningOutAfterTheThird) {
    printer->setPaper(3);
    auto queue = openQueue();
    const int id = queue->add(request(10));
    ASSERT_TRUE(queue->waitFor([](auto& jobs) { return jobs[0].copiesPrinted == 3; }, 5s));
    ASSERT_TRUE(eventually([&] { return paused(*queue); }));
    EXPECT_EQ(reasonsInChinese(queue->printers()[0].reasons), "缺纸");

    // Refilled, but the printer keeps reporting the empty tray until it is sent to again: the
    // queue waits for the operator's word.
    printer->setPaper(100);
    // About five rechecks with paper in the tray: the job must still be waiting, as nobody has
    // called resume.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(queue->jobs()[0].state, PrintJobState::Waiting);
    queue->resume(kPrinter.uri);
    ASSERT_TRUE(queue->waitFor(allFinished, 5s));

    const PrintJob job = queue->jobs()[0];
    EXPECT_EQ(job.id, id);
    EXPECT_EQ(job.state, PrintJobState::Done);
    EXPECT_EQ(job.copiesPrinted, 10);
    EXPECT_EQ(printer->pagesPrinted, 10) << "no copy lost, none printed twice";
    // The first send asks for all 10 copies and 3 come out; the second asks for the remaining 10 -
    // 3 = 7. Sending 10 again would print 13 pages.
    ASSERT_EQ(printer->sent.size(), 2u);
    EXPECT_EQ(printer->sent[0].copies, 10);
    EXPECT_EQ(printer->sent[1].copies, 7);
    EXPECT_EQ(printer->resumes, 1);
    EXPECT_EQ(queue->pagesPerPaper().at(fourBySixPaper().label), 10);
    EXPECT_FALSE(paused(*queue));
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath("1.jpg")))
        << "page removed once printed";
}

TEST_F(PrintQueueTest, SendsNothingWhileThePrinterIsEmptyAndGoesOnWhenItRecovers) {
    printer->setPaper(0);
    printer->reasons = {"media-empty-error"};
    auto queue = openQueue();
    queue->add(request(2));
    ASSERT_TRUE(eventually([&] { return paused(*queue); }));
    std::this_thread::sleep_for(60ms);
    EXPECT_TRUE(printer->sent.empty());
    {
        // Paper and reasons change under one lock, so the queue cannot see the new paper with the
        // old error.
        std::lock_guard lock(printer->mutex);
        printer->paper = 5;
        printer->reasons.clear();
    }
    ASSERT_TRUE(queue->waitFor(allFinished, 5s));
    EXPECT_EQ(queue->jobs()[0].state, PrintJobState::Done);
    EXPECT_EQ(printer->pagesPrinted, 2);
    // Nothing was sent before the error cleared, so the queue goes on by itself, without the
    // operator's resume that a job stopped midway needs.
    EXPECT_EQ(printer->resumes, 0);
}

TEST_F(PrintQueueTest, JobsAndCountsAreKeptAcrossARestart) {
    printer->reachable = false;
    {
        // Leaving this block destroys the queue with its job unprinted, which stands for the
        // program ending.
        auto queue = openQueue();
        queue->add(request(2));
        ASSERT_TRUE(eventually([&] { return paused(*queue); }));
        EXPECT_EQ(reasonsInChinese(queue->printers()[0].reasons), "脱机");
    }
    // The page was laid out before the program ended: 4 x 6 inches upright at 300 dpi, the
    // landscape picture turned to fill it.
    const QString page = QDir(folder.path()).filePath("1.jpg");
    const QImage laid(page);
    EXPECT_EQ(laid.size(), QSize(1200, 1800));

    printer->reachable = true;
    {
        auto queue = openQueue();
        ASSERT_EQ(queue->jobs().size(), 1u);
        ASSERT_TRUE(queue->waitFor(allFinished, 5s));
        EXPECT_EQ(queue->jobs()[0].state, PrintJobState::Done);
        queue->add(request(1));
        ASSERT_TRUE(
            queue->waitFor([](auto& jobs) { return jobs.size() == 2 && allFinished(jobs); }, 5s));
        EXPECT_EQ(queue->jobs()[1].id, 2) << "ids go on after the restart";
    }
    auto queue = openQueue();
    // A third queue on the same folder: 2 pages from the job kept over the first restart and 1
    // from the job added later.
    EXPECT_EQ(queue->pagesPerPaper().at(fourBySixPaper().label), 3);
    EXPECT_EQ(printer->pagesPrinted, 3);
}

TEST_F(PrintQueueTest, CancelledJobsAreNeverSentAndRefusedOnesFailWithTheReason) {
    printer->reachable = false;
    auto queue = openQueue();
    const int cancelled = queue->add(request(1));
    ASSERT_TRUE(eventually([&] { return paused(*queue); }));
    queue->cancel(cancelled);
    // Checked without waiting: both the state and the page file must have changed by the time
    // cancel returns.
    EXPECT_EQ(queue->jobs()[0].state, PrintJobState::Cancelled);
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath("1.jpg")));

    {
        std::lock_guard lock(printer->mutex);
        printer->reachable = true;
        printer->refusals = 5;
    }
    queue->add(request(1));
    ASSERT_TRUE(queue->waitFor(allFinished, 5s));
    // The cancelled job stays in the list at index 0, so the refused one is at index 1.
    const PrintJob refused = queue->jobs()[1];
    EXPECT_EQ(refused.state, PrintJobState::Failed);
    EXPECT_NE(refused.failure.find("document-format-not-supported"), std::string::npos);
    EXPECT_TRUE(printer->sent.empty());
}

TEST_F(PrintQueueTest, APrinterBusyWithAnotherJobIsWaitedForNotHeldAgainstTheJob) {
    printer->busy = true;
    auto queue = openQueue();
    queue->add(request(1));
    std::this_thread::sleep_for(200ms); // ten rechecks: far more refusals than a job is allowed
    EXPECT_EQ(queue->jobs()[0].state, PrintJobState::Waiting);
    {
        std::lock_guard lock(printer->mutex);
        printer->busy = false;
    }
    ASSERT_TRUE(queue->waitFor(allFinished, 5s));
    EXPECT_EQ(queue->jobs()[0].state, PrintJobState::Done);
}

TEST_F(PrintQueueTest, ADamagedJournalStartsAnEmptyQueue) {
    QFile journal(QDir(folder.path()).filePath("dyrw.json"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    // The text ends before the outer closing brace, so it cannot be parsed as JSON, and the job in
    // it has a negative copy count. The queue must open empty rather than keep a part of it.
    journal.write("{\"jobs\": [{\"id\": 1, \"copies\": -4}], \"pages\": 7");
    journal.close();
    auto queue = openQueue();
    EXPECT_TRUE(queue->jobs().empty());
    EXPECT_TRUE(queue->pagesPerPaper().empty());
}

} // namespace
