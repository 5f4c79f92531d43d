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
    ASSERT_TRUE(writeFileAtomically(path, Bytes{1, 2, 3}));
    EXPECT_EQ(readWholeFile(path), (Bytes{1, 2, 3}));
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
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(AtomicFileTest, ReadingAMissingOrOversizedFileGivesNothing) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("f"));
    EXPECT_TRUE(readWholeFile(path).empty());
    ASSERT_TRUE(writeFileAtomically(path, Bytes(10, 1)));
    EXPECT_TRUE(readWholeFile(path, 9).empty());
    EXPECT_EQ(readWholeFile(path, 10).size(), 10u);
}

} // namespace
