/*
 * Presses the buttons of the settings window's user gallery part and checks the outcome in the
 * slots, the page label and paging buttons, the messages, and the gallery file as a separate
 * connection reads it. Most pictures are named by number in order of adding, so the names on show
 * tell which rows a page of five holds. A second fixture lets the main window show the same file;
 * it keeps its old page while the settings window works and reads the file again when that closes.
 * Locks, a full disk and read-only files must leave the stored rows as they were.
 */
#include <unistd.h>

#include <algorithm>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTimer>

#include "imaging/codecs/jpeg_decoder.h"
#include "imaging/user_thumbnail.h"
#include "ordinary_user_access.h"
#include "settings_window_fixture.h"
#include "window_thread_watch.h"

namespace {

using UserGalleryTest = SettingsWindowTest;

TEST_F(UserGalleryTest, OpensEmptyWithTheFirstTwoPagingButtonsOff) {
    EXPECT_EQ(pages(), QStringLiteral("0/0"));
    EXPECT_EQ(userShown(), "00000");
    EXPECT_EQ(userButtons(), "00111");
    // Opening the window does not create a gallery file, so there is no connection yet.
    EXPECT_FALSE(settings->userPager().connection().isOpen());
    EXPECT_EQ(
        text("透明标签2"),
        QStringLiteral("被添加图片的宽高比例最好为4:3否则会导致图片变形，最佳尺寸为1024×768"));
}

TEST_F(UserGalleryTest, AnExistingGalleryShowsItsFirstPageAtOnce) {
    // Written before the window opens, because the first page is read on opening. Seven rows at
    // five a page make two pages.
    writeGallery(GalleryType::User, 1, 7);
    openSettings();
    EXPECT_EQ(userNames(), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(userShown(), "11111");
    EXPECT_EQ(pages(), QStringLiteral("1/2"));
    EXPECT_EQ(userButtons(), "00111");
}

TEST_F(UserGalleryTest, ChoosingAFileProposesItsNameWithoutTheExtension) {
    // None of these files exists: choosing works on the path text alone. Only the last extension
    // is dropped, so "a.b.jpg" proposes "a.b".
    const std::pair<const char*, const char*> cases[] = {
        {"beach.jpg", "beach"}, {"a.b.jpg", "a.b"}, {"photo", "photo"}};
    for (const auto& [file, name] : cases) {
        choose(runFile(QString::fromUtf8(file)));
        EXPECT_EQ(in<QLineEdit>("编辑框_图片名称")->text(), QString::fromUtf8(name));
        EXPECT_EQ(in<QLineEdit>("编辑框_图片路径")->text(), runFile(QString::fromUtf8(file)));
    }
    choose({}); // cancelled: the last choice stays
    EXPECT_EQ(in<QLineEdit>("编辑框_图片路径")->text(), runFile(QStringLiteral("photo")));
    // back() on an empty list is undefined, so the test stops here if no dialog was asked for.
    ASSERT_FALSE(fileDialogs.asked.empty());
    EXPECT_TRUE(fileDialogs.asked.back().filter.contains(QStringLiteral("*.jpg *.bmp *.gif")))
        << fileDialogs.asked.back().filter.toStdString();
}

TEST_F(UserGalleryTest, AddRefusesAMissingFileOrNameAndADuplicate) {
    // With neither a file nor a name given, the missing file is the one reported, so the file is
    // checked first.
    press("按钮_添加");
    EXPECT_EQ(lastMessage(), QStringLiteral("请打开一张图片"));
    choose(writeBitmap(QStringLiteral("beach.bmp")));
    // Choosing has just filled in "beach" as the proposed name, so it must be cleared to reach the
    // check for a missing name.
    in<QLineEdit>("编辑框_图片名称")->clear();
    press("按钮_添加");
    EXPECT_EQ(lastMessage(), QStringLiteral("请输入图片名字"));
    // A refused add must not leave a new, empty gallery behind.
    EXPECT_FALSE(QFileInfo::exists(userGallery()));

    // The quote in "Tom's" would end an SQL text literal early, so this name has to pass both the
    // duplicate search and the insert unharmed. Each name is stored once and refused once, which
    // leaves two rows.
    for (const char* name : {"beach", "Tom's"}) {
        messages.shown.clear();
        add(runFile(QStringLiteral("beach.bmp")), QString::fromUtf8(name));
        add(runFile(QStringLiteral("beach.bmp")), QString::fromUtf8(name));
        EXPECT_EQ(messageTexts(), (QStringList{"添加成功!", "发现重复名称请修改后再添加"}));
    }
    EXPECT_EQ(rowCount(), 2);
}

TEST_F(UserGalleryTest, AddingToAnEmptyGalleryAndTheSixthPicture) {
    addPictures(1);
    EXPECT_EQ(pages(), QStringLiteral("1/1"));
    EXPECT_EQ(userNames(), (QStringList{"1", "", "", "", ""}));
    EXPECT_EQ(storedPicture(1), toVector(scenePicture(1)));
    // Leaves the first button out and checks that the other four are off on a single page.
    EXPECT_EQ(userButtons().substr(1), "0000");
    EXPECT_EQ(lastMessage(), QStringLiteral("添加成功!"));

    // Adds "2" to "6". The sixth row starts a second page, and the window moves there to show the
    // new picture, so only slot 1 is filled.
    addPictures(5, 2);
    EXPECT_EQ(pages(), QStringLiteral("2/2"));
    EXPECT_EQ(userNames(), (QStringList{"6", "", "", "", ""}));
    EXPECT_EQ(userShown(), "10000");
    // One digit per paging button. On the last page the third and fourth are off, on the first
    // page the first two are, and in between all five are on.
    EXPECT_EQ(userButtons(), "11001");
    EXPECT_EQ(rowCount(), 6);
}

TEST_F(UserGalleryTest, AFileThatIsNoPictureIsRefusedBeforeAnythingIsWritten) {
    QByteArray truncated;
    {
        // A real JPEG cut after 600 bytes: it begins like a picture, so a look at the first bytes
        // alone would let it through.
        const std::vector<std::uint8_t> jpeg = encoded(quarters(640, 480), "JPG");
        truncated = QByteArray(reinterpret_cast<const char*>(jpeg.data()), 600);
    }
    QByteArray huge = scenePicture(1, 4, 4);
    // A bitmap header that declares 20000 x 20000 pixels, above the picture loader's cap.
    const qint32 side = 20000;
    // A BMP header keeps the width at byte 18 and the height at byte 22, four bytes each with the
    // lowest first. The number's own memory layout is copied, which matches that order on a
    // little-endian machine.
    huge.replace(18, 4, QByteArray(reinterpret_cast<const char*>(&side), 4));
    huge.replace(22, 4, QByteArray(reinterpret_cast<const char*>(&side), 4));
    // A folder with a picture's extension: the path exists but cannot be read as a file.
    QDir().mkpath(runFile(QStringLiteral("folder.jpg")));
    const QString cases[] = {
        runFile(QStringLiteral("missing.jpg")),
        writeFile(QStringLiteral("empty.jpg"), {}),
        runFile(QStringLiteral("folder.jpg")),
        writeFile(QStringLiteral("notes.jpg"), "just some words, no picture at all"),
        writeFile(QStringLiteral("drawing.jpg"), foregroundPicture()), // PNG
        writeFile(QStringLiteral("cut.jpg"), truncated),
        writeFile(QStringLiteral("huge.bmp"), huge),
    };
    addPictures(1);
    // Taken after one good picture, so that there is a file to compare. Equal bytes at the end
    // show that the refused adds did not write at all, which an unchanged row count would not
    // prove.
    const QByteArray before = [&] {
        QFile file(userGallery());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        messages.shown.clear();
        add(path, QStringLiteral("bad"));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("添加失败：")))
            << lastMessage().toStdString();
        EXPECT_EQ(rowCount(), 1);
    }
    QFile file(userGallery());
    file.open(QIODevice::ReadOnly);
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(UserGalleryTest, AJpegPhotoIsStoredAsRead) {
    // 1600 x 1200 and the 256 x 192 thumbnail have the same 4:3 shape: both sides are divided by
    // 6.25.
    const std::vector<std::uint8_t> jpeg = encoded(quarters(1600, 1200), "JPG");
    add(writeFile(QStringLiteral("photo.jpg"),
                  QByteArray(reinterpret_cast<const char*>(jpeg.data()),
                             static_cast<qsizetype>(jpeg.size()))),
        QStringLiteral("photo"));
    EXPECT_EQ(lastMessage(), QStringLiteral("添加成功!"));
    // Equal to the bytes of the source file, so the picture was not encoded again on its way into
    // the gallery.
    EXPECT_EQ(storedPicture(1), jpeg);
    // The slot shows the thumbnail stored beside it, big enough for the main window's slots.
    EXPECT_EQ(jpegSize(in<PictureBox>("图片框1")->picture()), QSize(256, 192));
    EXPECT_EQ(userShown(), "10000");
}

TEST_F(UserGalleryTest, ALargePictureIsStoredAsReadToo) {
    const QByteArray large = scenePicture(3, 2000, 1500); // 9 MB, read off the window thread
    // press() returns only when the add is finished, even though the file is read on another
    // thread, so the checks can follow without waiting.
    add(writeFile(QStringLiteral("large.bmp"), large), QStringLiteral("large"));
    EXPECT_EQ(messageTexts(), QStringList{"添加成功!"});
    EXPECT_EQ(storedPicture(1), toVector(large));
}

TEST_F(UserGalleryTest, DeleteNeedsAChoiceAndFollowsTheRowsThatMoveUp) {
    press("按钮_删除");
    EXPECT_EQ(lastMessage(), QStringLiteral("请选择一张要删除的图片"));

    addPictures(8);
    // Adding eight pictures left the window on page 2; "2" is in slot 2 of the first page.
    press("按钮_回首页");
    clickSlot(2);
    EXPECT_EQ(in<PictureBox>("图片框2")->borderStyle(), PictureBox::Raised3D);
    press("按钮_下一页"); // the choice survives paging
    press("按钮_上一页");
    // The choice belongs to the picture, not to the slot. "2" goes, "3" moves up into slot 2, and
    // that slot must lose its raised border, or "3" would look chosen.
    press("按钮_删除");
    EXPECT_EQ(lastMessage(), QStringLiteral("删除成功"));
    EXPECT_EQ(userNames(), (QStringList{"1", "3", "4", "5", "6"}));
    EXPECT_EQ(in<PictureBox>("图片框2")->borderStyle(), PictureBox::SingleLine);
    EXPECT_EQ(rowCount(), 7);

    messages.shown.clear();
    // Were the choice still kept, this press would ask about a picture that is gone or delete the
    // one that moved up.
    press("按钮_删除"); // the choice is spent
    EXPECT_EQ(messageTexts(), QStringList{"请选择一张要删除的图片"});
}

TEST_F(UserGalleryTest, DeletingTheOnlyPictureOfTheLastPageShowsTheNewLastPage) {
    addPictures(6);
    ASSERT_EQ(pages(), QStringLiteral("2/2"));
    clickSlot(1);
    press("按钮_删除");
    // Five rows fill one page, so page 2 no longer exists and the window has to step back to page
    // 1 instead of showing an empty page.
    EXPECT_EQ(pages(), QStringLiteral("1/1"));
    EXPECT_EQ(userNames(), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(userShown(), "11111");
    EXPECT_EQ(userButtons(), "00000");
}

TEST_F(UserGalleryTest, DeleteAsksFirstAndBothQuestionsDefaultToCancel) {
    addPictures(2);
    clickSlot(1);
    // Answers the questions that follow with Cancel, until it is set back to true.
    messages.answer = false;
    messages.shown.clear();
    press("按钮_删除");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].question);
    EXPECT_TRUE(messages.shown[0].cancelIsDefault);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("提示"));
    EXPECT_EQ(lastMessage(), QStringLiteral("真的要删除图片“1”吗？删除后将无法恢复！"));
    EXPECT_EQ(rowCount(), 2) << "Cancel deletes nothing";

    // The slot is not clicked again: a cancelled delete keeps the choice, so the second press asks
    // about the same picture.
    messages.answer = true;
    messages.shown.clear();
    press("按钮_删除");
    EXPECT_EQ(messageTexts(), (QStringList{"真的要删除图片“1”吗？删除后将无法恢复！", "删除成功"}));
    EXPECT_EQ(rowCount(), 1);

    messages.answer = false;
    messages.shown.clear();
    press("按钮_清空");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].cancelIsDefault);
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(UserGalleryTest, ClearAsksFirstAndCancelKeepsEverything) {
    addPictures(3);
    messages.answer = false;
    press("按钮_清空");
    EXPECT_TRUE(messages.shown.back().question);
    EXPECT_EQ(lastMessage(), QStringLiteral("真的要清空数据吗？清空后将无法恢复！"));
    EXPECT_EQ(rowCount(), 3);
    EXPECT_EQ(userShown(), "11100");

    messages.answer = true;
    messages.shown.clear();
    press("按钮_清空");
    EXPECT_EQ(messageTexts(), (QStringList{"真的要清空数据吗？清空后将无法恢复！", "清除成功!"}));
    // rowCount() gives -1 when the file cannot be opened, so 0 means a readable gallery without
    // rows.
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(pages(), QStringLiteral("0/0"));
    EXPECT_EQ(userShown(), "00000");
    // All five are off after clearing, while a window that opens without a gallery shows 00111 for
    // the same 0/0.
    EXPECT_EQ(userButtons(), "00000");

    addPictures(1, 9); // the gallery opens again for the next add
    EXPECT_EQ(userNames(), (QStringList{"9", "", "", "", ""}));
}

