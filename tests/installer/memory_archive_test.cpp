/*
 * Checks that an archive held in memory is unpacked, or refused, as expected. Each archive is
 * first written as a real zip file and read back, then the bytes go to the extractor while a
 * callback collects the progress values. Those values pile up in the fixture, so a test that
 * extracts more than once has to clear them in between.
 */
#include "installer/archive_extractor.h"

#include <vector>

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "installer/archive_scan.h"
#include "installer/memory_zip.h"
#include "zip_fixture.h"

namespace {

// Archives written to a scratch folder and then read back as bytes.
class MemoryArchiveTest : public ::testing::Test {
protected:
    QByteArray archiveOf(const std::vector<ZipFixtureEntry>& entries) {
        const QString path = sandbox.filePath(QStringLiteral("package.zip"));
        EXPECT_TRUE(writeZip(path, entries));
        return fileBytes(path);
    }
    QString target() const { return sandbox.filePath(QStringLiteral("target")); }

    ExtractionResult extract(const QByteArray& archive) {
        // Returning false lets the extraction go on, as the run up to 100 below shows.
        return extractArchiveBytes(archive, target(), [this](int percentage) {
            reported.push_back(percentage);
            return false;
        });
    }

    QTemporaryDir sandbox;
    std::vector<int> reported;
};

TEST_F(MemoryArchiveTest, UnpacksAsTheFileWouldWithModesAndProgress) {
    const QByteArray archive = archiveOf({zipEntry("Lumivex/bz.html", "help"),
                                          unixZipEntry("Lumivex/lumivex", "#!/bin/sh\n", 0100755)});
    const ExtractionResult result = extract(archive);
    ASSERT_EQ(result.code(), 1);
    EXPECT_EQ(result.entryCount, 2);
    EXPECT_EQ(reported, (std::vector<int>{0, 50, 100}));
    EXPECT_EQ(fileBytes(target() + "/Lumivex/bz.html"), "help");
    EXPECT_TRUE(QFileInfo(target() + "/Lumivex/lumivex").isExecutable());
}

TEST_F(MemoryArchiveTest, RefusesWhatTheFileVersionRefuses) {
    const QByteArray good = archiveOf({zipEntry("a.txt", "a"), zipEntry("b.txt", "b")});
    // A zip file ends with a closing record, 22 bytes long when it has no comment. Cutting 30
    // bytes removes it, although the data still begins like an archive.
    const struct {
        const char* name;
        QByteArray bytes;
        ExtractionError error;
    } cases[] = {
        {"no bytes", {}, ExtractionError::NotZipArchive},
        {"not an archive", "plain text, no local header", ExtractionError::NotZipArchive},
        {"cut before its directory", good.first(good.size() - 30), ExtractionError::NotZipArchive},
        {"an unsafe name", archiveOf({zipEntry("../x", "escaped")}), ExtractionError::EntryFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reported.clear();
        EXPECT_EQ(extract(c.bytes).error, c.error);
        // A refused archive still reports the starting 0, and nothing after it.
        EXPECT_EQ(reported, std::vector<int>{0});
        EXPECT_EQ(treeOf(target()), QStringList());
    }
    EXPECT_FALSE(QFileInfo::exists(sandbox.filePath(QStringLiteral("x"))));
}

TEST_F(MemoryArchiveTest, TheScanReadsEveryRecordFromMemory) {
    const QByteArray archive = archiveOf(numberedEntries(3));
    const MemoryZip zip(archive);
    ASSERT_NE(zip.handle(), nullptr);
    const ArchiveScan scan = scanArchive(zip.handle());
    EXPECT_EQ(scan.problem, EntryProblem::None);
    ASSERT_EQ(scan.entries.size(), 3u);
    // The scan keeps the order of the archive, and the names count from 000, so index 2 is
    // entry002.txt.
    EXPECT_EQ(scan.entries[2].relative, QStringLiteral("entry002.txt"));
    // These bytes begin with the signature of a zip entry but have no directory, so opening them
    // must give null.
    EXPECT_EQ(MemoryZip(QByteArrayView("PK\x03\x04 and nothing more")).handle(), nullptr);
}

} // namespace
