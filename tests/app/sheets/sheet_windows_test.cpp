/*
 * These tests drive the ID photo and sticker windows from their buttons to saved files and printed
 * pages, on a bench with scripted dialogs, messages and printers. SetUp() joins the controllers to
 * the bench, with callbacks that fetch pictures and settings when they are called. The windows are
 * modal and block the click that opens them, so open() queues the checks on a timer first and they
 * run inside the window's event loop. From there printFrom() goes on through the print window and
 * returns the page the printer received. Recorded messages pile up during a test, so they are
 * cleared before they are counted.
 */
#include <functional>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTemporaryDir>

#include "app/capture/subject_controller.h"
#include "app/printing/print_window.h"
#include "app/sheets/id_photo_window.h"
#include "app/sheets/sheet_controller.h"
#include "app/sheets/sticker_window.h"
#include "composition/composition_bench.h"
#include "imaging/sheets/id_photo.h"
#include "imaging/sheets/sticker_sheet.h"
#include "widgets/crop_view.h"

namespace {

using namespace composition_bench;

// The sheet buttons with their controller and the load button on the composition bench; the
// sheets are made from the finished picture the preview builds.
class SheetWindowsTest : public FinishedPictureBench {
protected:
    void SetUp() override {
        // The base's set-up comes first because the code below uses the bench's window,
        // composition and preview.
        FinishedPictureBench::SetUp();
        auto* subjects =
            new SubjectController(SubjectControls{&window, addButton("按钮_加载", "加载")},
                                  environment, state, *composition, &window);
        // The callbacks look things up when called, so a subject loaded or a setting changed after
        // SetUp() still reaches the sheets. `subjects` is captured as a copied pointer, since the
        // local variable ends with SetUp().
        SheetController::Pictures pictures{
            [this] { return previewController->finishedPicture(); },
            [this](const SubjectState& subject) {
                // Finishes a subject other than the loaded one, which a burst needs to have each
                // of its shots treated alike.
                return previewController->finishedPictureWith(subject);
            },
            [subjects] { return subjects->subjectFilePath(); },
            [this]() -> std::optional<MatteOptions> {
                // With matting switched off there are no options to pass on, and nullopt says so.
                const CompositionSettings now = composition->settings();
                return now.matte ? std::optional(now.matteOptions) : std::nullopt;
            }};
        new SheetController(SheetControls{&window, addButton("按钮_一寸照", "一寸照"),
                                          addButton("按钮_大头贴", "大头贴")},
                            environment, state, std::move(pictures), &window);
    }

    // Clicks the button and runs `whileOpen` on the modal window it opens, then closes it.
    template <class Window>
    void open(const char* button, const std::function<void(Window&)>& whileOpen) {
        // Set only once the expected window was found; otherwise a window that never opened would
        // let the test pass with its checks unrun.
        bool seen = false;
        // The timer must be started before the click, which doesn't return while the window is
        // open. It fires in the window's own event loop, and the captured locals are still alive
        // then because the click is still waiting.
        QTimer::singleShot(0, [&] {
            auto* shown = qobject_cast<Window*>(QApplication::activeModalWidget());
            ASSERT_NE(shown, nullptr);
            seen = true;
            // A failed ASSERT in `whileOpen` returns from that function only, so reject() still
            // closes the window and the click can return.
            whileOpen(*shown);
            shown->reject();
        });
        QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton);
        EXPECT_TRUE(seen) << button << " opened its window";
    }

    QString lastMessage() const {
        // Empty when nothing was shown, so a comparison fails plainly instead of reading from an
        // empty list.
        return messages.shown.empty() ? QString() : messages.shown.back().text;
    }

    QTemporaryDir folder;
};