TEST_F(UserGalleryTest, PagingAndJumpingFollowTheStripRules) {
    // Pages of 5, 5 and 1 rows, which gives a first, a middle and a last page to compare.
    addPictures(11);
    press("按钮_回首页");
    EXPECT_EQ(pages(), QStringLiteral("1/3"));
    EXPECT_EQ(userButtons(), "00111");
    press("按钮_下一页");
    EXPECT_EQ(userNames(), (QStringList{"6", "7", "8", "9", "10"}));
    EXPECT_EQ(userButtons(), "11111");
    press("按钮_下一页");
    EXPECT_EQ(userNames(), (QStringList{"11", "", "", "", ""}));
    EXPECT_EQ(userButtons(), "11001");
    press("按钮_上一页");
    EXPECT_EQ(userShown(), "11111");
    press("按钮_上一页");
    EXPECT_EQ(pages(), QStringLiteral("1/3"));
    EXPECT_EQ(userButtons(), "00111");

    // One number above the three pages, zero, an empty field and a negative number: each gets the
    // same message and leaves the page alone.
    for (const char* bad : {"10", "0", "", "-1"}) {
        messages.shown.clear();
        typePage(QString::fromUtf8(bad));
        press("按钮_跳转到");
        EXPECT_EQ(messageTexts(), QStringList{"没有输入数值或输入的数值超出范围"}) << bad;
        EXPECT_EQ(pages(), QStringLiteral("1/3"));
    }
    typePage(QStringLiteral("2"));
    press("按钮_跳转到");
    EXPECT_EQ(userNames(), (QStringList{"6", "7", "8", "9", "10"}));
    EXPECT_EQ(userButtons(), "11111");
    typePage(QStringLiteral("3"));
    press("按钮_跳转到");
    EXPECT_EQ(userNames(), (QStringList{"11", "", "", "", ""}));
    EXPECT_EQ(userButtons(), "11001");
    press("按钮_到尾页");
    EXPECT_EQ(pages(), QStringLiteral("3/3"));
}

