#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <QDate>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "eventually.h"
#include "imaging/sheets/id_photo_sheet.h"
#include "imaging/sheets/sticker_sheet.h"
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

// The sheets come out of the printer (a 4 x 6 photo printer) on their own paper, unscaled: each
// card or photo where the sheet's layout puts it, turned upright with the page.
TEST_F(PrintQueueOnIppPrinter, SheetsComeOutOnTheirOwnPaper) {
    QImage person(300, 400, QImage::Format_RGB32);
    person.fill(QColor(30, 160, 40));
    const QImage stickers = stickerSheet(StickerLayout::CutStrips, StickerFrame::Classic, {person},
                                         QDate(2026, 12, 16));
    const QImage ids = idPhotoSheet(IdPaper::SixInch, person.scaled(295, 413), person);
    queue->add({stickers,
                {fourBySixPaper(), false, PageFit::Fill},
                1,
                {"照相打印机", printer->uri()},
                "大头贴"});
    queue->add({ids,
                {printPaperFor(IdPaper::SixInch), false, PageFit::Fill},
                2,
                {"照相打印机", printer->uri()},
                "一寸照"});
    ASSERT_TRUE(queue->waitFor(
        [](const std::vector<PrintJob>& jobs) {
            return jobs.size() == 2 && jobs[0].state == PrintJobState::Done &&
                   jobs[1].state == PrintJobState::Done;
        },
        20s));
    EXPECT_EQ(printer->pagesPrinted(), 3);
    const auto documents = printer->documents();
    ASSERT_EQ(documents.size(), 2u);

    // An upright sheet lies on the page as it is; one lying across is turned a quarter
    // clockwise, its point (x, y) landing at (H - 1 - y, x).
    const auto expectSame = [](const QImage& sheet, const QImage& page, QPoint at) {
        const QPoint landed =
            sheet.size() == page.size() ? at : QPoint(sheet.height() - 1 - at.y(), at.x());
        const QRgb printed = page.pixel(landed);
        EXPECT_TRUE(near(printed, sheet.pixelColor(at))) << at.x() << "," << at.y();
    };
    const QImage stickerPage(QString::fromStdString(documents[0].string()));
    ASSERT_EQ(stickerPage.size(), QSize(1200, 1800));
    const StickerSheetLayout layout = stickerSheetLayout(StickerLayout::CutStrips);
    for (const QRect& window : layout.pictures)
        expectSame(stickers, stickerPage, window.center());
    expectSame(stickers, stickerPage, layout.cards.front().topLeft() + QPoint(3, 3));

    const QImage idPage(QString::fromStdString(documents[1].string()));
    ASSERT_EQ(idPage.size(), QSize(1200, 1800));
    for (const QRect& photo : idSheetLayout(IdPaper::SixInch).oneInch)
        expectSame(ids, idPage, photo.center());
    EXPECT_EQ(printer->jobEnvironment(2)["IPP_COPIES"], "2");
}

} // namespace