TEST_F(SheetWindowsTest, WithoutASubjectNoWindowOpens) {
    releasePicture(state.subject.subjectPicture);
    for (const char* button : {"按钮_一寸照", "按钮_大头贴"}) {
        // Cleared for each button, so that the count of one below belongs to this click alone.
        messages.shown.clear();
        QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton);
        ASSERT_EQ(messages.shown.size(), 1u) << button;
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("提示"));
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("还没有加载人像照片，无法制作照片。"));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// A photo too narrow or too low for the 25:35 frame is refused with a message before any copy
// of it is made.
TEST_F(SheetWindowsTest, APhotoNoFrameFitsIsRefusedWithAMessage) {
    // The first is 20 wide, under the 25 needed, and the second 20 high, under the 35 needed; the
    // 3000 on the other side doesn't make up for it.
    for (const QSize& shape : {QSize(20, 3000), QSize(3000, 20)}) {
        QImage photo(shape, QImage::Format_RGB32);
        photo.fill(Qt::gray);
        state.subject.subjectPicture = loadPicture(bitmapBytes(photo));
        messages.shown.clear();
        bool windowOpened = false;
        // Should a window open after all, it is closed here, because the click would otherwise
        // wait for it and the test would hang instead of failing.
        QTimer::singleShot(0, [&] {
            if (QWidget* shown = QApplication::activeModalWidget()) {
                windowOpened = true;
                qobject_cast<QDialog*>(shown)->reject();
            }
        });
        QTest::mouseClick(find<QPushButton>("按钮_一寸照"), Qt::LeftButton);
        EXPECT_FALSE(windowOpened) << shape.width() << "x" << shape.height();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("提示"));
        EXPECT_EQ(messages.shown[0].text,
                  QStringLiteral("这张人像照片太窄或太矮，放不下一寸照 25:35 "
                                 "的取景框（至少要 25 × 35 像素），无法制作一寸照。"));
    }
}

TEST_F(SheetWindowsTest, TheIdPhotoTakesTheChosenBackdropAndPaper) {
    open<IdPhotoWindow>("按钮_一寸照", [&](IdPhotoWindow& ids) {
        EXPECT_EQ(ids.windowTitle(), QStringLiteral("一寸照"));
        EXPECT_EQ(ids.oneInchPhoto().size(), kOneInchPhoto);
        // The pixel at 3,3 lies close to the corner, where the backdrop shows and not the person.
        EXPECT_EQ(ids.oneInchPhoto().pixelColor(3, 3), IdPhotoWindow::kBlue) << "blue to start";
        named<QRadioButton>(ids, "单选框_白色")->click();
        EXPECT_EQ(ids.oneInchPhoto().pixelColor(3, 3), IdPhotoWindow::kWhite);
        named<QRadioButton>(ids, "单选框_红色")->click();
        EXPECT_EQ(ids.oneInchPhoto().pixelColor(3, 3), IdPhotoWindow::kRed);
        // Takes the place of the colour dialog and must be set before the click, which would
        // otherwise open one and wait for a person.
        named<ColourPicker>(ids, "颜色选择器_背景")->setChooser([](const QColor&, QWidget*) {
            return std::optional<QColor>(QColor(250, 240, 200));
        });
        QTest::mouseClick(named<ColourPicker>(ids, "颜色选择器_背景"), Qt::LeftButton);
        // Picking a colour has to move the choice to the "other" button too; it was on red until
        // now.
        EXPECT_TRUE(named<QRadioButton>(ids, "单选框_其他")->isChecked());
        EXPECT_EQ(ids.oneInchPhoto().pixelColor(3, 3), QColor(250, 240, 200));

        // 5 x 3.5 inches at 300 dots per inch are 1500 x 1050 pixels, and 6 x 4 inches are 1800 x
        // 1200.
        EXPECT_EQ(ids.sheet().size(), QSize(1500, 1050));
        named<QComboBox>(ids, "组合框_相纸")->setCurrentIndex(1);
        EXPECT_EQ(ids.sheet().size(), QSize(1800, 1200));
    });
}

// A frame dragged far past the photo's corner stays inside the photo, in shape.
TEST_F(SheetWindowsTest, AFrameDraggedOutsideIsKeptInside) {
    open<IdPhotoWindow>("按钮_一寸照", [&](IdPhotoWindow&) {
        auto* view = named<CropView>(*QApplication::activeModalWidget(), "裁剪框");
        ASSERT_NE(view, nullptr);
        const QPoint from = view->photoArea().center();
        // Sends the event straight to the view, so a drag can end far outside the widget and no
        // real pointer is needed.
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
            QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, held,
                              Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, from + QPoint(2000, 2000), Qt::LeftButton);
        // Qt leaves the released button out of the held ones, hence NoButton here where the move
        // before it had the left button.
        send(QEvent::MouseButtonRelease, from + QPoint(2000, 2000), Qt::NoButton);
        const QRect frame = view->frame();
        const QRect photo(QPoint(0, 0), view->photo().size());
        EXPECT_TRUE(photo.contains(frame));
        // Dragged down and to the right, the frame must stop exactly in the photo's corner and not
        // somewhere short of it.
        EXPECT_EQ(frame.bottomRight(), photo.bottomRight());
        // Clamping again must change nothing, which shows that the frame already has the shape and
        // place clampIdCrop() demands.
        EXPECT_EQ(frame, clampIdCrop(frame, photo.size()));
    });
}