TEST_F(UserGalleryTest, AFailedWriteIsReportedAndLosesNothing) {
    addPictures(2);
    const auto attempt = [&](const char* button) {
        messages.shown.clear();
        // Adding needs a file and a name in the fields first, and add() presses the button itself;
        // the other buttons need no input.
        if (QByteArrayView(button) == "按钮_添加")
            add(writeBitmap(QStringLiteral("more.bmp"), 9), QStringLiteral("more"));
        else
            press(button);
    };

    // The disk is full: the file may not grow by a single page.
    GalleryConnection& own = settings->userPager().connection();
    // SQLite keeps max_page_count per connection, so the limit has to be set on the window's own
    // connection. Set to the present page count, it makes the next write that needs a new page
    // fail as on a full disk.
    const int rs = own.runQuery(QStringLiteral("pragma page_count"));
    const qint64 pageCount = columnInteger(own.readColumn(rs, 1));
    own.closeRecordset(rs);
    ASSERT_TRUE(own.runStatement(QStringLiteral("pragma max_page_count=%1").arg(pageCount)));
    attempt("按钮_添加");
    EXPECT_EQ(messageTexts(), QStringList{"添加失败：磁盘空间不足"});

    // Another program holds the write lock on the file.
    GalleryConnection other;
    ASSERT_TRUE(other.openGallery(userGallery()));
    // Takes the write lock at once but still lets others read, so the window can go on showing its
    // page while its own writes fail.
    ASSERT_TRUE(other.runStatement(QStringLiteral("begin immediate")));
    clickSlot(1);
    attempt("按钮_删除");
    EXPECT_EQ(messageTexts(), (QStringList{"真的要删除图片“1”吗？删除后将无法恢复！",
                                           "删除失败：图库文件正被其他程序使用"}));
    attempt("按钮_清空");
    EXPECT_EQ(messageTexts(), (QStringList{"真的要清空数据吗？清空后将无法恢复！",
                                           "清空失败：图库文件正被其他程序使用"}));
    ASSERT_TRUE(other.runStatement(QStringLiteral("rollback")));
    other.closeGallery();

    // Counted only after the other connection has let go. File and window must both still have the
    // two pictures after three failed changes.
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(integrity(), QStringLiteral("ok"));
    EXPECT_EQ(userNames(), (QStringList{"1", "2", "", "", ""}));
}

