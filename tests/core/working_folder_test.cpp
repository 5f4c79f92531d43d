/*
 * Checks that WorkingFolder gives each object a private folder with new files in it, removes them
 * with the object, and explains in Chinese why a folder could not be made. The folder's life is
 * tested with an inner block: paths are kept outside it and looked up again after the object is
 * gone. File modes are read straight from the system. The last test covers the error texts on
 * their own, by errno value.
 */
#include <cerrno>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/atomic_file.h"
#include "core/file_error_text.h"
#include "core/working_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Uses lstat(), so a symbolic link would be reported as a link and not pass for the folder or file
// it leads to. A failed call gives 0, which matches none of the expected modes.
mode_t modeOf(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
}

TEST(WorkingFolderTest, EveryFileIsNewInAPrivateFolderThatGoesWithTheObject) {
    QTemporaryDir base;
    QString folderPath;
    QString first;
    {
        WorkingFolder folder(base.path());
        first = folder.writeNewFile(u"1", u"bmp", Bytes{1, 2, 3});
        ASSERT_FALSE(first.isEmpty()) << folder.failure().toStdString();
        folderPath = folder.path();
        // The folder must lie directly inside the base that was passed in, not deeper and not
        // elsewhere.
        EXPECT_EQ(QFileInfo(folderPath).absolutePath(), QFileInfo(base.path()).absoluteFilePath());
        EXPECT_TRUE(S_ISDIR(modeOf(folderPath)));
        // The mask removes the file type bits, leaving the permissions: 0700 for the folder and
        // 0600 for the file, so nobody but the owner has access.
        EXPECT_EQ(modeOf(folderPath) & 0777, 0700u);
        EXPECT_EQ(modeOf(first) & 0777, 0600u);
        // The same name and extension on purpose: the second call must choose another path and
        // leave the bytes of the first file alone.
        const QString second = folder.writeNewFile(u"1", u"bmp", Bytes{4});
        EXPECT_NE(second, first);
        EXPECT_EQ(readWholeFile(first), (Bytes{1, 2, 3}));
        EXPECT_EQ(readWholeFile(second), (Bytes{4}));
        folder.removeFile(second);
        EXPECT_FALSE(QFileInfo::exists(second));
        // A second run gets a folder of its own.
        WorkingFolder other(base.path());
        ASSERT_FALSE(other.writeNewFile(u"1", u"bmp", Bytes{5}).isEmpty());
        EXPECT_NE(other.path(), folderPath);
    }
    // The first file was never removed by hand, so the destructor has to clear a folder that still
    // has content.
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_FALSE(QFileInfo::exists(folderPath));
}

TEST(WorkingFolderTest, AFolderThatCannotBeMadeIsNamedWithTheReason) {
    QTemporaryDir base;
    const QString file = base.filePath(QStringLiteral("a file"));
    // A regular file stands where a parent folder is needed, so the folder cannot be made. The
    // constructor returns nothing, so the trouble is seen in the empty path from writeNewFile(),
    // with the reason in failure().
    ASSERT_TRUE(writeFileAtomically(file, Bytes{1}));
    WorkingFolder folder(file + QStringLiteral("/sub"));
    EXPECT_TRUE(folder.writeNewFile(u"1", u"bmp", Bytes{1}).isEmpty());
    EXPECT_TRUE(folder.failure().startsWith(QStringLiteral("临时文件夹")))
        << folder.failure().toStdString();
    EXPECT_TRUE(folder.failure().contains(QStringLiteral("文件夹不存在")));
}

// The reasons a save or a shot can fail on are told in Chinese, never as "Unknown error".
TEST(WorkingFolderTest, FileErrorsAreToldInTheOperatorsWords) {
    EXPECT_EQ(fileErrorText(ENOSPC), QStringLiteral("磁盘空间不足"));
    // A used-up quota and a full disk are separate error codes but share one text.
    EXPECT_EQ(fileErrorText(EDQUOT), QStringLiteral("磁盘空间不足"));
    EXPECT_EQ(fileErrorText(EFBIG), QStringLiteral("文件超过了允许的大小"));
    EXPECT_EQ(fileErrorText(EROFS), QStringLiteral("磁盘是只读的"));
}

} // namespace