TEST_F(SheetWindowsTest, SavingWritesA300DpiJpegOrSaysWhyNot) {
    // Given without an ending, so the save has to add ".jpg" itself.
    const QString path = folder.filePath(QStringLiteral("ids"));
    open<IdPhotoWindow>("按钮_一寸照", [&](IdPhotoWindow& ids) {
        fileDialogs.chosenSave = path;
        QTest::mouseClick(named<QPushButton>(ids, "按钮_保存"), Qt::LeftButton);
        EXPECT_EQ(lastMessage(), QStringLiteral("图片已保存：%1.jpg").arg(path));
        EXPECT_EQ(fileDialogs.asked.back().title, QStringLiteral("保存图片"));
        EXPECT_TRUE(QFileInfo(fileDialogs.asked.back().proposedPath)
                        .fileName()
                        .startsWith(QStringLiteral("Lumivex_一寸照_")));

        // The ending is added after the dialog: the existing "ids.jpg" is asked about first.
        QFile planted(path + QStringLiteral(".jpg"));
        ASSERT_TRUE(planted.open(QIODevice::WriteOnly | QIODevice::Truncate));
        planted.write("the earlier sheet");
        planted.close();
        // Answering no must leave the earlier file as it was, which is checked by reading it back;
        // the yes further down then replaces it.
        messages.answer = false;
        QTest::mouseClick(named<QPushButton>(ids, "按钮_保存"), Qt::LeftButton);
        ASSERT_TRUE(messages.shown.back().question);
        EXPECT_TRUE(messages.shown.back().text.contains(
            QDir::toNativeSeparators(path + QStringLiteral(".jpg"))));
        ASSERT_TRUE(planted.open(QIODevice::ReadOnly));
        EXPECT_EQ(planted.readAll(), QByteArray("the earlier sheet"));
        planted.close();
        messages.answer = true;
        QTest::mouseClick(named<QPushButton>(ids, "按钮_保存"), Qt::LeftButton);
        EXPECT_EQ(lastMessage(), QStringLiteral("图片已保存：%1.jpg").arg(path));

        // The folder "gone" is never created, so this write has to fail and be reported.
        fileDialogs.chosenSave = folder.filePath(QStringLiteral("gone/ids.jpg"));
        QTest::mouseClick(named<QPushButton>(ids, "按钮_保存"), Qt::LeftButton);
        EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("图片没有保存")));
        EXPECT_FALSE(QFile::exists(fileDialogs.chosenSave));

        messages.shown.clear();
        // An empty path is how the scripted dialog says it was cancelled; that is no error, so no
        // message may follow.
        fileDialogs.chosenSave.clear();
        QTest::mouseClick(named<QPushButton>(ids, "按钮_保存"), Qt::LeftButton);
        EXPECT_TRUE(messages.shown.empty()) << "cancel";
    });
    QFile saved(path + QStringLiteral(".jpg"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // In a JFIF file the name stands at bytes 6 to 9 and the density's unit at byte 13, where 1
    // means dots per inch. Bytes 14 and 15 hold the horizontal density, high byte first: 300 is 1
    // and 44, as 1 * 256 + 44.
    const QByteArray head = saved.read(18);
    EXPECT_EQ(head.mid(6, 4), QByteArray("JFIF"));
    EXPECT_EQ(head[13], 1);
    // The casts keep a byte of 128 or more from turning negative where char is signed, which would
    // spoil the sum.
    EXPECT_EQ((uchar(head[14]) << 8) | uchar(head[15]), 300);
    EXPECT_EQ(QImage(path + QStringLiteral(".jpg")).size(), QSize(1500, 1050));
}

// Prints from the sheet window through the print window (its paper fixed to the sheet's) and
// waits for the scripted printer to have printed it; the page the printer got.
QImage printFrom(QWidget& sheetWindow, TestPrinting& printing, const char* expectedPaper) {
    // A closed print window may still be waiting for its deferred deletion, and findChild() below
    // would then find it in place of the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // print windows closed
    QTest::mouseClick(named<QPushButton>(sheetWindow, "按钮_打印"), Qt::LeftButton);
    // Waits up to 300 * 10 ms, about 3 seconds, and stops as soon as the window is there.
    for (int tries = 0; tries < 300 && !sheetWindow.findChild<PrintWindow*>(); ++tries)
        QTest::qWait(10); // the printers are asked for off the window's thread
    auto* print = sheetWindow.findChild<PrintWindow*>();
    // ASSERT can't be used in a function that returns a value, so the failure is recorded here and
    // an empty image is returned.
    EXPECT_NE(print, nullptr);
    if (!print)
        return {};
    auto* paper = named<QComboBox>(*print, "组合框_纸张");
    EXPECT_FALSE(paper->isEnabled()) << "a sheet keeps its paper";
    EXPECT_EQ(paper->currentText().toStdString(), expectedPaper);
    // Taken before the click, so the wait can tell the new job from those of earlier calls in the
    // same test.
    const std::size_t before = printing.queue.jobs().size();
    QTest::mouseClick(named<QPushButton>(*print, "按钮_打印"), Qt::LeftButton);
    EXPECT_TRUE(printing.queue.waitFor(
        [&](const std::vector<PrintJob>& jobs) {
            return jobs.size() == before + 1 && jobs.back().state == PrintJobState::Done;
        },
        std::chrono::seconds(10)));
    // The printer's record is guarded by its mutex; waiting for Done first makes the last entry
    // the page of this job.
    std::lock_guard lock(printing.printer->mutex);
    const std::vector<std::uint8_t>& jpeg = printing.printer->sent.back().jpeg;
    return QImage::fromData(jpeg.data(), static_cast<int>(jpeg.size()), "JPEG");
}

TEST_F(SheetWindowsTest, SheetsPrintOnTheirOwnPaperEdgeToEdge) {
    open<IdPhotoWindow>("按钮_一寸照", [&](IdPhotoWindow& ids) {
        const QImage fiveInch = printFrom(ids, printing, "3.5 x 5 英寸（9 x 13 厘米）");
        // The sheet is 1500 x 1050, lying on its side, so the sides have changed places on the
        // page.
        EXPECT_EQ(fiveInch.size(), QSize(1050, 1500)) << "the 5 x 3.5 inch sheet, upright";
        named<QComboBox>(ids, "组合框_相纸")->setCurrentIndex(1);
        const QImage sixInch = printFrom(ids, printing, "4 x 6 英寸（10 x 15 厘米）");
        EXPECT_EQ(sixInch.size(), QSize(1200, 1800));
        EXPECT_EQ(printing.printer->sent.back().media, "na_index-4x6_4x6in");
    });
    // With no printers left, the search has to end in a message and not in a print window.
    printing.printers.clear();
    open<StickerWindow>("按钮_大头贴", [&](StickerWindow& stickers) {
        messages.shown.clear();
        QTest::mouseClick(named<QPushButton>(stickers, "按钮_打印"), Qt::LeftButton);
        // The answer arrives later here too, so the message is awaited for about 3 seconds at
        // most.
        for (int tries = 0; tries < 300 && messages.shown.empty(); ++tries)
            QTest::qWait(10);
        EXPECT_EQ(stickers.findChild<PrintWindow*>(), nullptr);
        EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("没有找到打印机，照片没有打印。")));
    });
}