// The CRC-32 of PNG chunks.
quint32 pngCrc(const QByteArray& bytes) {
    // The register starts with all bits set and is inverted at the end, as the PNG standard asks.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // Without the cast, a byte of 0x80 or more could be sign-extended and would disturb the
        // upper 24 bits too.
        crc ^= static_cast<quint8>(byte);
        // Works from the lowest bit up. 0u - (crc & 1u) is all ones when the bit shifted out is 1
        // and zero otherwise, so the polynomial is mixed in only for a 1.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG of a few dozen bytes whose header declares a picture of that size.
QByteArray pngDeclaring(quint32 width, quint32 height) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Starts from a real 1 x 1 picture, so that everything but the declared size is well formed.
    QImage(1, 1, QImage::Format_RGB32).save(&buffer, "PNG");
    // The width begins at byte 16, after the 8-byte signature and the chunk's 4-byte length and
    // 4-byte type; the height follows at 20. PNG puts the highest byte first, so 10000 becomes 00
    // 00 27 10.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    // The checksum covers 4 bytes of type and 13 of data from byte 12 on, so it stands at 12 + 17
    // = 29. It has to match the new size, or a decoder could reject the header for its checksum
    // and the declared size would go untested.
    const quint32 crc = pngCrc(png.mid(12, 17)); // chunk type and data of IHDR
    for (int i = 0; i < 4; ++i)
        png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    return png;
}

