/*
 * Starts the main window through the fixture and checks it from outside: controls are found by
 * object name and clicked, then texts, canvas pixels, files and recorded requests are read back.
 * What the window reads at start, such as the settings file, has to be in place before start().
 * The key-colour helpers gather one colour from the picker and three canvases and compare it with
 * a single expectation. Printing and modal dialogs do not finish in a straight line, so those
 * tests poll for a state or act from a timer inside the dialog's own event loop.
 */
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/home_page.h"
#include "app/splash_window.h"
#include "core/edit_record.h"
#include "imaging/colour.h"
#include "main_window_fixture.h"
#include "widgets/canvas_widget.h"
#include "widgets/colour_picker.h"

namespace {

// The key colour as every control that shows or holds it at start.
struct KeyColourSeen {
    // Read before the simulated pointer move, so it holds what start-up itself put into the
    // picker.
    Colour picker;
    // Read from the same picker after the pointer move has put the committed colour back. A start
    // that set only the picker and committed nothing would show up as a difference between this
    // field and the one above.
    Colour kept;
    Colour pickCanvasCorner;
    Colour pickCanvasMiddle;
    Colour composed;
    Colour composedOutput;
};

// The committed key colour: the pointer moving onto the panel around the pick canvas puts it
// back into the picker.
Colour committedKeyColour(MainWindow& window) {
    // The label takes the pointer move in place of a real mouse. sendEvent delivers synchronously,
    // so the picker already holds the restored colour when it is read on the last line.
    auto* area = control<QLabel>(window, "透明标签_置颜色");
    const QPointF at(2, 2);
    QMouseEvent move(QEvent::MouseMove, at, area->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    return control<ColourPicker>(window, "颜色选择器1")->colour();
}

KeyColourSeen keyColourSeen(MainWindow& window) {
    auto& pickCanvas = control<CanvasWidget>(window, "画板6_取色")->canvas();
    // A braced list is evaluated from left to right. The picker is therefore read before
    // committedKeyColour() writes to it; swapping the first two entries would hide a wrong
    // starting colour. The last point, (512, 384), is (256, 192) doubled, the centre of a 1024 x
    // 768 picture.
    return {control<ColourPicker>(window, "颜色选择器1")->colour(),
            committedKeyColour(window),
            pickCanvas.pointColour(0, 0),
            pickCanvas.pointColour(64, 48),
            control<CanvasWidget>(window, "画板5_合成")->canvas().pointColour(256, 192),
            control<CanvasWidget>(window, "画板11_合成")->canvas().pointColour(512, 384)};
}

// Each place has its own expectation, so a failure names the one that differs instead of only
// reporting that something does.
void expectKeyColourEverywhere(MainWindow& window, Colour expected) {
    const KeyColourSeen seen = keyColourSeen(window);
    EXPECT_EQ(seen.picker, expected);
    EXPECT_EQ(seen.kept, expected);
    EXPECT_EQ(seen.pickCanvasCorner, expected);
    EXPECT_EQ(seen.pickCanvasMiddle, expected);
    EXPECT_EQ(seen.composed, expected);
    EXPECT_EQ(seen.composedOutput, expected);
}

TEST_F(MainWindowTest, FirstStartWithoutSettingsIsBlackWithDefaultAdjustments) {
    screenPicture = false; // nothing written before the start
    autoFraming.reset();
    const auto window = start();
    expectKeyColourEverywhere(*window, kBlack);
    EXPECT_EQ(control<QLineEdit>(*window, "编辑框_容差调节")->text(), "85");
    EXPECT_EQ(control<QLineEdit>(*window, "编辑框_缩放调节")->text(), "5");
    EXPECT_EQ(control<QLineEdit>(*window, "编辑框_移动调节")->text(), "10");
    // The three defaults above come from the program, as there is no file to read them from, and
    // starting must not leave one behind.
    EXPECT_FALSE(QFile::exists(settingsPath())); // reading creates nothing
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainWindowTest, StartsWithTheSavedKeyColour) {
    struct Case {
        const char* settings;
        Colour expected;
    };
    // The number packs red in the low byte, green in the next and blue in the third. 3381606 is 51
    // * 65536 + 153 * 256 + 102, so it reads as red 102, green 153, blue 51, and 16711680 is 255 *
    // 65536, pure blue. An empty value, a word, or a key in another section falls back to black.
    const Case cases[] = {
        {"[pzsz]\r\nysz=255\r\n", colourFromRgb(255, 0, 0)}, // red lies in the low byte
        {"[pzsz]\nysz= 255\n", colourFromRgb(255, 0, 0)},
        {"[pzsz]\nysz=16711680\n", colourFromRgb(0, 0, 255)},
        {"[pzsz]\nysz=3381606\n", colourFromRgb(102, 153, 51)},
        {"[pzsz]\nysz=\n", kBlack},
        {"[pzsz]\nysz=green\n", kBlack},
        {"[other]\nysz=255\n", kBlack}, // only the program's own section counts
    };
    // A new window is started for each text, since the saved colour is read at start. The trace
    // puts the settings text into the failure message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        writeSettings(c.settings);
        const auto window = start();
        expectKeyColourEverywhere(*window, c.expected);
    }
}

TEST_F(MainWindowTest, StartsInTheSavedSkin) {
    struct Case {
        const char* settings;
        int skin;
    };
    const Case cases[] = {
        {"[pzsz]\npfsz=5\n", 5},
        {"[pzsz]\npfsz=28\nysz=255\n", 28},
        {"[pzsz]\npfsz=０６\n", 6}, // typed with full-width digits
        {"[pzsz]\npfsz=99\n", 0},   // no such skin: the plain look
        {"[pzsz]\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        writeSettings(c.settings);
        const auto window = start();
        // The style sheet belongs to the application and outlives a window, so a start has to
        // replace what the previous case left, for example skin 28 by skin 6.
        EXPECT_EQ(qApp->styleSheet(), skinStyleSheet(c.skin));
    }
    // Guards the loop: if skinStyleSheet() gave an empty string for each number, the comparisons
    // above would hold without any skin being applied.
    ASSERT_FALSE(skinStyleSheet(5).isEmpty());
}

TEST_F(MainWindowTest, ShowsTheSplashWhileStartingAndClosesIt) {
    // Counts the splash from outside the window's code. Installed on the application object, the
    // filter sees events on their way to the widgets, so it needs no pointer to a splash that
    // exists only during start().
    class ShowLog : public QObject {
    public:
        int splashShows = 0;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show && qobject_cast<SplashWindow*>(watched))
                ++splashShows;
            // False lets the event travel on to its widget; true would swallow it and change the
            // start being watched.
            return false;
        }
    } log;
    qApp->installEventFilter(&log);
    const auto window = start();
    qApp->removeEventFilter(&log);