TEST_F(SheetWindowsTest, TheStickerSheetShowsTheFinishedPicture) {
    open<StickerWindow>("按钮_大头贴", [&](StickerWindow& stickers) {
        EXPECT_EQ(stickers.windowTitle(), QStringLiteral("大头贴"));
        // Indexes 1 and 2 must lead to FourByFour and Stars; a change in the order of the boxes'
        // entries would show here.
        named<QComboBox>(stickers, "组合框_版式")->setCurrentIndex(1);
        named<QComboBox>(stickers, "组合框_相框")->setCurrentIndex(2);
        EXPECT_EQ(stickers.layout(), StickerLayout::FourByFour);
        EXPECT_EQ(stickers.frame(), StickerFrame::Stars);
        const StickerSheetLayout layout = stickerSheetLayout(StickerLayout::FourByFour);
        ASSERT_EQ(stickers.sheet().size(), layout.sheet);
        // The finished picture's middle is the blue scene.
        EXPECT_EQ(stickers.sheet().pixelColor(layout.pictures[7].center()), toQColor(kBlue));
        // The sheet fills the 4 x 6 page, turned upright: its top-left corner at the top right.
        const QImage page = printFrom(stickers, printing, "4 x 6 英寸（10 x 15 厘米）");
        ASSERT_EQ(page.size(), QSize(1200, 1800));
        const QColor corner = stickers.sheet().pixelColor(2, 2);
        // A clockwise quarter turn takes the sheet's pixel x, y to 1199 - y, x on a page 1200
        // wide, so 2, 2 lands at 1197, 2. The margins of 12 allow for JPEG loss.
        const QColor printed = page.pixelColor(1197, 2);
        EXPECT_NEAR(printed.red(), corner.red(), 12);
        EXPECT_NEAR(printed.green(), corner.green(), 12);
        EXPECT_NEAR(printed.blue(), corner.blue(), 12);
    });
}

