/*
 * Writes an edit record beside a saved picture and restores it into a booth whose settings were
 * changed in between. Restoring hands the photo, key colour and background to callbacks, which the
 * fixture only records, and puts the adjustments, placement and layer choice back into the shared
 * bench state itself. The tests also cover a record whose photo copy is gone, which still restores
 * the rest, and unreadable or out-of-range records, which must change nothing.
 */
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/composition/edit_record_controller.h"
#include "booth_bench.h"
#include "core/atomic_file.h"
#include "core/edit_record.h"
#include "gallery/picture_cipher.h"
#include "imaging/bitmap_conversion.h"
#include "test_pictures.h"

namespace {

const Colour kKey = colourFromRgb(20, 176, 42);

// The edit records on the bench, with the other features' parts of a restore recorded.
class EditRecordControllerTest : public BoothBench {
protected:
    void SetUp() override {
        // The photo has to exist on disk, since writing a record copies the file whose path the
        // last action returns.
        subjectFile = runFile(QStringLiteral("person.bmp"));
        writeFileAtomically(subjectFile,
                            imageBytesFromQImage(solid(40, 30, QColor(Qt::red))).bytes());
        // The actions only log or count what a restore asks for; the tests read those logs instead
        // of looking for a loaded photo.
        EditRecordActions actions{[this](const QString& path) {
                                      loaded << path;
                                      return true;
                                  },
                                  [this](Colour colour) { committed.push_back(colour); },
                                  [this](const GalleryRow&, bool) { ++backgrounds; },
                                  [this] { return subjectFile; }};
        records = new EditRecordController(EditRecordControls{&window}, *modes, std::move(actions),
                                           environment, state, *composition, keyMaterial, &window);
    }

    // The booth as an operator left it: a key colour, adjustments, a placement and the layer
    // button offered and reading "下层".
    void arrangeBooth() {
        state.keyColour = kKey;
        modes->setAdjustments(40, 7, 12);
        state.subject.setPlacement({11, -4, 30, 22});
        modes->offerOverlayLayer(true);
        modes->setSubjectBelowOverlay(true);
    }
    // Each value differs from the one in arrangeBooth(), so a setting that a restore skips shows
    // up. The layer button stays offered; only its choice is turned back.
    void resetBooth() {
        state.keyColour = kBlack;
        modes->setAdjustments(85, 5, 10);
        state.subject.setPlacement({0, 0, 0, 0});
        modes->setSubjectBelowOverlay(false);
    }

    QString keyMaterial = defaultGalleryKeyMaterial();
    QString subjectFile;
    QStringList loaded;
    std::vector<Colour> committed;
    int backgrounds = 0;
    EditRecordController* records = nullptr;
};

TEST_F(EditRecordControllerTest, ARecordBesideAPicturePutsTheBoothBackAsItWas) {
    arrangeBooth();
    const QString picture = runFile(QStringLiteral("guest.png"));
    ASSERT_TRUE(records->writeRecordBeside(picture));
    const QString record = runFile(QStringLiteral("guest.lumivex"));
    const std::optional<EditRecord> written = readEditRecord(record);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->pictureFile, QStringLiteral("guest.png"));
    // The copy's name is known only from the record and is resolved against the picture's
    // directory.
    const QString copy = QFileInfo(picture).dir().filePath(written->sourceFile);
    EXPECT_EQ(readWholeFile(copy), readWholeFile(subjectFile)) << "the subject's copy beside it";
    EXPECT_EQ(records->filesReplacedBeside(picture), (QStringList{record, copy}));

    // Without this the checks below would pass on the values arrangeBooth() left behind.
    resetBooth();
    records->restore(record);
    EXPECT_EQ(loaded, QStringList{copy});
    EXPECT_EQ(committed, std::vector<Colour>{kKey});
    EXPECT_EQ(toleranceBox->text(), "40");
    EXPECT_EQ(zoomBar->value(), 7);
    EXPECT_EQ(moveBox->text(), "12");
    EXPECT_EQ(state.subject.placement().offsetX, 11);
    EXPECT_EQ(state.subject.placement().heightDelta, 22);
    EXPECT_EQ(layerButton->text(), QStringLiteral("下层"));
    EXPECT_EQ(backgrounds, 0) << "no background was chosen";
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(EditRecordControllerTest, AMissingPhotoIsNamedAndTheRestIsRestored) {
    arrangeBooth();
    ASSERT_TRUE(records->writeRecordBeside(runFile(QStringLiteral("guest.png"))));
    const QString record = runFile(QStringLiteral("guest.lumivex"));
    // Only the copy goes; the record stays readable and the original subject file still exists, so
    // the restore is seen to rely on the copy.
    ASSERT_TRUE(
        QFile::remove(QFileInfo(record).dir().filePath(readEditRecord(record)->sourceFile)));
    resetBooth();
    records->restore(record);
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("编辑记录已打开，但原始照片已找不到，其余设置已恢复。")});
    EXPECT_EQ(toleranceBox->text(), "40");
    EXPECT_EQ(committed, std::vector<Colour>{kKey});
}

TEST_F(EditRecordControllerTest, AFileThatIsNoRecordChangesNothing) {
    const QString bogus = runFile(QStringLiteral("bogus.lumivex"));
    writeFileAtomically(bogus, std::vector<std::uint8_t>{'x', 'y'});
    // Not reset before the restore: the 40 checked below is the booth's own setting surviving.
    arrangeBooth();
    records->restore(bogus);
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("“bogus.lumivex”不是可以打开的编辑记录。")});
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_TRUE(committed.empty());
    EXPECT_EQ(toleranceBox->text(), "40");
}

// Numbers that would overflow the placement: nothing of the record is applied.
TEST_F(EditRecordControllerTest, ARecordOutOfRangeIsRefusedWhole) {
    arrangeBooth();
    ASSERT_TRUE(records->writeRecordBeside(runFile(QStringLiteral("guest.png"))));
    const QString record = runFile(QStringLiteral("guest.lumivex"));
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject written = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    for (const char* key : {"offsetX", "widthDelta"}) {
        SCOPED_TRACE(key);
        QJsonObject changed = written;
        // The largest 32-bit int: adding even 1 to it would overflow. The rest of the record stays
        // as written, so the refusal can only come from this one number.
        changed.insert(QLatin1StringView(key), 2147483647);
        QFile out(record);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QJsonDocument(changed).toJson());
        out.close();
        // The record holds tolerance 40 and the booth is put at 85, so 85 afterwards shows that
        // not even the valid numbers were applied. The logs are not cleared between passes and
        // must stay empty throughout.
        resetBooth();
        messages.shown.clear();
        records->restore(record);
        EXPECT_EQ(messageTexts(),
                  QStringList{QStringLiteral("“guest.lumivex”不是可以打开的编辑记录。")});
        EXPECT_TRUE(loaded.isEmpty());
        EXPECT_TRUE(committed.empty());
        EXPECT_EQ(state.subject.placement().offsetX, 0);
        EXPECT_EQ(state.subject.placement().widthDelta, 0);
        EXPECT_EQ(toleranceBox->text(), "85");
    }
}

} // namespace