    EXPECT_EQ(log.splashShows, 1);
    // topLevelWidgets() also lists hidden windows, so this demands that the splash is destroyed
    // and not merely hidden.
    for (QWidget* topLevel : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<SplashWindow*>(topLevel), nullptr);
}

TEST_F(MainWindowTest, ExitRequestsCodeZeroAndSavesNothing) {
    screenPicture = false; // nothing written before the start
    autoFraming.reset();
    {
        const auto window = start();
        // The spy has to be connected before the click, as it records only signals emitted from
        // then on. It also stands in for the real exit, so the test goes on running.
        QSignalSpy exits(window.get(), &MainWindow::exitRequested);
        click(*window, "按钮_退出");
        ASSERT_EQ(exits.count(), 1);
        EXPECT_EQ(exits.at(0).at(0).toInt(), 0);
        EXPECT_FALSE(QFile::exists(settingsPath()));
        EXPECT_TRUE(messages.shown.empty()); // no question first
    }

    // The comment line and the CRLF endings are there to reveal a rewrite: code that parsed the
    // file and wrote it back could keep the values and still change these bytes. The final
    // comparison is therefore on raw bytes.
    const QByteArray saved = "; kept as written\r\n[pzsz]\r\nysz=255\r\npfsz=2\r\n";
    writeSettings(saved);
    const auto window = start();
    QSignalSpy exits(window.get(), &MainWindow::exitRequested);
    click(*window, "按钮_退出");
    EXPECT_EQ(exits.count(), 1);
    EXPECT_EQ(settingsBytes(), saved);
}

TEST_F(MainWindowTest, MinimiseButtonMinimisesTheWindow) {
    const auto window = start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    click(*window, "按钮_最小化");
    EXPECT_TRUE(window->isMinimized());
}

TEST_F(MainWindowTest, HelpOpensTheHelpPageOfTheRunDirectory) {
    const auto window = start();
    click(*window, "按钮_帮助");
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(runFile("bz.html")));
    EXPECT_TRUE(desktop.opened[0].isLocalFile());
    // Help leaves the window up, unlike the home page button, which minimises it.
    EXPECT_FALSE(window->isMinimized());
}

