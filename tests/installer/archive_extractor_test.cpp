/*
 * Runs the extractor on small archives written for each test and checks three things together: the
 * result, the percentages reported on the way and the files left on disk. ExtractionTest gives
 * each test its own scratch folder, so what lands outside the target can be seen as well as what
 * lands inside. The cases cover progress, folders and permissions, replacing an earlier
 * installation, names, links and damaged data that must be refused, and failures before the first
 * entry. A test usually goes makeArchive, extract, then fileBytes or treeOf.
 */
#include "installer/archive_extractor.h"

#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "zip_fixture.h"

namespace {

// Used as a mask: a result equal to it means all three execute bits are set, and an empty result
// means none is.
constexpr QFileDevice::Permissions kExecutable =
    QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

// A scratch folder holding the archive ("package.zip") and the target folder ("target").
class ExtractionTest : public ::testing::Test {
protected:
    QString path(const QString& relative) const { return sandbox.filePath(relative); }
    QString archive() const { return path("package.zip"); }
    QString target() const { return path("target"); }

    // Replaces any earlier package. A failed assertion here leaves only this helper, so the
    // calling test is marked as failed but carries on.
    void makeArchive(const std::vector<ZipFixtureEntry>& entries) const {
        ASSERT_TRUE(writeZip(archive(), entries));
    }

    // Records each percentage and returns false, which lets the extraction go on. The list keeps
    // growing over several calls, so a test that extracts twice clears it in between.
    ExtractionResult extract(const QString& folder) {
        return extractArchive(archive(), folder, [this](int percentage) {
            reported.push_back(percentage);
            return false;
        });
    }
    ExtractionResult extract() { return extract(target()); }

