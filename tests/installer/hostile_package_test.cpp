// Packages built to fool the unpacking (data that do not match their records, names that hide a
// NUL, entries that share one stored copy, sizes no disk holds) and failures while files are put
// in place: each is refused, and the earlier installation in the target folder stays exactly as
// it was.

#include "installer/archive_extractor.h"

#include <functional>
#include <vector>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include "installer/package_layout.h"
#include "zip_fixture.h"

namespace {

// Computes the CRC-32 that a record should hold for these bytes, starting from zlib's initial
// value 0. Tests alter the result to get a value that is certain to be wrong.
quint32 crcOf(const QByteArray& bytes) {
    return static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()),
                                      static_cast<uInt>(bytes.size())));
}

// 63 bytes long; the sizes declared in the damage cases below are chosen around that number.
const QByteArray kHelp = "<html><body>help page, long enough to be deflated</body></html>";

class HostilePackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(target() + "/Lumivex/galleries"));
        ASSERT_TRUE(writeFileBytes(target() + "/Lumivex/lumivex", "earlier program"));
        ASSERT_TRUE(writeFileBytes(target() + "/Lumivex/bz.html", "earlier help"));
        ASSERT_TRUE(writeFileBytes(target() + "/Lumivex/galleries/one.dll", "earlier gallery"));
        // Mode 0500, so the earlier program differs from the packaged one, stored with 0755, in
        // its mode as well as its content.
        ASSERT_TRUE(QFile::setPermissions(target() + "/Lumivex/lumivex",
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Taken last, once the tree is complete. A test that adds to the target and compares
        // afterwards has to take it again.
        before = folderSnapshot(target());
    }

    QString archive() const { return sandbox.filePath("package.zip"); }
    QString target() const { return sandbox.filePath("target"); }

    // Writes `entries`, lets `damage` edit the written bytes, and keeps the result as the package.
    void makeDamaged(const std::vector<ZipFixtureEntry>& entries,
                     const std::function<void(ZipPatcher&)>& damage) {
        ASSERT_TRUE(writeZip(archive(), entries));
        // The patcher edits bytes in memory; the archive on disk changes only when they are
        // written back below.
        ZipPatcher patcher(fileBytes(archive()));
        ASSERT_TRUE(patcher.ok());
        damage(patcher);
        ASSERT_TRUE(writeFileBytes(archive(), patcher.bytes()));
    }

    // Runs the extraction and records each percentage it reports. Returning false from the
    // callback lets the extraction go on. With `kept` left empty, no file is protected from being
    // replaced.
    ExtractionResult extract(const QStringList& kept = {}) {
        return extractArchive(
            archive(), target(),
            [this](int percentage) {
                reported.push_back(percentage);
                return false;
            },
            kept);
    }

    QTemporaryDir sandbox;
    QMap<QString, QString> before;
    // Grows with each extract() call, so a test that extracts more than once clears it in between.
    std::vector<int> reported;
};

// The help page comes second, so it is record 1 for the patcher, and a sound entry always precedes
// the damaged one.
std::vector<ZipFixtureEntry> programAndHelp() {
    return {unixZipEntry("Lumivex/lumivex", "new program", 0100755),
            unixZipEntry("Lumivex/bz.html", kHelp, 0100644)};
}

