/*
 * Saves the finished picture through the 保存 button with a scripted file dialog, then reads back
 * the files written and the messages shown. The chosen path goes through the choice of ending,
 * then a question if files would be replaced, then the writing of the picture and the edit record
 * beside it. What is written is either the picture kept from the preview or a new composition,
 * depending on whether anything changed since. Tests set the dialog's answers, and the operator's
 * where a question is expected, before calling saveAs.
 */
#include <cstdlib>
#include <tuple>

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "composition_bench.h"
#include "core/atomic_file.h"
#include "core/edit_record.h"
#include "core/picture_files.h"
#include "widgets/picture_box.h"

namespace {

using namespace composition_bench;

class SavingTest : public composition_bench::FinishedPictureBench {
protected:
    // An empty name stands for a cancelled dialog. click() returns after the button's handler has
    // run, so files and messages can be checked straight away.
    void saveAs(const QString& chosen) {
        fileDialogs.chosenSave = chosen;
        find<QPushButton>("按钮_保存")->click();
    }
    // Empty when nothing was shown, so a missing message fails a comparison instead of reading
    // from an empty list.
    QString lastMessage() const {
        return messages.shown.empty() ? QString() : messages.shown.back().text;
    }
    QString file(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
    // Returns at most `bytes` bytes, and an empty array when the file cannot be opened, so a file
    // that was never written fails a signature check.
    static QByteArray head(const QString& path, int bytes) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.read(bytes) : QByteArray();
    }
    // A failed assertion leaves this helper but not the calling test. The file is closed on
    // return, before a save looks at it.
    static void plant(const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // The questions asked, in order.
    QStringList questions() const {
        QStringList asked;
        for (const auto& message : messages.shown)
            if (message.question)
                asked << message.text;
        return asked;
    }
    // New for each test. Some tests check that it is still empty, so helpers must not leave files
    // of their own in it.
    QTemporaryDir folder;
};

TEST_F(SavingTest, EachFormatSavesTheFinishedPicture) {
    // TIFF is written in full elsewhere (Qt here reads no TIFF): its signature shows the format.
    const QString tiff = folder.filePath(QStringLiteral("c.tiff"));
    saveAs(tiff);
    EXPECT_EQ(lastMessage(), QStringLiteral("图片已保存：%1").arg(tiff));
    QFile tiffFile(tiff);
    ASSERT_TRUE(tiffFile.open(QIODevice::ReadOnly));
    // The length is given because the signature ends in a zero byte, which would otherwise be
    // taken as the end of the string.
    EXPECT_EQ(tiffFile.read(4), QByteArray("II*\0", 4));

    const struct {
        // The limit applies to the sum of the three channel differences: at 12, a pixel may be off
        // by 4 in each of red, green and blue.
        const char* name;
        int tolerance; // lossy formats come back near, not exact
    } cases[] = {{"a.bmp", 0}, {"b.png", 0}, {"d.gif", 0}, {"e.jpg", 12}};
    for (const auto& c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        saveAs(path);
        EXPECT_EQ(lastMessage(), QStringLiteral("图片已保存：%1").arg(path)) << c.name;
        const QImage saved(path);
        ASSERT_EQ(saved.size(), QSize(1024, 768)) << c.name;
        for (const auto& [x, y, colour] :
             {std::tuple{580, 510, kRed}, std::tuple{370, 370, kBlue}}) {
            const QColor got = saved.pixelColor(x, y);
            const QColor want = toQColor(colour);
            EXPECT_LE(std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) +
                          std::abs(got.blue() - want.blue()),
                      c.tolerance)
                << c.name << " at " << x << "," << y;
        }
    }
    const auto& asked = fileDialogs.asked.back();
    EXPECT_EQ(asked.title, QStringLiteral("保存转换后的文件"));
    EXPECT_TRUE(QFileInfo(asked.proposedPath).fileName().startsWith(QStringLiteral("Lumivex_")));
    EXPECT_TRUE(asked.proposedPath.endsWith(QStringLiteral(".jpg")));
}

TEST_F(SavingTest, ATypedToleranceIsSavedRatherThanTheOlderPreview) {
    // A backdrop 20 off the key colour in each channel: kept at tolerance 1, keyed out at 60.
    const Colour offKey = colourFromRgb(40, 196, 62);
    SubjectState& subject = state.subject;
    // The bench's photo is released before its handle is overwritten, since nothing here could
    // name it afterwards.
    releasePicture(subject.subjectPicture);
    subject.subjectPicture =
        loadPicture(bitmapBytes(personOnBackdrop(toQColor(offKey), toQColor(kRed))));
    find<QScrollBar>("容差滚动条")->setValue(1);
    // The left click is what keeps the picture; the preview must close this way for the comparison
    // with kept.bmp to have anything to compare.
    preview([](PreviewWindow& open) {
        QTest::mouseClick(named<PictureBox>(open, "图片框_预览"), Qt::LeftButton, {},
                          QPoint(10, 10));
    });
    ASSERT_FALSE(state.lastPreviewPicture.empty());
    // The backdrop still shows at tolerance 1, so the kept picture differs visibly from one keyed
    // at 60.
    ASSERT_EQ(ImageBytes(state.lastPreviewPicture).pixel(370, 370), offKey);

    const QString kept = folder.filePath(QStringLiteral("kept.bmp"));
    saveAs(kept);
    EXPECT_EQ(readWholeFile(kept), state.lastPreviewPicture) << "nothing changed";

    // Typing alone recomposes nothing, so the kept picture still shows the backdrop. The save has
    // to notice the new tolerance and compose again.
    find<QLineEdit>("编辑框_容差调节")->setText(QStringLiteral("60"));
    const QString typed = folder.filePath(QStringLiteral("typed.bmp"));
    saveAs(typed);
    EXPECT_EQ(QImage(typed).pixelColor(370, 370), toQColor(kBlue)) << "keyed at the typed 60";
}

// The dialog starts in the Pictures folder, or in the home folder when there is none.
TEST_F(SavingTest, TheDialogStartsInPicturesOrElseHome) {
    // The environment belongs to the whole process, so the old value is put back at the end for
    // the tests that follow.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", folder.path().toLocal8Bit());
    // Cancelled on purpose: the proposed path is recorded when the dialog is asked, and no file
    // gets into the folder.
    saveAs(QString());
    EXPECT_EQ(QFileInfo(fileDialogs.asked.back().proposedPath).path(), folder.path());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Pictures")));
    saveAs(QString());
    EXPECT_EQ(QFileInfo(fileDialogs.asked.back().proposedPath).path(),
              folder.filePath(QStringLiteral("Pictures")));
    qputenv("HOME", home);
}

TEST_F(SavingTest, ANameWithoutAKnownEndingBecomesAJpeg) {
    saveAs(folder.filePath(QStringLiteral("guest")));
    EXPECT_FALSE(QImage(folder.filePath(QStringLiteral("guest.jpg"))).isNull());
}

// A name typed without an ending takes the type chosen in the dialog's list; a typed known ending
// wins over the list.
TEST_F(SavingTest, TheTypeChosenInTheListDecidesTheFormatUnlessAnEndingIsTyped) {
    // For example, "a" with the PNG type is written as a.png, while "g.png" with the BMP type
    // stays a PNG. "f" has neither an ending nor a type and becomes a JPEG, and "h.JPG" is
    // recognised in capitals and keeps them.
    const struct {
        const char* typed;
        const char* chosenType;
        const char* written;
        // A QByteArray rather than a C string, so that the TIFF entry can hold its closing zero
        // byte.
        QByteArray signature;
    } cases[] = {
        {"a", "PNG(*.png)", "a.png", "\x89PNG"},
        {"b", "BMP(*.bmp)", "b.bmp", "BM"},
        {"c", "GIF(*.gif)", "c.gif", "GIF8"},
        {"d", "TIFF(*.tiff)", "d.tiff", QByteArray("II*\0", 4)},
        {"e", "JPGE(*.jpg)", "e.jpg", "\xff\xd8"},
        {"f", "", "f.jpg", "\xff\xd8"},
        {"g.png", "BMP(*.bmp)", "g.png", "\x89PNG"},
        {"h.JPG", "PNG(*.png)", "h.JPG", "\xff\xd8"},
    };
    for (const auto& c : cases) {
        fileDialogs.chosenSaveFilter = QString::fromUtf8(c.chosenType);
        saveAs(file(c.typed));
        EXPECT_EQ(lastMessage(), QStringLiteral("图片已保存：%1").arg(file(c.written))) << c.typed;
        EXPECT_EQ(head(file(c.written), int(c.signature.size())), c.signature) << c.typed;
    }
    // The names are all new in an empty folder, so there was nothing to ask about.
    EXPECT_TRUE(questions().isEmpty());
}

// The ending is added after the dialog: the existing file of the final name, and the record
// beside it, are named in a question and replaced only when the operator agrees.
TEST_F(SavingTest, AnExistingFileIsReplacedOnlyWhenTheOperatorAgrees) {
    plant(file("guest.png"), "the earlier picture");
    // The planted record names guest.png as its picture, so it belongs to the file being replaced
    // and may be replaced with it.
    plant(file("guest.lumivex"), R"({"version":1,"pictureFile":"guest.png"})");
    fileDialogs.chosenSaveFilter = QStringLiteral("PNG(*.png)");
    messages.answer = false;
    saveAs(file("guest"));
    // One question covers both files; the operator is not asked once for each.
    ASSERT_EQ(questions().size(), 1);
    EXPECT_TRUE(questions()[0].contains(QDir::toNativeSeparators(file("guest.png"))));
    EXPECT_TRUE(questions()[0].contains(QDir::toNativeSeparators(file("guest.lumivex"))));
    EXPECT_EQ(head(file("guest.png"), 100), QByteArray("the earlier picture"));
    EXPECT_EQ(head(file("guest.lumivex"), 100),
              QByteArray(R"({"version":1,"pictureFile":"guest.png"})"));
    // A refusal must not fall back to writing the picture under another ending.
    EXPECT_FALSE(QFileInfo::exists(file("guest.jpg")));

    messages.answer = true;
    saveAs(file("guest"));
    EXPECT_EQ(lastMessage(), QStringLiteral("图片已保存：%1").arg(file("guest.png")));
    EXPECT_EQ(head(file("guest.png"), 4), QByteArray("\x89PNG"));
    // The new record has a picture name to read, where the planted text held little else, and it
    // still points to guest.png.
    EXPECT_EQ(readEditRecord(file("guest.lumivex"))->pictureFile, QStringLiteral("guest.png"));
}

// Two pictures of one name but another type would share a record: the second leaves the first
// one's record alone and says so.
TEST_F(SavingTest, AnotherPicturesRecordIsNeverReplaced) {
    saveAs(file("pic.png"));
    // The number is just an upper limit; a shorter file is returned whole.
    const QByteArray first = head(file("pic.lumivex"), 100000);
    ASSERT_FALSE(first.isEmpty());
    saveAs(file("pic.jpg"));
    // pic.jpg does not exist yet, and the record of pic.png is left alone rather than offered for
    // replacement.
    EXPECT_TRUE(questions().isEmpty()) << "nothing of the new picture's is replaced";
    EXPECT_EQ(head(file("pic.lumivex"), 100000), first);
    EXPECT_EQ(readEditRecord(file("pic.lumivex"))->pictureFile, QStringLiteral("pic.png"));
    EXPECT_TRUE(QFileInfo::exists(file("pic.jpg")));
    // The size is unsigned, so subtracting 2 from a shorter list would wrap round to a huge index.
    // The notice about the record is the last message but one.
    ASSERT_GE(messages.shown.size(), 2u);
    EXPECT_TRUE(messages.shown[messages.shown.size() - 2].text.startsWith(
        QStringLiteral("编辑记录没有保存")));
}

// A write past the file-size limit is an error the operator reads in Chinese, not the end of the
// program; nothing of the file is left behind.
TEST_F(SavingTest, AFileSizeLimitIsReportedAndTheProgramGoesOn) {
    // Going over the limit raises a signal that ends the process by default. It has to be ignored
    // before the limit is lowered, so that the write fails with an error instead.
    ignoreFileSizeSignal();
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit is lowered. An ordinary process may raise that again up to the hard
    // limit, but could not raise a lowered hard limit.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // 1024 x 768 pixels at 3 bytes each make 2359296 bytes, far over the 65536 allowed.
    saveAs(file("big.bmp")); // about 2.3 MB
    // Restored before any check, so that the limit does not reach other files the test program
    // writes.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    EXPECT_EQ(lastMessage(),
              QStringLiteral("图片没有保存（文件超过了允许的大小）：%1").arg(file("big.bmp")));
    // Hidden entries are listed too, so a temporary file left by the failed write would be found.
    EXPECT_TRUE(QDir(folder.path())
                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden)
                    .isEmpty());
    EXPECT_TRUE(window.isVisible());
}