    // QTemporaryDir deletes the folder with its contents when the fixture is destroyed.
    QTemporaryDir sandbox;
    std::vector<int> reported;
};

// The expected list has one number for each entry, taken before that entry counts as done, and a
// closing 100, so n entries give n + 1 reports: 0, 33, 66, 100 for three. It divides first and
// multiplies afterwards, because another order would round differently.
std::vector<int> expectedPercentages(int entries) {
    std::vector<int> expected;
    for (int i = 0; i < entries; ++i)
        expected.push_back(static_cast<int>(static_cast<double>(i) / entries * 100.0));
    expected.push_back(100);
    return expected;
}

TEST(ProgressPercentage, TruncatesTheDoubleQuotient) {
    EXPECT_EQ(progressPercentage(0, 100), 0);
    EXPECT_EQ(progressPercentage(1, 100), 1);
    EXPECT_EQ(progressPercentage(29, 100), 28); // 0.29 * 100 = 28.999999999999996
    EXPECT_EQ(progressPercentage(57, 100), 56);
    EXPECT_EQ(progressPercentage(58, 100), 57);
    EXPECT_EQ(progressPercentage(99, 100), 99);
    EXPECT_EQ(progressPercentage(100, 100), 100);
    // Truncated, not rounded: 2 of 3 is 66.67 and gives 66.
    EXPECT_EQ(progressPercentage(1, 3), 33);
    EXPECT_EQ(progressPercentage(2, 3), 66);
    EXPECT_EQ(progressPercentage(0, 0), 100); // an empty archive is complete
}

TEST_F(ExtractionTest, AHundredEntriesReportEachEntryThenAHundred) {
    makeArchive(numberedEntries(100));
    const ExtractionResult result = extract();
    EXPECT_EQ(result.code(), 1);
    EXPECT_EQ(result.entryCount, 100);
    // Stops before the indexed checks below if the list has another length.
    ASSERT_EQ(reported.size(), 101u);
    EXPECT_EQ(reported, expectedPercentages(100));
    // Entries 28 and 29 both report 28, because 0.29 * 100 falls just short of 29; a caller must
    // expect repeated numbers.
    EXPECT_EQ(reported[28], 28);
    EXPECT_EQ(reported[29], 28);
    EXPECT_EQ(reported[57], 56);
    EXPECT_EQ(reported[99], 99);
    EXPECT_EQ(fileBytes(QDir(target()).filePath("entry057.txt")), "content of entry 57");
}

TEST_F(ExtractionTest, OneAndThreeEntries) {
    makeArchive(numberedEntries(1));
    EXPECT_EQ(extract().code(), 1);
    EXPECT_EQ(reported, (std::vector<int>{0, 100}));

    reported.clear();
    makeArchive(numberedEntries(3));
    // Unpacks into a second folder, so the first archive's files cannot affect this run.
    EXPECT_EQ(extract(path("three")).code(), 1);
    EXPECT_EQ(reported, (std::vector<int>{0, 33, 66, 100}));
}

TEST_F(ExtractionTest, AnArchiveWithoutEntriesFailsTheSignatureCheck) {
    // A zip file without entries consists of the end record alone, so the missing local header is
    // noticed before any entry count could matter.
    makeArchive({});
    // It begins with the end record, not with a local header.
    EXPECT_EQ(extract().error, ExtractionError::NotZipArchive);
}

TEST_F(ExtractionTest, CreatesAFolderSeveralLevelsDeepWhole) {
    makeArchive({zipEntry("Lumivex/bz.html", "help")});
    const QString deep = path("one/two/three/four");
    EXPECT_EQ(extract(deep).code(), 1);
    EXPECT_EQ(fileBytes(deep + "/Lumivex/bz.html"), "help");
}

TEST_F(ExtractionTest, CreateFolderLevelsMakesEveryMissingLevel) {
    // The trailing slash must not count as a further, nameless level.
    EXPECT_TRUE(createFolderLevels(path("a/b/c/")));
    EXPECT_TRUE(QFileInfo(path("a/b/c")).isDir());
    EXPECT_TRUE(createFolderLevels(path("a/b/c"))); // already there
    // A plain file blocks the path both as a parent and as the last level, and in neither case may
    // it pass for a folder.
    ASSERT_TRUE(writeFileBytes(path("file"), "x"));
    EXPECT_FALSE(createFolderLevels(path("file/sub")));
    EXPECT_FALSE(createFolderLevels(path("file")));
    EXPECT_FALSE(createFolderLevels(QString()));
}

TEST_F(ExtractionTest, FolderEntriesOfEveryKindBecomeFolders) {
    ZipFixtureEntry dos = zipEntry("dos", "");
    // Bit 0x10 is the directory flag of DOS attributes. It has to be enough by itself, since this
    // name has no trailing slash.
    dos.dosAttributes = 0x10;
    // The other markers are a trailing slash and the Unix type bits 040000. The last entry has no
    // folder entry at all, so deep/ and deep/er/ must be made from its path.
    makeArchive({zipEntry("slash/", ""), dos, unixZipEntry("unix", "", 040755),
                 zipEntry("deep/er/file.txt", "no folder entries before it")});
    EXPECT_EQ(extract().code(), 1);
    EXPECT_EQ(treeOf(target()),
              (QStringList{"deep/", "deep/er/", "deep/er/file.txt", "dos/", "slash/", "unix/"}));
}

TEST_F(ExtractionTest, KeepsOnlyTheOwnersExecuteBitOfTheStoredMode) {
    // Stored values are octal Unix modes with the file type 0100000 in front. Owner bit 0100 alone
    // decides: set gives 0755, clear gives 0644. So 0654, executable for the group but not the
    // owner, becomes 0644, and the setuid bit 04000 is dropped.
    const struct {
        const char* name;
        unsigned stored;
        unsigned written;
    } cases[] = {
        {"world-writable", 0100777, 0755},
        {"setuid", 0104755, 0755},
        {"owner-only", 0100700, 0755},
        {"group-exec", 0100654, 0644},
        {"open-data", 0100666, 0644},
        {"read-only", 0100444, 0644},
        {"no-mode", 0, 0644},
    };
    std::vector<ZipFixtureEntry> entries;
    // A stored value of 0 stands for an entry written without any Unix mode, which must come out
    // as plain data.
    for (const auto& c : cases)
        entries.push_back(c.stored ? unixZipEntry(c.name, "x", c.stored) : zipEntry(c.name, "x"));
    makeArchive(entries);
    ASSERT_EQ(extract().code(), 1);
    for (const auto& c : cases) {
        const auto permissions = QFileInfo(target() + "/" + c.name).permissions();
        // Rebuilds the octal mode from Qt's separate flags, so a mismatch is reported as one
        // number with the entry's name.
        unsigned mode = 0;
        for (const auto& [bit, permission] : {std::pair{0400u, QFileDevice::ReadOwner},
                                              {0200u, QFileDevice::WriteOwner},
                                              {0100u, QFileDevice::ExeOwner},
                                              {0040u, QFileDevice::ReadGroup},
                                              {0020u, QFileDevice::WriteGroup},
                                              {0010u, QFileDevice::ExeGroup},
                                              {0004u, QFileDevice::ReadOther},
                                              {0002u, QFileDevice::WriteOther},
                                              {0001u, QFileDevice::ExeOther}})
            mode |= (permissions & permission) ? bit : 0;
        EXPECT_EQ(mode, c.written) << c.name;
    }
}

TEST_F(ExtractionTest, RestoresTheExecutableBitAndLeavesOtherFilesPlain) {
    makeArchive({unixZipEntry("Lumivex/lumivex", "program", 0100755),
                 unixZipEntry("Lumivex/readonly.dat", "data", 0100444),
                 zipEntry("Lumivex/bz.html", "help")});
    EXPECT_EQ(extract().code(), 1);
    const QFileInfo program(target() + "/Lumivex/lumivex");
    EXPECT_EQ(program.permissions() & kExecutable, kExecutable);
    EXPECT_TRUE(program.permissions() & QFileDevice::WriteOwner);
    // "Normal" attributes: read-only entries come out writable.
    EXPECT_TRUE(QFileInfo(target() + "/Lumivex/readonly.dat").permissions() &
                QFileDevice::WriteOwner);
    const QFileInfo help(target() + "/Lumivex/bz.html");
    // An entry without a Unix mode must not gain any execute bit, for owner, group or others.
    EXPECT_EQ(help.permissions() & kExecutable, QFileDevice::Permissions());
    EXPECT_TRUE(help.permissions() & QFileDevice::ReadOther);
}

TEST_F(ExtractionTest, ReplacesAnEarlierInstallationWithReadOnlyFiles) {
    const QString program = target() + "/Lumivex/lumivex";
    ASSERT_TRUE(QDir().mkpath(target() + "/Lumivex"));
    // The old content is longer on purpose: if the file were overwritten without being cut short,
    // its tail would remain after "new".
    ASSERT_TRUE(writeFileBytes(program, "old program, longer than the new one"));
    // Without write permission the old program cannot simply be opened and overwritten by an
    // ordinary user, so replacing it has to cope with that.
    ASSERT_TRUE(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(writeFileBytes(target() + "/Lumivex/kept.txt", "not in the package"));

    makeArchive(
        {unixZipEntry("Lumivex/", "", 040755), unixZipEntry("Lumivex/lumivex", "new", 0100755)});
    EXPECT_EQ(extract().code(), 1);
    EXPECT_EQ(fileBytes(program), "new");
    EXPECT_TRUE(QFileInfo(program).permissions() & QFileDevice::WriteOwner);
    EXPECT_TRUE(QFileInfo(program).permissions() & QFileDevice::ExeOwner);
    // Installing merges into the folder: files the package does not name stay as they were.
    EXPECT_EQ(fileBytes(target() + "/Lumivex/kept.txt"), "not in the package");
}

TEST_F(ExtractionTest, LeavesThePackageInPlace) {
    makeArchive(numberedEntries(3));
    const QByteArray before = fileBytes(archive());
    EXPECT_EQ(extract().code(), 1);
    EXPECT_EQ(fileBytes(archive()), before);
}

TEST_F(ExtractionTest, RefusesZipSlipEntriesAndWritesNothingOutside) {
    const QString absolute = path("outside/abs");
    // Covers parent steps with both kinds of slash, at the front and after a folder, an absolute
    // path, and drive letters with and without a separator. Backslash and drive forms are refused
    // on systems where they would be ordinary characters too.
    const QByteArray names[] = {"../x",         "..\\x", absolute.toUtf8(), "C:\\x", "a/../../x",
                                "a\\..\\..\\x", "C:x"};
    // Two levels down, so a name that climbs one folder would land in t, still within the scratch
    // folder where treeOf can see it.
    const QString inner = path("t/inner");
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toStdString());
        reported.clear();
        // Starts each name from a clean tree; on the first round there is no t yet, and Qt counts
        // that as removed.
        ASSERT_TRUE(QDir(path("t")).removeRecursively());
        makeArchive({zipEntry(name.constData(), "escaped")});
        const ExtractionResult result = extract(inner);
        EXPECT_EQ(result.code(), -1);
        EXPECT_EQ(result.error, ExtractionError::EntryFailed);
        EXPECT_EQ(result.entryProblem, EntryProblem::UnsafeName);
        // The name is reported as it was stored, not in a tidied form, so the user can find the
        // entry in the package.
        EXPECT_EQ(result.entryName, QString::fromUtf8(name));
        EXPECT_EQ(reported, std::vector<int>{0}); // refused before anything is unpacked
        // The target folder itself may exist after a refusal; nothing may be in it or beside it.
        EXPECT_EQ(treeOf(sandbox.path()), (QStringList{"package.zip", "t/", "t/inner/"}));
    }
}