// Stored thumbnails are checked, not trusted: one declaring a huge picture, one that does not
// decipher, and one of a picture replaced since by another of the same length each give way to
// the picture, and a fitting thumbnail is stored in their place.
TEST_F(UserGalleryTest, UnfitOrStaleThumbnailsGiveWayToThePictureAndAreRepaired) {
    addPictures(3);
    // The planted thumbnail for ID 1 and the new picture for ID 3 are enciphered with this key, so
    // they decipher properly and are judged by their content. ID 2 gets plain bytes instead.
    const QString key =
        galleryKey(defaultGalleryKeyMaterial(), GalleryType::User, 1, GalleryColumn::Picture);
    {
        GalleryConnection writer;
        ASSERT_TRUE(writer.openGallery(userGallery()));
        ASSERT_TRUE(writer.runStatement(QStringLiteral("update tpsj_slt set tupian=? where ID=1"),
                                        {encipherPicture(pngDeclaring(10000, 10000), key)}));
        ASSERT_TRUE(writer.runStatement(QStringLiteral("update tpsj_slt set tupian=? where ID=2"),
                                        {QByteArray("not a thumbnail")}));
        const QByteArray replacement = encipherPicture(scenePicture(200), key);
        // With equal lengths, a stale thumbnail cannot be told by the size of its picture; the
        // test would prove less if the two differed.
        ASSERT_EQ(replacement.size(), encipherPicture(scenePicture(3), key).size());
        // Only the picture table changes here, so the thumbnail made from the old picture stays in
        // tpsj_slt.
        ASSERT_TRUE(writer.runStatement(QStringLiteral("update tpsj set tupian=? where ID=3"),
                                        {replacement}));
    }
    // Opening reads the first page, and that is when the three thumbnails are checked and
    // replaced.
    openSettings();
    EXPECT_EQ(userShown(), "11100");
    const std::vector<std::uint8_t>& third = in<PictureBox>("图片框3")->picture();
    const QImage shown = QImage::fromData(third.data(), static_cast<int>(third.size()));
    ASSERT_FALSE(shown.isNull());
    // The limit of 150 lies between shade 200 of the new picture and shade 3 of the old one.
    EXPECT_GT(shown.pixelColor(shown.width() / 2, shown.height() / 2).red(), 150)
        << "the picture stored now, not the old thumbnail";

    GalleryPager reader; // reads the repaired thumbnails only
    reader.setKeyMaterial(defaultGalleryKeyMaterial());
    reader.setThumbnailCheck(isUsableUserThumbnail);
    ASSERT_TRUE(reader.connection().openGallery(userGallery()));
    ASSERT_EQ(reader.readPage(GalleryType::User, 1), 3);
    for (int slot = 1; slot <= 3; ++slot) {
        // An empty picture means that the pager was content with the thumbnail and did not have to
        // fall back on the whole picture.
        EXPECT_TRUE(reader.row(slot).picture.empty()) << slot;
        EXPECT_TRUE(isUsableUserThumbnail(reader.row(slot).thumbnail)) << slot;
    }
}