TEST_F(HostilePackageTest, DataThatDoNotMatchTheirRecordsAreRefused) {
    const struct {
        const char* what;
        std::function<void(ZipPatcher&)> damage;
    } cases[] = {
        {"one byte short of the declared size, with another CRC",
         [](ZipPatcher& zip) {
             // Declares 64 bytes where 63 come out. The CRC is made wrong as well: flipping bits
             // with a nonzero mask always gives a different value.
             zip.setUncompressedSize(1, kHelp.size() + 1);
             zip.setCrc(1, crcOf(kHelp) ^ 0x5a5a);
         }},
        {"the declared size, another CRC",
         [](ZipPatcher& zip) { zip.setCrc(1, crcOf(kHelp) + 1); }},
        {"more bytes than declared", [](ZipPatcher& zip) { zip.setUncompressedSize(1, 10); }},
        {"nothing at all where bytes are declared",
         [](ZipPatcher& zip) { zip.setUncompressedSize(1, kHelp.size() * 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round must show its own percentages, not those of the round before.
        reported.clear();
        makeDamaged(programAndHelp(), c.damage);
        const ExtractionResult result = extract();
        EXPECT_EQ(result.error, ExtractionError::EntryFailed);
        EXPECT_EQ(result.entryProblem, EntryProblem::Damaged);
        EXPECT_EQ(result.entryName, "Lumivex/bz.html");
        EXPECT_EQ(reported, std::vector<int>{0}); // the program entry; never 100
        // The program entry is sound and comes first, yet the earlier program must still be there:
        // nothing may be put in place before every entry has been unpacked and checked.
        EXPECT_EQ(folderSnapshot(target()), before);
    }
}

TEST_F(HostilePackageTest, ANameWithANulInsideIsRefused) {
    // Byte 13 is the '#': "Lumivex/" takes bytes 0 to 7 and "x.txt" 8 to 12. Overwriting one byte
    // keeps the name's length, so the records still fit together. Code that stops at the NUL would
    // see "Lumivex/x.txt", while the stored length still covers ".jpg".
    makeDamaged({zipEntry("Lumivex/x.txt#.jpg", "hidden")},
                [](ZipPatcher& zip) { zip.setNameByte(0, 13, '\0'); });
    const ExtractionResult result = extract();
    EXPECT_EQ(result.entryProblem, EntryProblem::InvalidName);
    EXPECT_TRUE(result.entryName.startsWith("Lumivex/x.txt"));
    EXPECT_EQ(reported, std::vector<int>{0});
    EXPECT_EQ(folderSnapshot(target()), before);
}

// Ten records share one stored copy of 1 MiB: unpacked, a 10 KB archive would write 10 MiB.
TEST_F(HostilePackageTest, EntriesSharingStoredDataAreRefusedBeforeAnythingIsWritten) {
    std::vector<ZipFixtureEntry> entries;
    for (int i = 0; i < 10; ++i)
        entries.push_back(zipEntry(qPrintable(QStringLiteral("Lumivex/copy%1.bin").arg(i)),
                                   QByteArray(1 << 20, '\0')));
    // Records 1 to 9 are pointed at the data of record 0, so each of them claims bytes that
    // already belong to another entry.
    makeDamaged(entries, [](ZipPatcher& zip) {
        for (int i = 1; i < 10; ++i)
            zip.pointAt(i, 0);
    });
    // Confirms the premise: 10 MiB of declared content sits in less than 64 KiB, because zeros
    // deflate to almost nothing.
    EXPECT_LT(fileBytes(archive()).size(), 64 * 1024);
    const ExtractionResult result = extract();
    EXPECT_EQ(result.entryProblem, EntryProblem::Overlapping);
    // Record 0 is the first to claim the data, so the first entry that overlaps another is copy1.
    EXPECT_EQ(result.entryName, "Lumivex/copy1.bin");
    EXPECT_EQ(reported, std::vector<int>{0});
    EXPECT_EQ(folderSnapshot(target()), before);
}

TEST_F(HostilePackageTest, DeclaredSizesBeyondTheFreeSpaceAreRefusedUpFront) {
    std::vector<ZipFixtureEntry> entries = numberedEntries(1000);
    makeDamaged(entries, [](ZipPatcher& zip) {
        // The value stays below 0xFFFFFFFF, which in a zip record means that the size is kept in a
        // Zip64 field instead.
        for (int i = 0; i < 1000; ++i)
            zip.setUncompressedSize(i, 0xFFFFFFF0u); // 4 GiB each, 4 TiB in all
    });
    const ExtractionResult result = extract();
    EXPECT_EQ(result.error, ExtractionError::NoSpace);
    EXPECT_GT(result.bytesNeeded, result.bytesAvailable);
    // 1000 * 4294967280 = 4294967280000, far beyond 32 bits, so the sum has to be kept in 64. The
    // test relies on the disk having less free space than that.
    EXPECT_EQ(result.bytesNeeded, 1000 * qint64(0xFFFFFFF0u));
    EXPECT_EQ(reported, std::vector<int>{0});
    EXPECT_EQ(folderSnapshot(target()), before);
}

// The last file cannot be put in place (a folder holds its name): the files already moved go
// back, the earlier ones return, and the folders made for the new ones go again.
TEST_F(HostilePackageTest, AFailedMoveUndoesTheMovesBeforeIt) {
    ASSERT_TRUE(QDir().mkpath(target() + "/Lumivex/zzz"));
    ASSERT_TRUE(writeFileBytes(target() + "/Lumivex/zzz/inside.txt", "kept"));
    // Taken again because the snapshot from SetUp does not know the zzz folder.
    before = folderSnapshot(target());
    // The clash comes last on purpose: by then a program and a help page have been replaced, and
    // "new/deep" has been made for a file that was not there before. All of that has to be undone.
    ASSERT_TRUE(writeZip(archive(), {unixZipEntry("Lumivex/", {}, 040755),
                                     unixZipEntry("Lumivex/lumivex", "new program", 0100755),
                                     zipEntry("Lumivex/bz.html", kHelp),
                                     zipEntry("Lumivex/new/deep/added.txt", "added"),
                                     zipEntry("Lumivex/zzz", "a file where a folder is")}));
    const ExtractionResult result = extract();
    EXPECT_EQ(result.entryProblem, EntryProblem::WriteFailed);
    EXPECT_EQ(result.entryName, "Lumivex/zzz");
    EXPECT_FALSE(result.detail.isEmpty());
    // Five entries give steps of 100 / 5 = 20. All five steps appear because unpacking succeeds;
    // the failure comes only when the files are moved into place.
    EXPECT_EQ(reported, (std::vector<int>{0, 20, 40, 60, 80})); // never 100
    EXPECT_EQ(folderSnapshot(target()), before);
}

TEST_F(HostilePackageTest, TheOperatorsOwnFilesAreWrittenOnlyWhenMissing) {
    // Three files that the package also carries get contents of the operator's own. pzsz.ini and
    // 取色图1.jpg are left out, so that the same list of kept names is tried with files present and
    // files missing.
    ASSERT_TRUE(writeFileBytes(target() + "/Lumivex/yhtk.dll", "the operator's gallery rows"));
    ASSERT_TRUE(writeFileBytes(target() + "/Lumivex/取色图.jpg", "the operator's pick"));
    ASSERT_TRUE(writeFileBytes(target() + "/Lumivex/kbj.png", "the operator's empty backdrop"));
    ASSERT_TRUE(writeZip(archive(), {zipEntry("Lumivex/lumivex", "new program"),
                                     zipEntry("Lumivex/kbj.png", "shipped backdrop"),
                                     zipEntry("Lumivex/yhtk.dll", "empty gallery"),
                                     zipEntry("Lumivex/dzrfj.dll", "shipped gallery"),
                                     zipEntry("Lumivex/pzsz.ini", "[pzsz]\n"),
                                     zipEntry("Lumivex/取色图.jpg", "shipped pick"),
                                     zipEntry("Lumivex/取色图1.jpg", "shipped pick 1")}));
    // The list takes effect only because it is passed here; code() is 1 when the extraction
    // succeeds.
    ASSERT_EQ(extract(kOperatorDataFiles).code(), 1);
    const QString product = target() + "/Lumivex/";
    EXPECT_EQ(fileBytes(product + "yhtk.dll"), "the operator's gallery rows");
    EXPECT_EQ(fileBytes(product + "取色图.jpg"), "the operator's pick");
    EXPECT_EQ(fileBytes(product + "kbj.png"), "the operator's empty backdrop");
    EXPECT_EQ(fileBytes(product + "pzsz.ini"), "[pzsz]\n");          // missing: written
    EXPECT_EQ(fileBytes(product + "取色图1.jpg"), "shipped pick 1"); // missing: written
    EXPECT_EQ(fileBytes(product + "dzrfj.dll"), "shipped gallery");  // shipped: replaced
    EXPECT_EQ(fileBytes(product + "lumivex"), "new program");
    EXPECT_EQ(fileBytes(product + "galleries/one.dll"), "earlier gallery"); // not in the package
    // No working files or folders of the setup may stay behind in the target after a success.
    EXPECT_EQ(treeOf(target()).filter(".lumivex-setup"), QStringList());
}

} // namespace
