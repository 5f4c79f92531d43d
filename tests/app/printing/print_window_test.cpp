/*
 * Opens the print window by offering a picture to the print desk, works its boxes and buttons, and
 * checks what reaches the test printer and the settings file. Printer papers, printer state and
 * stored settings are arranged before offer(), as the window is built from them. Printers and jobs
 * are handled while the test runs on, so results are awaited with settle() or the queue's
 * waitFor() and not expected straight after a click. Choices are read back through a new
 * BoothSettings object, which shows that they reached the file.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "app/printing/print_jobs_window.h"
#include "app/printing/print_window.h"
#include "app/settings/picture_settings.h"
#include "core/booth_settings.h"
#include "platform/recording_services.h"
#include "test_printing.h"

namespace {

// Gives null when there is no child of that name and type; the tests use the result directly, so a
// renamed control ends in a crash here, not in a failed expectation.
template <class T> T* named(QWidget& window, const char* name) {
    return window.findChild<T*>(QString::fromUtf8(name));
}

class PrintWindowTest : public ::testing::Test {
protected:
    // Offers a 4:3 picture for printing and gives the print window it opened.
    PrintWindow* offer() {
        // A closed window waiting for deferred deletion is still a child of `parent`, and
        // findChild could return it in place of the new one. Running the pending deletions first
        // keeps a second offer() in the same test apart from the first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QImage picture(800, 600, QImage::Format_RGB32);
        picture.fill(Qt::red);
        printing.desk.offer(&parent, {picture, std::nullopt, "照片"});
        // The outcome is not checked here: after a timeout findChild gives null, which the callers
        // assert on.
        settle([&] { return parent.findChild<PrintWindow*>() != nullptr; });
        return parent.findChild<PrintWindow*>();
    }

    // Tries up to 300 times with 10 ms between, about three seconds. qWait keeps the event loop
    // running, without which posted results would not arrive, and the condition is asked once more
    // at the end.
    static bool settle(const std::function<bool()>& condition) {
        for (int tries = 0; tries < 300 && !condition(); ++tries)
            QTest::qWait(10);
        return condition();
    }

    // The order of these members matters: the path is built from the directory, and `printing`
    // takes the messages and the path. `parent` comes last and so is destroyed first, taking its
    // child windows along while the printing parts still exist.
    QTemporaryDir runDirectory;
    QString settingsPath = runDirectory.filePath(QStringLiteral("pzsz.ini"));
    RecordingMessageService messages;
    TestPrinting printing{messages, settingsPath};
    QWidget parent;
};

TEST_F(PrintWindowTest, ThePrinterAddsItsPapersAndThePreviewShowsThePage) {
    // Of these three, 4 x 6 is already among the window's own four papers and the custom_max_
    // entry is no paper to offer, so only letter is added: 4 + 1 = 5, with letter at index 4.
    printing.printer->media = {"na_index-4x6_4x6in", "na_letter_8.5x11in", "custom_max_8x14in"};
    PrintWindow* window = offer();
    ASSERT_NE(window, nullptr);
    auto* papers = named<QComboBox>(*window, "组合框_纸张");
    ASSERT_TRUE(settle([&] { return papers->count() == 5; })) << papers->count();
    EXPECT_EQ(papers->itemText(4), QStringLiteral("letter（8.5 x 11 英寸）"));
    EXPECT_EQ(papers->currentText(), QStringLiteral("4 x 6 英寸（10 x 15 厘米）"));
    // A paper the printer did not name is pointed out.
    auto* notes = named<QLabel>(*window, "标签_已打印");
    const QString warning = QStringLiteral("所选打印机没有这种纸张");
    EXPECT_FALSE(notes->text().contains(warning));
    papers->setCurrentIndex(2); // A6
    EXPECT_TRUE(notes->text().contains(warning));
    papers->setCurrentIndex(0);

    // The preview is the page upright: 4 x 6 paper is two thirds as wide as it is high, and with
    // a white border its corner is white while its middle is the picture.
    named<QComboBox>(*window, "组合框_边框")->setCurrentIndex(1);
    const QImage preview = named<QLabel>(*window, "标签_打印预览")->pixmap().toImage();
    // The offered picture is 800 x 600, wider than high, so an upright preview shows that the page
    // and not the picture sets the shape. The margin covers rounding to whole pixels.
    EXPECT_NEAR(double(preview.width()) / preview.height(), 4.0 / 6.0, 0.02);
    EXPECT_EQ(preview.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(preview.pixelColor(preview.width() / 2, preview.height() / 2), QColor(Qt::red));
    window->reject();
}

TEST_F(PrintWindowTest, TheChoicesAreKeptAndTheCopiesCapped) {
    // Closed before the window opens, so the cap is in the file when it is read.
    QFile settings(settingsPath);
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[pzsz]\ndyfs=3\n");
    settings.close();
    PrintWindow* window = offer();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(named<QSpinBox>(*window, "数字框_份数")->maximum(), 3);
    named<QComboBox>(*window, "组合框_纸张")->setCurrentIndex(3); // A4
    named<QComboBox>(*window, "组合框_边框")->setCurrentIndex(1);
    named<QComboBox>(*window, "组合框_缩放")->setCurrentIndex(1);
    named<QSpinBox>(*window, "数字框_份数")->setValue(3);
    QTest::mouseClick(named<QPushButton>(*window, "按钮_打印"), Qt::LeftButton);
    // Waits for the job to be done before looking at what the printer received.
    ASSERT_TRUE(printing.queue.waitFor(
        [](const std::vector<PrintJob>& jobs) {
            return jobs.size() == 1 && jobs[0].state == PrintJobState::Done;
        },
        std::chrono::seconds(10)));
    EXPECT_EQ(printing.printer->sent.at(0).media, "iso_a4_210x297mm");
    EXPECT_EQ(printing.printer->sent.at(0).copies, 3);

    const BoothSettings::PrintChoices kept = BoothSettings(settingsPath).printChoices();
    EXPECT_EQ(kept.printerUri, QString::fromStdString(printing.printers[0].uri));
    EXPECT_EQ(kept.media, QStringLiteral("iso_a4_210x297mm"));
    EXPECT_TRUE(kept.whiteBorder);
    EXPECT_FALSE(kept.fill);
    PrintWindow* again = offer();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(named<QComboBox>(*again, "组合框_纸张")->currentIndex(), 3);
    EXPECT_EQ(named<QComboBox>(*again, "组合框_边框")->currentIndex(), 1);
    EXPECT_EQ(named<QComboBox>(*again, "组合框_缩放")->currentIndex(), 1);
    // Changed and then cancelled: the stored paper must stay A4, because choices are kept on
    // printing and not on selection.
    named<QComboBox>(*again, "组合框_纸张")->setCurrentIndex(0);
    again->reject();
    EXPECT_EQ(BoothSettings(settingsPath).printChoices().media, QStringLiteral("iso_a4_210x297mm"))
        << "a cancelled window keeps nothing";
}

TEST_F(PrintWindowTest, TheCopyCapIsChosenInTheSettingsWindow) {
    const AppEnvironment environment{runDirectory.path(), &messages};
    // Declared ahead of `settings`, which holds their addresses, so they are destroyed after it.
    QComboBox matte, size;
    QPushButton shoot, clear;
    QLabel note;
    QCheckBox framing;
    QSpinBox cap;
    PictureSettings settings({&parent, &matte, &size, &shoot, &clear, &note, &framing, &cap},
                             environment, &parent);
    settings.showStored();
    EXPECT_EQ(cap.value(), 10);
    EXPECT_FALSE(QFile::exists(settingsPath)) << "showing the settings writes nothing";
    // Setting the value is enough to store it; no confirming click follows.
    cap.setValue(4);
    EXPECT_EQ(BoothSettings(settingsPath).printCopyCap(), 4);
    PrintWindow* window = offer();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(named<QSpinBox>(*window, "数字框_份数")->maximum(), 4);
    window->reject();
}

TEST_F(PrintWindowTest, TheJobsWindowListsTheQueueAndCancelsAWaitingJob) {
    // An unreachable printer keeps the job waiting, so there is something left to cancel.
    printing.printer->reachable = false;
    PrintWindow* window = offer();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(named<QPushButton>(*window, "按钮_打印"), Qt::LeftButton);
    PrintJobsWindow jobs(printing.queue, &parent);
    auto* list = named<QListWidget>(jobs, "列表_打印任务");
    ASSERT_TRUE(settle([&] {
        // Refreshed on each try, since the label shows the queue's state as of the last refresh.
        jobs.refresh();
        return named<QLabel>(jobs, "标签_打印机状态")->text() == QStringLiteral("照相打印机：脱机");
    }));
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(),
              QStringLiteral("照片 · 4 x 6 英寸（10 x 15 厘米） · 0/1 · 等待 · 照相打印机"));
    list->setCurrentRow(0);
    QTest::mouseClick(named<QPushButton>(jobs, "按钮_取消打印"), Qt::LeftButton);
    // The cancellation and the new row text are expected at once, without waiting or another
    // refresh.
    EXPECT_EQ(printing.queue.jobs().at(0).state, PrintJobState::Cancelled);
    EXPECT_TRUE(list->item(0)->text().contains(QStringLiteral("已取消")));
    EXPECT_FALSE(named<QPushButton>(jobs, "按钮_取消打印")->isEnabled());
}

} // namespace