TEST_F(SavingTest, CancelOrAFolderThatIsNotThereWritesNothing) {
    saveAs(QString());
    EXPECT_TRUE(messages.shown.empty());
    // The folder "gone" is never created; the save must report this and not make the folder
    // itself.
    const QString missing = folder.filePath(QStringLiteral("gone/picture.png"));
    saveAs(missing);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("图片没有保存")))
        << lastMessage().toStdString();
    EXPECT_TRUE(lastMessage().contains(missing));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(SavingTest, WithoutASubjectNothingIsAskedOrWritten) {
    // Releasing the photo leaves the state without a subject. The empty list of dialogs below
    // shows that this is checked before the operator is asked for a name.
    releasePicture(state.subject.subjectPicture);
    saveAs(folder.filePath(QStringLiteral("a.png")));
    EXPECT_TRUE(fileDialogs.asked.empty());
    EXPECT_EQ(lastMessage(), QStringLiteral("还没有加载人像照片，没有可以保存的图片。"));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("a.png"))));
}

// The picture kept from the preview is saved while nothing has changed; a change makes it stale.
TEST_F(SavingTest, ThePreviewedPictureIsSavedUntilSomethingChanges) {
    preview([](PreviewWindow& open) {
        QTest::mouseClick(named<PictureBox>(open, "图片框_预览"), Qt::LeftButton);
    });
    ASSERT_FALSE(state.lastPreviewPicture.empty());
    QImage green(1024, 768, QImage::Format_RGB32);
    green.fill(Qt::green); // stands in for the kept picture, so its use shows
    state.lastPreviewPicture = imageBytesFromQImage(green).takeBytes();
    const QString first = folder.filePath(QStringLiteral("first.png"));
    saveAs(first);
    EXPECT_EQ(QImage(first).pixelColor(580, 510), QColor(Qt::green));

    // Moving the subject makes the kept picture out of date. Had it been used again, the pixel
    // read below would still be green rather than the person's red.
    find<QPushButton>("按钮_右移")->click();
    const QString second = folder.filePath(QStringLiteral("second.png"));
    saveAs(second);
    EXPECT_EQ(QImage(second).pixelColor(590, 510), toQColor(kRed));
}

} // namespace