// After a burst, the sticker sheet has each shot finished the same way, in the shots' order.
TEST_F(SheetWindowsTest, StickersOfABurstShowEachShot) {
    // Clearly different colours, so a shot in the wrong place can't pass for another.
    const QColor people[] = {QColor(230, 20, 20), QColor(250, 220, 20), QColor(250, 250, 250)};
    QStringList shots;
    for (int i = 0; i < 3; ++i) {
        shots.append(folder.filePath(QStringLiteral("shot%1.bmp").arg(i)));
        // Saved as BMP, which loses nothing, since the colours are compared exactly further down.
        ASSERT_TRUE(personOnBackdrop(toQColor(kKey), people[i]).save(shots.back(), "BMP"));
    }
    // The loaded subject is the middle shot, so a sheet that repeated only the loaded picture
    // would fail on the first card.
    fileDialogs.chosen = shots[1];
    find<QPushButton>("按钮_加载")->click();
    state.burstShots = shots;
    open<StickerWindow>("按钮_大头贴", [&](StickerWindow& stickers) {
        const StickerSheetLayout layout = stickerSheetLayout(stickers.layout());
        for (std::size_t i = 0; i < layout.pictures.size(); ++i) {
            // Where the person stands in the finished picture (560,510 of 1024 x 768), through
            // the part of it the card's window shows.
            const QRect place = layout.pictures[i];
            const QRectF shown = stickerPictureWindow(QSizeF(1024, 768), place.size());
            // The distance from the window's left or top edge is scaled to the card's size. If the
            // window showed the full width of 1024 on a card 512 wide, 560 would land 280 pixels
            // from the card's left edge.
            const QPoint person(
                place.left() + int((560 - shown.left()) * place.width() / shown.width()),
                place.top() + int((510 - shown.top()) * place.height() / shown.height()));
            // The shots repeat when there are more cards than shots: card 3 shows the first one
            // again.
            EXPECT_EQ(stickers.sheet().pixelColor(person), people[i % 3]) << "card " << i;
        }
    });
}

// Each window opens with what it was left showing: backdrop and paper, layout and frame, kept
// in the settings file.
TEST_F(SheetWindowsTest, TheWindowsKeepTheirChoices) {
    open<IdPhotoWindow>("按钮_一寸照", [&](IdPhotoWindow& ids) {
        named<QRadioButton>(ids, "单选框_红色")->click();
        named<QComboBox>(ids, "组合框_相纸")->setCurrentIndex(1);
    });
    open<StickerWindow>("按钮_大头贴", [&](StickerWindow& stickers) {
        // Nothing was stored for the stickers yet, so this is the default; the ID window's choices
        // just made must not affect it.
        EXPECT_EQ(stickers.layout(), StickerLayout::TwoByTwo) << "the first time";
        named<QComboBox>(stickers, "组合框_版式")->setCurrentIndex(3);
        named<QComboBox>(stickers, "组合框_相框")->setCurrentIndex(2);
    });
    // Opened again by its button, the window has to bring back the choices made before it was
    // closed, and the photo must be drawn with them from the start.
    open<IdPhotoWindow>("按钮_一寸照", [&](IdPhotoWindow& ids) {
        EXPECT_EQ(ids.backdrop(), IdPhotoWindow::kRed);
        EXPECT_EQ(ids.paper(), IdPaper::SixInch);
        EXPECT_EQ(ids.oneInchPhoto().pixelColor(3, 3), IdPhotoWindow::kRed);
    });
    open<StickerWindow>("按钮_大头贴", [&](StickerWindow& stickers) {
        EXPECT_EQ(stickers.layout(), StickerLayout::CutStrips);
        EXPECT_EQ(stickers.frame(), StickerFrame::Stars);
        // The cut strips stand upright, 1200 x 1800, unlike the 1800 x 1200 ID sheet on the paper
        // of the same size.
        EXPECT_EQ(stickers.sheet().size(), QSize(1200, 1800));
    });
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    // Keys and values are pinned as text: a renamed key or renumbered choice would still survive
    // reopening the windows above, but would lose what existing settings files hold.
    for (const char* line : {"zjbj=2", "zjxz=1", "dtbs=3", "dtxk=2"})
        EXPECT_TRUE(stored.contains(line)) << line;
}

} // namespace
