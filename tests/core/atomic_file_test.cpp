/*
 * Tests the whole-file read and write helpers against real files in a temporary folder. A write
 * must either replace the target completely or fail and leave everything as it was, with no extra
 * file left in the folder. A read returns the full content or nothing at all: a missing file, one
 * over the limit and anything that is not a regular file all give an empty result.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/atomic_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("取色图.jpg"));
    ASSERT_TRUE(writeFileAtomically(path, Bytes(1000, 7)));
    // The second content is shorter, so any of the 1000 old bytes left behind would show in the
    // comparison.
    ASSERT_TRUE(writeFileAtomically(path, Bytes{1, 2, 3}));
    EXPECT_EQ(readWholeFile(path), (Bytes{1, 2, 3}));
    // Hidden files are listed too, so a leftover temporary with a leading dot would be noticed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("取色图.jpg")});
}

TEST(AtomicFileTest, WriteThatCannotFinishIsReportedAndChangesNothing) {
    QTemporaryDir folder;
    EXPECT_FALSE(
        writeFileAtomically(folder.filePath(QStringLiteral("no/such/folder/f")), Bytes{1}));
    // A name taken by a folder: the folder and what it holds stay.
    const QString taken = folder.filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir().mkpath(taken + QStringLiteral("/inner")));
    EXPECT_FALSE(writeFileAtomically(taken, Bytes(100, 1)));
    EXPECT_TRUE(QDir(taken + QStringLiteral("/inner")).exists());
    // Only files are listed, so the folder "taken" does not appear, while a temporary from either
    // failed write would.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A link planted at a file's name is replaced itself; what it leads to stays as it was.
TEST(AtomicFileTest, WritingReplacesALinkItselfNeverWhatItLeadsTo) {
    QTemporaryDir folder;
    const QString victim = folder.filePath(QStringLiteral("victim"));
    ASSERT_TRUE(writeFileAtomically(victim, Bytes{'k', 'e', 'e', 'p'}));
    const QString link = folder.filePath(QStringLiteral("取色图1.jpg"));
    ASSERT_TRUE(QFile::link(victim, link));
    ASSERT_TRUE(writeFileAtomically(link, Bytes{9, 9}));
    EXPECT_EQ(readWholeFile(victim), (Bytes{'k', 'e', 'e', 'p'}));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readWholeFile(link), (Bytes{9, 9}));
}

TEST(AtomicFileTest, ReadingAMissingOrOversizedFileGivesNothing) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("f"));
    EXPECT_TRUE(readWholeFile(path).empty());
    ASSERT_TRUE(writeFileAtomically(path, Bytes(10, 1)));
    // Ten bytes against a limit of 9 give nothing, not the first nine. The limit itself is
    // allowed, as the next line shows.
    EXPECT_TRUE(readWholeFile(path, 9).empty());
    EXPECT_EQ(readWholeFile(path, 10).size(), 10u);
}

TEST(AtomicFileTest, ReadingAnythingButARegularFileGivesNothingAndNeverBlocks) {
    QTemporaryDir folder;
    // Nobody ever writes to the FIFO: opening it for a plain read would wait forever.
    const QString fifo = folder.filePath(QStringLiteral("fifo.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Should the helper block here, the test would hang rather than fail.
    EXPECT_TRUE(readWholeFile(fifo).empty());
    QFile file;
    // The same QFile object is tried again below, after this refusal.
    EXPECT_FALSE(openRegularFile(file, fifo));
    // A device reports size 0 and never ends.
    EXPECT_TRUE(readWholeFile(QStringLiteral("/dev/zero"), 1000).empty());
    EXPECT_FALSE(openRegularFile(file, QStringLiteral("/dev/zero")));
    EXPECT_TRUE(readWholeFile(folder.path()).empty());
    // A link to a regular file is followed.
    const QString target = folder.filePath(QStringLiteral("t"));
    ASSERT_TRUE(writeFileAtomically(target, Bytes(5, 2)));
    ASSERT_TRUE(QFile::link(target, folder.filePath(QStringLiteral("link"))));
    EXPECT_EQ(readWholeFile(folder.filePath(QStringLiteral("link"))), Bytes(5, 2));
}

TEST(AtomicFileTest, ReadsLargeFilesWholeUpToTheirLimit) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("big"));
    // 307200 bytes in a pattern that repeats every 256, so lost or shifted pieces of most lengths
    // change the content.
    Bytes big(300 * 1024);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_TRUE(writeFileAtomically(path, big));
    EXPECT_EQ(readWholeFile(path), big);
    EXPECT_EQ(readWholeFile(path, static_cast<qint64>(big.size())), big);
    EXPECT_TRUE(readWholeFile(path, static_cast<qint64>(big.size()) - 1).empty());
    // A negative limit does not mean "no limit"; it refuses the file.
    EXPECT_TRUE(readWholeFile(path, -1).empty());
}

} // namespace