TEST_F(ExtractionTest, OneUnsafeEntryRefusesTheWholePackage) {
    makeArchive(
        {zipEntry("first.txt", "1"), zipEntry("../escape.txt", "2"), zipEntry("third.txt", "3")});
    const ExtractionResult result = extract();
    EXPECT_EQ(result.error, ExtractionError::EntryFailed);
    EXPECT_EQ(result.entryName, "../escape.txt");
    // A single 0 and an empty target show that all names are checked before the first file is
    // written: otherwise first.txt would already be there.
    EXPECT_EQ(reported, (std::vector<int>{0}));
    EXPECT_EQ(treeOf(target()), QStringList());
    EXPECT_FALSE(QFile::exists(path("escape.txt")));
}

TEST_F(ExtractionTest, NeverWritesALinkEntry) {
    // Type bits 0120000 mark a symbolic link, and the entry's data is the path it would point to.
    // The link is refused, not written as a text file.
    makeArchive({unixZipEntry("link", "../outside.txt", 0120777)});
    const ExtractionResult result = extract();
    EXPECT_EQ(result.entryProblem, EntryProblem::SymbolicLink);
    EXPECT_EQ(treeOf(target()), QStringList());
}

TEST_F(ExtractionTest, NeverWritesThroughALinkBelowTheTarget) {
    ASSERT_TRUE(QDir().mkpath(path("outside")));
    ASSERT_TRUE(QDir().mkpath(target()));
    // The name in the archive is harmless here; the danger is on disk, where Lumivex already leads
    // out of the target. Checking names alone would not catch it.
    ASSERT_TRUE(QFile::link(path("outside"), target() + "/Lumivex"));
    makeArchive({zipEntry("Lumivex/lumivex", "program")});
    EXPECT_EQ(extract().entryProblem, EntryProblem::SymbolicLink);
    EXPECT_EQ(treeOf(path("outside")), QStringList());

    // A link where the file itself goes.
    ASSERT_TRUE(writeFileBytes(path("outside/victim"), "precious"));
    // Opening this path for writing would follow the link and overwrite the file it points to, so
    // the last part of the path needs the same check as the folders above it.
    ASSERT_TRUE(QFile::link(path("outside/victim"), target() + "/victim"));
    makeArchive({zipEntry("victim", "overwritten")});
    EXPECT_EQ(extract().entryProblem, EntryProblem::SymbolicLink);
    EXPECT_EQ(fileBytes(path("outside/victim")), "precious");
}