TEST_F(MainWindowTest, HomePageButtonMinimisesFirstThenOpensTheConfiguredAddress) {
    const auto window = start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Sampled inside the hook, at the moment the address is opened. A check after the click would
    // find the window minimised in either order.
    bool minimisedWhenOpened = false;
    desktop.whenOpening = [&](const QUrl&) { minimisedWhenOpened = window->isMinimized(); };

    click(*window, "按钮_官方主页");

    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0], QUrl(QString::fromUtf8(kHomePage)));
    EXPECT_TRUE(desktop.opened[0].isValid());
    EXPECT_TRUE(minimisedWhenOpened);
}

TEST_F(MainWindowTest, SettingsButtonOpensTheSettingsDialogModally) {
    const auto window = start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    // Holds copies of the dialog's properties, since the dialog need not exist any more when the
    // expectations run. The optional around it tells a dialog that was never found from one with
    // default values.
    struct Seen {
        QString title;
        QSize size;
        QPoint position;
        Qt::WindowModality modality = Qt::NonModal;
        QWidget* parent = nullptr;
    };
    std::optional<Seen> seen;
    // Looks for the dialog from inside its own event loop and closes it.
    QTimer closer;
    // Repeats every 10 ms instead of firing once, because the dialog may not be up at the first
    // tick; ticks without a modal dialog do nothing.
    closer.setInterval(10);
    closer.callOnTimeout([&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = Seen{dialog->windowTitle(), dialog->size(), dialog->pos(), dialog->windowModality(),
                    dialog->parentWidget()};
        // Ends the dialog's nested event loop. Without it the click below would not return and the
        // test would hang.
        dialog->reject();
    });
    closer.start();

    click(*window, "按钮_设置");
    closer.stop();

    // The click returned only after the dialog closed.
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->title, "设置");
    EXPECT_EQ(seen->size, QSize(660, 611));
    EXPECT_EQ(seen->position, QPoint(50, 50));
    EXPECT_NE(seen->modality, Qt::NonModal);
    EXPECT_EQ(seen->parent, window.get());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The features meet in the window: a load click ends the camera's live picture, and a saved
// picture gets its edit record beside it.
TEST_F(MainWindowTest, ALoadedPhotoIsSavedWithItsRecordAndEndsTheLivePicture) {
    const auto window = start();
    window->show();
    auto* cameraButton = control<QPushButton>(*window, "按钮_视频预览");
    // The running state is set by hand on the button and the video widget, so no camera is needed
    // to see whether loading a photo resets both.
    cameraButton->setText(QStringLiteral("拍摄")); // as a running live picture leaves it
    control<QWidget>(*window, "视频设备")->show();

    loadPerson(*window, fileDialogs, runFile(QStringLiteral("person.png")));
    EXPECT_EQ(cameraButton->text(), QStringLiteral("视频预览"));
    EXPECT_FALSE(control<QWidget>(*window, "视频设备")->isVisible());

    // The path the save dialog's substitute answers with. The record is expected under the same
    // base name with the ending lumivex, and it names the picture by file name alone, without the
    // folder.
    fileDialogs.chosenSave = runFile(QStringLiteral("guest.png"));
    click(*window, "按钮_保存");
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().text,
              QStringLiteral("图片已保存：%1").arg(fileDialogs.chosenSave));
    EXPECT_EQ(QImage(fileDialogs.chosenSave).size(), QSize(1024, 768));
    const std::optional<EditRecord> record =
        readEditRecord(runFile(QStringLiteral("guest.lumivex")));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->pictureFile, QStringLiteral("guest.png"));
}