// Another program holds the file with an exclusive lock: the operator reads that, never that the
// file is missing, and the window goes on running (under the progress dialog) while the booth
// waits for the lock; a lock let go during the wait lets the change through.
TEST_F(UserGalleryTest, AFileLockedByAnotherProgramIsNamedAndTheWindowKeepsRunning) {
    addPictures(1);
    // Closes the window's own connection, so that the exclusive lock can be taken and the next
    // window meets it while opening.
    settings.reset();
    GalleryConnection other;
    ASSERT_TRUE(other.openGallery(userGallery()));
    // Unlike "begin immediate" above, this keeps readers out as well, so even opening the gallery
    // fails.
    ASSERT_TRUE(other.runStatement(QStringLiteral("begin exclusive")));
    messages.shown.clear();
    {
        WindowThreadWatch watch;
        openSettings();
        EXPECT_LT(watch.longestStall(), 1000);
        EXPECT_TRUE(watch.progressShown());
    }
    EXPECT_EQ(messageTexts(), QStringList{"用户图库没有打开：图库文件正被其他程序使用"});
    {
        // A new watch for the add alone, so that a stall while opening cannot be mistaken for one
        // here.
        WindowThreadWatch watch;
        add(writeBitmap(QStringLiteral("more.bmp"), 9), QStringLiteral("more"));
        EXPECT_LT(watch.longestStall(), 1000);
        EXPECT_TRUE(watch.progressShown());
    }
    EXPECT_EQ(lastMessage(), QStringLiteral("添加失败：图库文件正被其他程序使用"));

    // The commit can only run if the window thread handles events while add() waits for the lock.
    // If the wait blocked that thread, the timer would not fire and the add would fail as before.
    QTimer::singleShot(300, [&] { other.runStatement(QStringLiteral("commit")); });
    add(writeBitmap(QStringLiteral("more.bmp"), 9), QStringLiteral("more"));
    EXPECT_EQ(lastMessage(), QStringLiteral("添加成功!"));
    other.closeGallery();
    // "1" and the "more" added last: the refused attempt left no row, or the second would have
    // been reported as a duplicate.
    EXPECT_EQ(rowCount(), 2);
}

TEST_F(UserGalleryTest, AReadOnlyGalleryFileIsReportedAndLosesNothing) {
    addPictures(2);
    // Written while the run directory still has its usual permissions, because the window is only
    // to read it later.
    const QString more = writeBitmap(QStringLiteral("more.bmp"), 9);
    QFile::setPermissions(runDirectory.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ExeOwner | QFile::ReadOther |
                                                   QFile::ExeOther);
    // The gallery file loses its write permission even for its owner, while everyone who could
    // read it still can.
    QFile::setPermissions(userGallery(), QFile::ReadOwner | QFile::ReadOther);
    {
        // Permission bits do not hold back a process that runs as root, so the window is driven
        // within this scope.
        OrdinaryUserFileAccess ordinary;
        openSettings();
        ASSERT_EQ(userNames(), (QStringList{"1", "2", "", "", ""}));
        messages.shown.clear();
        clickSlot(1);
        press("按钮_删除");
        add(more, QStringLiteral("more"));
        messages.answer = true;
        press("按钮_清空");
    }
    // Three actions give five messages: deleting and clearing ask first, adding does not.
    EXPECT_EQ(messageTexts(),
              (QStringList{"真的要删除图片“1”吗？删除后将无法恢复！", "删除失败：图库文件是只读的",
                           "添加失败：图库文件是只读的", "真的要清空数据吗？清空后将无法恢复！",
                           "清空失败：图库文件是只读的"}));
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(integrity(), QStringLiteral("ok"));
}

