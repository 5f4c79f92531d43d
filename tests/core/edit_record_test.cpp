/*
 * Checks two gates that an edit record passes: readEditRecord() must refuse the whole record when
 * one field is out of range or of the wrong kind, and sourceFileBeside() must accept only a plain
 * name in the record's own folder. The records are written as raw JSON text, so they can hold
 * values that a typed writer could not produce. Refusal shows as an empty optional in the first
 * case and as an empty path in the second.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/edit_record.h"

namespace {

// Overwrites the same file at each call and returns its path. The QFile is closed by its
// destructor on return, so the text is on disk before a caller reads the path.
QString writeRecord(const QTemporaryDir& folder, const QByteArray& text) {
    const QString path = folder.filePath(QStringLiteral("pic.lumivex"));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text);
    return path;
}

// A hand-edited record whose numbers could overflow the placement arithmetic, or are no whole
// numbers at all, is refused whole; sound ones read as written.
TEST(EditRecordTest, NumbersOutsideTheirRangeMakeTheRecordUnreadable) {
    QTemporaryDir folder;
    // Being a whole number that fits an int is not enough: 1000000 is accepted, 2147483647 is not.
    // 16777216 is 2 to the power 24, one more than three bytes can hold. A number in quotes is a
    // string and is refused too.
    const struct {
        const char* fields;
        bool readable;
    } cases[] = {
        {R"("offsetX":-12,"widthDelta":40,"tolerance":30)", true},
        {R"("offsetX":1000000,"offsetY":-1000000)", true},
        {R"("offsetX":2147483647)", false},
        {R"("offsetY":-2147483648)", false},
        {R"("widthDelta":1e300)", false},
        {R"("heightDelta":2147483600)", false},
        {R"("zoomStep":1.5)", false},
        {R"("moveStep":"7")", false},
        {R"("keyColour":16777216)", false},
        {R"("keyColour":-1)", false},
        {R"("background":{"type":9,"category":0,"id":1})", false},
        {R"("background":{"type":1,"category":-1,"id":1})", false},
        {R"("background":{"type":1,"category":0,"id":1e30})", false},
        {R"("background":{"type":2,"category":3,"id":17})", true},
    };
    for (const auto& c : cases) {
        // Each row is wrapped into a full object, such as {"version":1,"zoomStep":1.5}, so the
        // rows differ only in the fields under test.
        const QString path = writeRecord(folder, QByteArray(R"({"version":1,)") + c.fields + "}");
        EXPECT_EQ(readEditRecord(path).has_value(), c.readable) << c.fields;
    }
    const auto sound = readEditRecord(
        writeRecord(folder, R"({"version":1,"offsetX":-12,"widthDelta":40,"tolerance":30})"));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->offsetX, -12);
    EXPECT_EQ(sound->widthDelta, 40);
    EXPECT_EQ(sound->tolerance, 30);
}

TEST(EditRecordTest, TheSourceCopyMustBeAPlainFileBesideTheRecord) {
    QTemporaryDir folder;
    const QString record = folder.filePath(QStringLiteral("pic.lumivex"));
    // The bitmap is never created here, so a name is accepted without the file having to exist.
    EXPECT_EQ(sourceFileBeside(record, QStringLiteral("pic_source.bmp")),
              folder.filePath(QStringLiteral("pic_source.bmp")));
    // The backslash case matters because on Linux a backslash is an ordinary character in a file
    // name, so a check for "/" alone would let it through.
    for (const char* elsewhere :
         {"../guest.bmp", "/etc/passwd", "sub/pic.bmp", "..", ".", "..\\guest.bmp", ""})
        EXPECT_TRUE(sourceFileBeside(record, QString::fromUtf8(elsewhere)).isEmpty()) << elsewhere;
    // The name itself is plain and would be accepted, as above; only the link behind it, which
    // leads out of the folder, causes the refusal. The link must therefore really exist.
    ASSERT_TRUE(
        QFile::link(QStringLiteral("/etc/hostname"), folder.filePath(QStringLiteral("link.bmp"))));
    EXPECT_TRUE(sourceFileBeside(record, QStringLiteral("link.bmp")).isEmpty());
}

} // namespace
