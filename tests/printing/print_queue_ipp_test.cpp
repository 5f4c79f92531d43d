#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "eventually.h"
#include "printing/ipp_printer.h"
#include "printing/print_queue.h"
#include "printing/printer_reasons.h"
#include "test_printer.h"

using namespace std::chrono_literals;

namespace {

// The booth's queue printing to a real IPP printer (ippeveprinter) that runs out of paper.
class PrintQueueOnIppPrinter : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestPrinter::available())
            GTEST_SKIP() << "ippeveprinter or dbus-daemon is not installed";
        printer = std::make_unique<TestPrinter>();
        ASSERT_TRUE(printer->running()) << printer->problem();
        queue = std::make_unique<PrintQueue>(folder.path(), connectToPrinter,
                                             PrintQueue::Timing{50ms, 200ms});
    }

    // 2048 x 1536, red on its left half, blue on its right, a white square in the top-left corner.
    static QImage picture() {
        QImage picture(2048, 1536, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QPainter painter(&picture);
        painter.fillRect(1024, 0, 1024, 1536, Qt::blue);
        painter.fillRect(0, 0, 200, 200, Qt::white);
        return picture;
    }

    int addTenCopies() {
        return queue->add({picture(),
                           {},
                           {fourBySixPaper(), false, PageFit::Fill},
                           10,
                           {"照相打印机", printer->uri()},
                           "照片"});
    }

    bool outOfPaper() const {
        const auto printers = queue->printers();
        return !printers.empty() && printers[0].paused &&
               reasonsInChinese(printers[0].reasons) == "缺纸";
    }

    static bool done(const std::vector<PrintJob>& jobs) {
        return jobs.size() == 1 && jobs[0].state == PrintJobState::Done;
    }

    QTemporaryDir folder;
    std::unique_ptr<TestPrinter> printer;
    std::unique_ptr<PrintQueue> queue;
};

bool near(QRgb pixel, QColor colour) {
    return std::abs(qRed(pixel) - colour.red()) < 24 &&
           std::abs(qGreen(pixel) - colour.green()) < 24 &&
           std::abs(qBlue(pixel) - colour.blue()) < 24;
}

TEST_F(PrintQueueOnIppPrinter, TenCopiesOutOfPaperAfterTheThirdAreAllPrintedOnceRefilled) {
    printer->setPaper(3);
    addTenCopies();
    ASSERT_TRUE(eventually([&] { return outOfPaper(); }));
    EXPECT_EQ(queue->jobs()[0].copiesPrinted, 3);
    EXPECT_EQ(queue->jobs()[0].state, PrintJobState::Waiting) << "kept, not lost";

    printer->setPaper(100); // the printer reports its tray full again: the queue goes on by itself
    ASSERT_TRUE(queue->waitFor(done, 20s));
    EXPECT_EQ(printer->pagesPrinted(), 10);
    EXPECT_EQ(queue->jobs()[0].copiesPrinted, 10);
    EXPECT_EQ(queue->pagesPerPaper().at(fourBySixPaper().label), 10);
    EXPECT_FALSE(queue->printers()[0].paused);

    // Two jobs reached the printer: all ten copies, then the seven still missing, each the
    // page at 4 x 6 inches upright, the picture turned to fill it.
    const auto documents = printer->documents();
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(printer->jobEnvironment(1)["IPP_COPIES"], "10");
    EXPECT_EQ(printer->jobEnvironment(2)["IPP_COPIES"], "7");
    EXPECT_NE(
        printer->jobEnvironment(2)["IPP_MEDIA_COL"].find("x-dimension=10160 y-dimension=15240"),
        std::string::npos);
    const QImage page(QString::fromStdString(documents[1].string()));
    ASSERT_EQ(page.size(), QSize(1200, 1800));
    // Turned a quarter clockwise, the picture's top-left corner is at the page's top right, its
    // left half on the page's upper half.
    EXPECT_TRUE(near(page.pixel(1150, 50), Qt::white));
    EXPECT_TRUE(near(page.pixel(600, 450), Qt::red));
    EXPECT_TRUE(near(page.pixel(600, 1350), Qt::blue));
}

TEST_F(PrintQueueOnIppPrinter, ContinuingBeforeTheRefillSendsTheRestToWaitForPaper) {
    printer->setPaper(3);
    addTenCopies();
    ASSERT_TRUE(eventually([&] { return outOfPaper(); }));

    // The operator's 继续打印: the rest goes to the printer, which holds it until paper is in.
    queue->resume(printer->uri());
    ASSERT_TRUE(eventually([&] { return queue->jobs()[0].state == PrintJobState::Printing; }));
    printer->setPaper(100);
    ASSERT_TRUE(queue->waitFor(done, 20s));
    EXPECT_EQ(printer->pagesPrinted(), 10);
    EXPECT_EQ(printer->documents().size(), 2u);
}

} // namespace
