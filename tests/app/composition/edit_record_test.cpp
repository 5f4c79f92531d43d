/*
 * Composes a keyed guest over a gallery picture by driving the window's own controls, saves it,
 * and opens the saved record in a new window. Two directories outlive the first window: the run
 * directory with the guest photo and galleries, and `saved` with the picture, its record and its
 * copy of the photo. Tests take or damage files in either one between composeAndSave and reopen,
 * then compare canvases, messages or saved bytes. Composites and placements to compare must be
 * read before reopen, because that replaces `window`.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/atomic_file.h"
#include "gallery/gallery_window_fixture.h"
#include "test_pictures.h"
#include "widgets/canvas_widget.h"
#include "widgets/colour_picker.h"

namespace {

const Colour kKey = colourFromRgb(20, 176, 42);
const Colour kRed = colourFromRgb(230, 20, 20);

// A booth that keys a guest over a gallery picture, saves the picture and opens its record again
// in a new window over the same run directory.
class EditRecordTest : public GalleryWindowTest {
protected:
    void SetUp() override {
        GalleryWindowTest::SetUp();
        QFile photo(runFile(QStringLiteral("guest.bmp")));
        ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
        const auto bytes = bitmapBytes(personOnBackdrop(toQColor(kKey), toQColor(kRed)));
        photo.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        // Closed here so that buffered bytes reach the file before a test has the window load it.
        photo.close();
        // composeAndSave picks category 2 and slot 2 of the single-layer gallery, so this gallery
        // has to offer both.
        writeGallery(GalleryType::SingleLayer, 2, 3);
    }

    // The move and the enlargement take the subject off its starting placement; without them a
    // reopen that ignored the stored placement could still match.
    void composeAndSave() {
        fileDialogs.chosen = runFile(QStringLiteral("guest.bmp"));
        click("按钮_加载");
        auto* picker = control<ColourPicker>(*window, "颜色选择器1");
        // The replaced chooser returns the key colour at once, so the click below commits a pick
        // without waiting for an operator.
        picker->setChooser([](const QColor&, QWidget*) { return toQColor(kKey); });
        picker->click();
        chooseCategory(2);
        QTest::mouseClick(slot(2), Qt::LeftButton);
        click("按钮_右移");
        click("按钮_放大");
        // The open and save dialogs answer from separate fields. Saving as pic.png puts
        // pic.lumivex and pic_source.bmp beside it, which are the names the tests look for.
        fileDialogs.chosenSave = saved.filePath(QStringLiteral("pic.png"));
        click("按钮_保存");
    }

    // A new window over the same run directory opening the record through the subject dialog.
    void reopen() {
        // The helpers look controls up through `window` on each call, so from here they read the
        // new window; a control pointer taken earlier belongs to the old one.
        window = start();
        window->show();
        // Cleared after the start, so that the messages a test counts come from opening the
        // record.
        messages.shown.clear();
        fileDialogs.chosen = saved.filePath(QStringLiteral("pic.lumivex"));
        click("按钮_加载");
    }

    ImageBytes composite() { return canvas("画板4_预览").image(); }
    Canvas& canvas(const char* name) { return control<CanvasWidget>(*window, name)->canvas(); }
    Colour keyColour() { return control<ColourPicker>(*window, "颜色选择器1")->colour(); }

    // Kept apart from the run directory so that a test can remove the operator's photo and leave
    // the saved copy. It is deleted with the fixture, so each test begins with an empty one.
    QTemporaryDir saved;
};

TEST_F(EditRecordTest, ASavedPictureOpensAgainInTheStateItWasMadeIn) {
    composeAndSave();
    EXPECT_TRUE(QFileInfo::exists(saved.filePath(QStringLiteral("pic.lumivex"))));
    EXPECT_TRUE(QFileInfo::exists(saved.filePath(QStringLiteral("pic_source.bmp"))));
    const ImageBytes before = composite();
    const QRect placed = drawnPerson(*window);
    const ImageBytes background = canvas("画板1_背景").image();
    // Two empty backgrounds would also compare equal, so the comparison after the reopen means
    // nothing without this.
    ASSERT_FALSE(canvas("画板1_背景").backgroundPicture().empty()) << "a gallery picture chosen";

    // With the original gone, the person can be drawn again only from pic_source.bmp beside the
    // record.
    QFile::remove(runFile(QStringLiteral("guest.bmp"))); // the operator's file moved away
    reopen();
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text.toStdString();
    EXPECT_EQ(keyColour(), kKey);
    EXPECT_EQ(drawnPerson(*window), placed) << "moved and enlarged as it was";
    EXPECT_EQ(canvas("画板1_背景").image(), background) << "the same gallery picture";
    EXPECT_EQ(composite().bytes(), before.bytes()) << "the same composite";
}

// Save, reopen the record in a fresh start whose strip shows another gallery, save again: the same
// picture.
TEST_F(EditRecordTest, AReopenedRecordSavesThePictureItWasSavedWith) {
    writeGallery(GalleryType::DoubleLayer, 1, 2);
    writeGallery(GalleryType::User, 1, 3);
    // In the last case the picture comes from category 2 of the single-layer gallery while the
    // fresh start shows category 1 of the user gallery. The record must bring back its own
    // picture, not one from the gallery on show.
    const struct {
        const char* name;
        const char* type; // the gallery the picture is chosen from
        int category;
        const char* strip; // the gallery the fresh start shows
        int stripCategory;
    } cases[] = {
        {"double layer, foreground in front", "单选框_双层图库", 1, "单选框_单层图库", 2},
        {"user picture", "单选框_用户图库", 1, "单选框_单层图库", 2},
        {"user picture, user gallery on show", "单选框_用户图库", 1, "单选框_用户图库", 1},
        {"single layer, user gallery on show", "单选框_单层图库", 2, "单选框_用户图库", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window = start();
        window->show();
        fileDialogs.chosen = runFile(QStringLiteral("guest.bmp"));
        click("按钮_加载");
        auto* picker = control<ColourPicker>(*window, "颜色选择器1");
        picker->setChooser([](const QColor&, QWidget*) { return toQColor(kKey); });
        picker->click();
        chooseType(c.type);
        chooseCategory(c.category);
        QTest::mouseClick(slot(2), Qt::LeftButton);
        click("按钮_右移");
        const QString first = saved.filePath(QStringLiteral("first.bmp"));
        // The cases share the file names, so a save that failed would otherwise leave the previous
        // case's picture to be compared.
        QFile::remove(first);
        fileDialogs.chosenSave = first;
        click("按钮_保存");

        window = start();
        window->show();
        // The strip is switched before the record is opened; done afterwards, it would not test
        // whether loading copes with another gallery on show.
        chooseType(c.strip);
        chooseCategory(c.stripCategory);
        messages.shown.clear();
        fileDialogs.chosen = saved.filePath(QStringLiteral("first.lumivex"));
        click("按钮_加载");
        EXPECT_TRUE(messages.shown.empty());
        const QString again = saved.filePath(QStringLiteral("again.bmp"));
        QFile::remove(again);
        fileDialogs.chosenSave = again;
        click("按钮_保存");
        const std::vector<std::uint8_t> before = readWholeFile(first);
        // Guards the comparison below, which two empty results would pass.
        ASSERT_FALSE(before.empty());
        EXPECT_TRUE(readWholeFile(again) == before) << "the same picture";
    }
}

TEST_F(EditRecordTest, WhatIsMissingIsNamedAndTheRestRestored) {
    composeAndSave();
    QFile::remove(saved.filePath(QStringLiteral("pic_source.bmp")));
    // Removing this file costs the record its background, as removing pic_source.bmp costs it the
    // photo. Both losses are named in a single message, and the key colour still comes back.
    QFile::remove(runFile(QStringLiteral("dmsgj.dll")));
    reopen();
    // An assertion rather than an expectation, because the lines below index the first message.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("提示"));
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("原始照片")));
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("背景图片")));
    EXPECT_EQ(keyColour(), kKey);
}

TEST_F(EditRecordTest, ADamagedRecordIsRefusedAndChangesNothing) {
    QFile junk(saved.filePath(QStringLiteral("pic.lumivex")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("{not json");
    junk.close();
    reopen();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("“pic.lumivex”不是可以打开的编辑记录。"));
    // The window is a fresh one, so an empty person rectangle shows that nothing was loaded.
    EXPECT_TRUE(drawnPerson(*window).isEmpty());
}

// A hand-edited record: a source photo named anywhere but beside the record (another folder, a
// link out of it) is refused, and so are numbers that would overflow the placement; nothing of
// such a record is applied.
TEST_F(EditRecordTest, ARecordLeadingElsewhereOrOutOfRangeIsRefusedWhole) {
    composeAndSave();
    const QString record = saved.filePath(QStringLiteral("pic.lumivex"));
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject written = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    // Each rewrite starts from the record as saved and changes one key, so a bad value from an
    // earlier round cannot cause the next refusal. The file is closed when the lambda returns,
    // before reopen reads it.
    const auto rewrite = [&](const char* key, const QJsonValue& value) {
        QJsonObject changed = written;
        changed.insert(QLatin1StringView(key), value);
        QFile out(record);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QJsonDocument(changed).toJson());
    };
    // The link itself lies beside the record, so its name looks acceptable; its target is in the
    // run directory.
    ASSERT_TRUE(QFile::link(runFile(QStringLiteral("guest.bmp")),
                            saved.filePath(QStringLiteral("link.bmp"))));
    // The same photo is reached by absolute path, by relative path and through the link.
    for (const QString& elsewhere :
         {runFile(QStringLiteral("guest.bmp")),
          QDir(saved.path()).relativeFilePath(runFile(QStringLiteral("guest.bmp"))),
          QStringLiteral("link.bmp")}) {
        rewrite("sourceFile", elsewhere);
        reopen();
        EXPECT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown.back().text,
                  QStringLiteral("“pic.lumivex”没有打开：它的原始照片“%1”不在编辑记录旁边。")
                      .arg(elsewhere));
        EXPECT_TRUE(drawnPerson(*window).isEmpty()) << elsewhere.toStdString();
    }
    for (const char* key : {"offsetX", "widthDelta"}) {
        // This is the largest 32-bit int, so adding even 1 to it would overflow.
        rewrite(key, 2147483647);
        reopen();
        EXPECT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown.back().text,
                  QStringLiteral("“pic.lumivex”不是可以打开的编辑记录。"));
        EXPECT_TRUE(drawnPerson(*window).isEmpty()) << key;
    }
}

TEST_F(EditRecordTest, TheSettingTurnsRecordsOff) {
    writeSettings("[pzsz]\r\nbcbj=0\r\n");
    composeAndSave();
    // Checked first, since a missing record proves nothing if the save itself failed.
    EXPECT_TRUE(QFileInfo::exists(saved.filePath(QStringLiteral("pic.png"))));
    EXPECT_FALSE(QFileInfo::exists(saved.filePath(QStringLiteral("pic.lumivex"))));
}

} // namespace