TEST_F(UserGalleryTest, CompactionShowsProgressAndIsRefusedWhileTheFileIsHeld) {
    addPictures(1);
    { // a gallery large enough that compacting it takes a while
        // The writer must be gone before the button is pressed, since a second open connection
        // makes compaction refuse.
        GalleryConnection writer;
        ASSERT_TRUE(writer.openGallery(userGallery()));
        // Forty pictures of 512 KiB come to 20 MiB. SQLite keeps the pages of a deleted row in the
        // file until it is compacted, so removing big0 leaves something to reclaim.
        for (int n = 0; n < 40; ++n)
            addNamedPicture(writer, QStringLiteral("big%1").arg(n), QByteArray(512 * 1024, 'b'));
        deleteNamedPictures(writer, QStringLiteral("big0"));
    }
    QString seen;
    // Set before the press, which returns only after compaction. The timer fires once events are
    // handled during that call, when the progress dialog is the active modal window.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()))
            seen = dialog->labelText();
    });
    messages.shown.clear();
    press("按钮_压缩数据库");
    EXPECT_EQ(messageTexts(), QStringList{"压缩成功!"});
    EXPECT_EQ(seen, QStringLiteral("正在压缩图库，请稍候……"));
    EXPECT_TRUE(settings->userPager().connection().isOpen());
    // 1 + 40 - 1 rows make 40, or eight pages of five.
    EXPECT_EQ(pages(), QStringLiteral("1/8"));

    // The holder starts no transaction and takes no lock; being open is enough for the refusal.
    GalleryConnection holder; // another window holding the file
    ASSERT_TRUE(holder.openGallery(userGallery()));
    messages.shown.clear();
    press("按钮_压缩数据库");
    EXPECT_EQ(messageTexts(), QStringList{"压缩失败：图库文件正被主窗口使用"});
    EXPECT_EQ(integrity(), QStringLiteral("ok"));
}

// The main window shows the user gallery while the settings window changes it.
class UserGalleryOnShowTest : public UserGalleryTest {
protected:
    void showUserGalleryInMain() {
        chooseType("单选框_用户图库");
        chooseCategory(1);
    }
};

TEST_F(UserGalleryOnShowTest, CompactionReopensTheMainConnection) {
    addPictures(7);
    showUserGalleryInMain();
    ASSERT_EQ(names(), (QStringList{"1", "2", "3", "4", "5"}));
    // The settings window stands on page 2 after seven adds, and the picture to delete is on page
    // 1.
    press("按钮_回首页");
    clickSlot(1);
    press("按钮_删除");
    messages.shown.clear();
    press("按钮_压缩数据库");
    // The main window has the same file open, yet compaction succeeds, unlike with the independent
    // holder above.
    EXPECT_EQ(messageTexts(), QStringList{"压缩成功!"});
    EXPECT_EQ(names(), (QStringList{"1", "2", "3", "4", "5"})) << "unchanged until closing";

    press("按钮_关闭");
    // Six rows are left, "2" to "7", so the main window's first page starts at "2" and "7" remains
    // for the second.
    EXPECT_EQ(names(), (QStringList{"2", "3", "4", "5", "6"}));
    EXPECT_EQ(label("透明标签_总页"), QStringLiteral("2"));
    // The strip reads on through its reopened connection.
    click("按钮_下一页");
    EXPECT_EQ(names(), (QStringList{"7", "", "", "", ""}));
    EXPECT_EQ(shown(), "10000");
}

TEST_F(UserGalleryOnShowTest, AChosenThumbnailMakesTheBackgroundFromTheWholePicture) {
    const std::vector<std::uint8_t> jpeg = encoded(quarters(1600, 1200), "JPG");
    add(writeFile(QStringLiteral("photo.jpg"),
                  QByteArray(reinterpret_cast<const char*>(jpeg.data()),
                             static_cast<qsizetype>(jpeg.size()))),
        QStringLiteral("photo"));
    showUserGalleryInMain();
    ASSERT_EQ(jpegSize(slot(1)->picture()), QSize(256, 192)) << "the page shows the thumbnail";
    // Sends the release without a press before it, so the choice has to be made on release.
    QTest::mouseRelease(slot(1), Qt::LeftButton, {}, QPoint(100, 75));
    // The finished picture takes the chosen slot's bytes: the whole picture.
    EXPECT_EQ(slot(1)->picture(), jpeg);
    EXPECT_TRUE(slot(1)->hasPicture());
    EXPECT_EQ(slot(1)->borderStyle(), PictureBox::Raised3D);
}

TEST_F(UserGalleryOnShowTest, ClearingDeletesTheRowsButTheHeldFileIsNotCompacted) {
    addPictures(3);
    showUserGalleryInMain();
    messages.shown.clear();
    press("按钮_清空");
    // The success message is missing although the rows are gone: the main window holds the file,
    // so the compaction that follows the deletion is not done.
    EXPECT_EQ(messageTexts(), QStringList{"真的要清空数据吗？清空后将无法恢复！"});
    EXPECT_EQ(rowCount(), 0);
}