TEST_F(ExtractionTest, NeverWritesAnEncryptedEntry) {
    ZipFixtureEntry secret = zipEntry("secret.txt", "enciphered");
    secret.password = "password";
    makeArchive({secret});
    const ExtractionResult result = extract();
    EXPECT_EQ(result.entryProblem, EntryProblem::Encrypted);
    EXPECT_EQ(result.entryName, "secret.txt");
    EXPECT_EQ(treeOf(target()), QStringList());
}

TEST_F(ExtractionTest, RefusesDamagedDataAndRemovesThePartialFile) {
    ZipFixtureEntry damaged = zipEntry("data.bin", "HELLO-HELLO-HELLO");
    // Stored without compression, the text stands in the archive as it is and can be changed there
    // directly.
    damaged.stored = true;
    makeArchive({damaged});
    QByteArray bytes = fileBytes(archive());
    // The replacement has the same length, so sizes and offsets still fit and only the checksum
    // can reveal the change.
    bytes.replace("HELLO-HELLO-HELLO", "HELLO-JELLO-HELLO");
    ASSERT_TRUE(writeFileBytes(archive(), bytes));
    const ExtractionResult result = extract();
    EXPECT_EQ(result.entryProblem, EntryProblem::Damaged);
    // The fault shows once the data has been read, so whatever was written by then must be gone
    // again.
    EXPECT_EQ(treeOf(target()), QStringList());
}