// 打印 sends the finished picture, the one 保存 writes, through the print window to the queue; the
// panel follows the printer running out of paper and 继续打印 finishes the copies after a refill.
TEST_F(MainWindowTest, PrintSendsTheFinishedPictureAndThePanelFollowsThePrinter) {
    const auto window = start();
    window->show();
    loadPerson(*window, fileDialogs, runFile(QStringLiteral("person.png")));
    auto* status = control<QLabel>(*window, "标签_打印状态");
    auto* resume = control<QPushButton>(*window, "按钮_继续打印");
    EXPECT_TRUE(status->text().isEmpty());

    // One sheet for two copies: the first page comes out and the job waits at 1/2. After the
    // refill only the second copy is left, so the total of 2 pages printed also shows that the
    // first was not repeated.
    printing.printer->setPaper(1);
    click(*window, "按钮_打印");
    QDialog* print = nullptr;
    // The print window is not there as soon as the click returns, so it is awaited and kept in
    // `print` for the steps below.
    ASSERT_TRUE(settle([&] {
        return (print = window->findChild<QDialog*>(QStringLiteral("PrintWindow"))) != nullptr;
    }));
    EXPECT_EQ(control<QComboBox>(*print, "组合框_打印机")->currentText(),
              QStringLiteral("照相打印机"));
    control<QSpinBox>(*print, "数字框_份数")->setValue(2);
    // Both windows have a button of this name; searching from the dialog picks the one that
    // submits the job.
    click(*print, "按钮_打印");
    // The line passes through the job being cut short before it settles on the paused queue.
    ASSERT_TRUE(settle([&] {
        return status->text() == QStringLiteral("打印：照相打印机：缺纸 · 照片 1/2 等待");
    })) << status->text().toStdString();
    EXPECT_TRUE(resume->isVisible());

    printing.printer->setPaper(10);
    click(*window, "按钮_继续打印");
    ASSERT_TRUE(settle([&] { return status->text() == QStringLiteral("打印：照片 2/2 完成"); }))
        << status->text().toStdString();
    EXPECT_FALSE(resume->isVisible());
    EXPECT_EQ(printing.printer->pagesPrinted, 2);

    // The page: the finished picture turned upright on 4 x 6 paper, edge to edge.
    fileDialogs.chosenSave = runFile(QStringLiteral("guest.png"));
    click(*window, "按钮_保存");
    const QImage saved(fileDialogs.chosenSave);
    // The printer's record is shared with the printing side, so its mutex is held while `sent` is
    // read. The lock stays until the end of the test because `jpeg` is a reference into that
    // record.
    std::lock_guard lock(printing.printer->mutex);
    const auto& jpeg = printing.printer->sent.back().jpeg;
    const QImage page = QImage::fromData(jpeg.data(), static_cast<int>(jpeg.size()), "JPEG");
    // 4 x 6 inches at 300 dots per inch gives 1200 x 1800.
    ASSERT_EQ(page.size(), QSize(1200, 1800));
    // The centre is the one point that stays in place whichever way the picture is turned, so
    // (512, 384) of the saved file can be compared with (600, 900) of the page. The margin of 12
    // per channel allows for scaling and JPEG loss.
    const QColor middle = saved.pixelColor(saved.width() / 2, saved.height() / 2);
    const QColor printed = page.pixelColor(600, 900);
    EXPECT_NEAR(printed.red(), middle.red(), 12);
    EXPECT_NEAR(printed.green(), middle.green(), 12);
    EXPECT_NEAR(printed.blue(), middle.blue(), 12);
}

TEST_F(MainWindowTest, PrintWithoutAPrinterSaysHowToAddOne) {
    const auto window = start();
    loadPerson(*window, fileDialogs, runFile(QStringLiteral("person.png")));
    printing.printers.clear();
    // Drops whatever loading the photo showed, so that the count of one below refers to the print
    // click alone.
    messages.shown.clear();
    click(*window, "按钮_打印");
    ASSERT_TRUE(settle([&] { return !messages.shown.empty(); })); // printers asked off-thread
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("提示"));
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("http://localhost:631")));
    EXPECT_EQ(window->findChild<QDialog*>(QStringLiteral("PrintWindow")), nullptr);
}

// Without a subject every button that makes a picture of it says so and opens nothing.
TEST_F(MainWindowTest, PictureButtonsWithoutASubjectOnlySaySo) {
    const auto window = start();
    window->show();
    const struct {
        const char* button;
        const char* message;
    } cases[] = {{"按钮_一寸照", "还没有加载人像照片，无法制作照片。"},
                 {"按钮_大头贴", "还没有加载人像照片，无法制作照片。"},
                 {"按钮_保存", "还没有加载人像照片，没有可以保存的图片。"},
                 {"按钮_打印", "还没有加载人像照片，没有可以打印的图片。"}};
    for (const auto& c : cases) {
        // Cleared for each button, so a message left by the previous one cannot satisfy the count.
        messages.shown.clear();
        click(*window, c.button);
        ASSERT_EQ(messages.shown.size(), 1u) << c.button;
        EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(c.message)) << c.button;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.button;
    }
    // Checked once after the loop: the save button must not have asked for a file name before
    // noticing that there is no subject.
    EXPECT_TRUE(fileDialogs.asked.empty());
}

} // namespace