TEST_F(UserGalleryOnShowTest, ClosingLeavesNoStaleThumbnailsOnTheLastPage) {
    addPictures(7);
    showUserGalleryInMain();
    click("按钮_到尾页");
    ASSERT_EQ(names(), (QStringList{"6", "7", "", "", ""}));
    // Delete both pictures of the last page in the settings window.
    for (int i = 0; i < 2; ++i) {
        // Goes to the last page each time, so that slot 1 is "6" in the first round and "7" in the
        // second.
        press("按钮_到尾页");
        clickSlot(1);
        press("按钮_删除");
    }
    // Marks a slot of the main window as chosen, to see that the refresh also takes the old mark
    // away.
    slot(3)->setBorderStyle(PictureBox::Raised3D);
    press("按钮_关闭");
    // The main window stood on page 2, which is gone with "6" and "7", so it falls back to page 1
    // of 1.
    EXPECT_EQ(names(), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(label("透明标签_当前"), QStringLiteral("1"));
    EXPECT_EQ(label("透明标签_总页"), QStringLiteral("1"));
    EXPECT_EQ(slot(3)->borderStyle(), PictureBox::SingleLine);
}

TEST_F(UserGalleryOnShowTest, ThePagingButtonsFollowThePageCountAfterClosing) {
    // Shown before there is a gallery, so the strip starts with no pages and has to learn the
    // count when the settings window closes.
    showUserGalleryInMain();
    ASSERT_EQ(label("透明标签_总页"), QStringLiteral("0"));
    addPictures(3);
    press("按钮_关闭");
    EXPECT_EQ(names(), (QStringList{"1", "2", "3", "", ""}));
    EXPECT_EQ(label("透明标签_当前") + "/" + label("透明标签_总页"), QStringLiteral("1/1"));
    EXPECT_EQ(buttons(), "00000");

    openSettings();
    addPictures(4, 4); // seven: two pages
    press("按钮_关闭");
    // The settings window ended on its last page, but the main window keeps its own place, page 1.
    EXPECT_EQ(label("透明标签_当前") + "/" + label("透明标签_总页"), QStringLiteral("1/2"));
    EXPECT_EQ(buttons(), "00111");
    click("按钮_下一页");
    EXPECT_EQ(names(), (QStringList{"6", "7", "", "", ""}));
    EXPECT_EQ(buttons(), "11001");

    openSettings();
    addPictures(5, 8); // twelve: three pages, the strip still on the second
    press("按钮_关闭");
    EXPECT_EQ(label("透明标签_当前") + "/" + label("透明标签_总页"), QStringLiteral("2/3"));
    EXPECT_EQ(buttons(), "11111");

    openSettings();
    // Slot 1 of the last page goes each time: "11" and "12" first, then "6" to "10". Page 2, where
    // the main window stands, disappears with them.
    for (int i = 0; i < 7; ++i) { // back to five: one page
        press("按钮_到尾页");
        clickSlot(1);
        press("按钮_删除");
    }
    press("按钮_关闭");
    EXPECT_EQ(label("透明标签_当前") + "/" + label("透明标签_总页"), QStringLiteral("1/1"));
    EXPECT_EQ(buttons(), "00000");
}

TEST_F(UserGalleryOnShowTest, TheSettingsButtonOpensTheWindowAndItsCloseButtonRefreshes) {
    // The fixture's own window would be in the way: this test needs the one that the main window
    // opens itself.
    settings.reset();
    writeGallery(GalleryType::User, 1, 3);
    showUserGalleryInMain();
    ASSERT_EQ(names(), (QStringList{"1", "2", "3", "", ""}));
    { // another hand adds two rows behind the strip's back
        GalleryConnection writer;
        ASSERT_TRUE(writer.openGallery(userGallery()));
        addNamedPicture(writer, QStringLiteral("4"), "x");
        addNamedPicture(writer, QStringLiteral("5"), "y");
    }
    // That window is modal, and the click that opens it returns only after it has closed, so the
    // timer must be running beforehand. It tries every 10 ms until the window is there, then
    // presses its close button.
    QTimer closer;
    closer.setInterval(10);
    closer.callOnTimeout([&] {
        if (auto* dialog = qobject_cast<SettingsWindow*>(QApplication::activeModalWidget()))
            control<QPushButton>(*dialog, "按钮_关闭")->click();
    });
    closer.start();
    click("按钮_设置");
    closer.stop();
    EXPECT_EQ(names(), (QStringList{"1", "2", "3", "4", "5"}));
}

} // namespace