TEST_F(ExtractionTest, AFolderInTheWayOfAFileIsAFailedEntry) {
    // The folder has the very name the file needs, and it must not be removed to make room.
    ASSERT_TRUE(QDir().mkpath(target() + "/lumivex"));
    makeArchive({zipEntry("lumivex", "program")});
    const ExtractionResult result = extract();
    EXPECT_EQ(result.entryProblem, EntryProblem::WriteFailed);
    EXPECT_FALSE(result.detail.isEmpty());
}

TEST_F(ExtractionTest, AFileInTheWayOfAFolderIsAFailedEntry) {
    ASSERT_TRUE(QDir().mkpath(target()));
    ASSERT_TRUE(writeFileBytes(target() + "/Lumivex", "a file"));
    makeArchive({zipEntry("Lumivex/lumivex", "program")});
    // Reported as the problem of this entry, unlike a target folder that cannot be made, which is
    // an error of the whole run.
    EXPECT_EQ(extract().entryProblem, EntryProblem::FolderNotCreatable);
}

TEST_F(ExtractionTest, AMissingPackageReportsZeroOnceAndCreatesNothing) {
    // No archive was made in this test, so the package path leads nowhere.
    const ExtractionResult result = extract();
    EXPECT_EQ(result.code(), -1);
    EXPECT_EQ(result.error, ExtractionError::PackageMissing);
    EXPECT_EQ(reported, std::vector<int>{0});
    // The package is looked for before the target is created, so a wrong path leaves no empty
    // folder behind.
    EXPECT_FALSE(QFile::exists(target()));
}

TEST_F(ExtractionTest, MissingPathsFail) {
    makeArchive(numberedEntries(1));
    EXPECT_EQ(extract(QString()).error, ExtractionError::MissingPath);
    EXPECT_EQ(extractArchive(QString(), target()).error, ExtractionError::MissingPath);
    // One zero from the first call; the second call passes no callback and so adds nothing.
    EXPECT_EQ(reported, std::vector<int>{0});
}

TEST_F(ExtractionTest, AFileThatIsNotAZipArchiveReportsZeroOnce) {
    ASSERT_TRUE(writeFileBytes(archive(), "This is a text file, not an archive."));
    const ExtractionResult result = extract();
    EXPECT_EQ(result.error, ExtractionError::NotZipArchive);
    EXPECT_EQ(reported, std::vector<int>{0});
    EXPECT_TRUE(QFileInfo(target()).isDir()); // the folder comes before the signature check

    reported.clear();
    // This file has the right first four bytes but no directory or end record after them, so it
    // passes a look at the signature and must still be reported as no zip archive.
    ASSERT_TRUE(writeFileBytes(archive(), QByteArray("PK\x03\x04", 4) + QByteArray(300, 'x')));
    EXPECT_EQ(extract().error, ExtractionError::NotZipArchive);
    EXPECT_EQ(reported, std::vector<int>{0});
}

TEST_F(ExtractionTest, AFolderThatCannotBeCreatedReportsZeroOnce) {
    makeArchive(numberedEntries(2));
    ASSERT_TRUE(writeFileBytes(path("file"), "in the way"));
    // The parent of the wanted folder is a plain file, so the run fails before any entry is
    // considered.
    const ExtractionResult result = extract(path("file/Lumivex"));
    EXPECT_EQ(result.error, ExtractionError::FolderNotCreatable);
    EXPECT_EQ(reported, std::vector<int>{0});
}

TEST_F(ExtractionTest, StoppingAfterAnEntryInstallsNothing) {
    makeArchive(numberedEntries(3));
    const ExtractionResult result = extractArchive(archive(), target(), [this](int percentage) {
        reported.push_back(percentage);
        // Returning true asks the extractor to stop, here at the first report, so no further
        // percentage may follow, not even the closing 100.
        return true;
    });
    // A stopped run has the same code as a finished one; callers need the stopped flag to tell
    // them apart.
    EXPECT_EQ(result.code(), 1);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(reported, std::vector<int>{0});
    EXPECT_EQ(treeOf(target()), QStringList());
}

TEST_F(ExtractionTest, TargetFolderWithATrailingSlashAndBlanks) {
    makeArchive({zipEntry("Lumivex/bz.html", "help")});
    // The blank belongs to the folder's name and the trailing slash does not, so the file is found
    // under the path written with a single slash.
    EXPECT_EQ(extract(path("My Programs/")).code(), 1);
    EXPECT_EQ(fileBytes(path("My Programs/Lumivex/bz.html")), "help");
}

} // namespace
