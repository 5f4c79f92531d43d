/*
 * Checks how user pictures are added to and deleted from a gallery file, and what is left in it
 * after a refused write, an abandoned transaction or a killed process. A picture in tpsj and its
 * thumbnail in tpsj_slt share an ID, and unmatched() counts breaches of that pairing in both
 * directions. Each test starts on a new file in its own folder. The helpers ask the file in plain
 * SQL, so the store functions are not judged by their own word.
 */
#include <csignal>
#include <random>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "gallery/gallery_connection.h"
#include "gallery/gallery_transaction.h"
#include "gallery/picture_thumbnails.h"
#include "gallery/user_gallery_store.h"

namespace {

class UserGalleryStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(createGalleryFile(path));
        ASSERT_TRUE(connection.openGallery(path));
    }

    // A recordset number of 0 means the query failed; -1 then keeps that apart from an empty
    // table.
    qint64 count() {
        const int rs = connection.runQuery(QStringLiteral("select count(*) from tpsj"));
        const qint64 n = rs ? columnInteger(connection.readColumn(rs, 1)) : -1;
        connection.closeRecordset(rs);
        return n;
    }

    QString integrity() {
        const int rs = connection.runQuery(QStringLiteral("pragma integrity_check"));
        const QString result = columnText(connection.readColumn(rs, 1));
        connection.closeRecordset(rs);
        return result;
    }

    void fill(int rows, qsizetype bytes) {
        for (int n = 1; n <= rows; ++n)
            ASSERT_EQ(
                addNamedPicture(connection, QString::number(n), QByteArray(bytes, 'p'), "thumbnail")
                    .result,
                AddOutcome::Added);
    }

    qint64 number(const char* query) {
        const int rs = connection.runQuery(QString::fromLatin1(query));
        const qint64 n = rs ? columnInteger(connection.readColumn(rs, 1)) : -1;
        connection.closeRecordset(rs);
        return n;
    }
    // Rows without their thumbnail and thumbnails without their row, e.g. "0 0".
    std::string unmatched() {
        // The left join keeps pictures with no thumbnail and gives them a null s.ID. Both queries
        // need tpsj_slt: before the first thumbnail is stored they fail and yield -1.
        return std::to_string(number("select count(*) from tpsj t left join tpsj_slt s on "
                                     "s.ID=t.ID where s.ID is null")) +
               " " +
               std::to_string(
                   number("select count(*) from tpsj_slt where ID not in (select ID from tpsj)"));
    }

    // Order matters: path is built from folder, and connection is destroyed before the folder
    // removes the file.
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("yhtk.dll"));
    GalleryConnection connection;
};

TEST_F(UserGalleryStoreTest, NamesAreCheckedExactlyAndBoundAsParameters) {
    EXPECT_EQ(addNamedPicture(connection, QStringLiteral("Tom's"), "x").result, AddOutcome::Added);
    EXPECT_EQ(addNamedPicture(connection, QStringLiteral("Tom's"), "y").result,
              AddOutcome::Duplicate);
    EXPECT_EQ(addNamedPicture(connection, QStringLiteral("tom's"), "z").result, AddOutcome::Added);
    // Pasted into the SQL text, this name would make the condition true for every row and be
    // reported as a duplicate.
    EXPECT_EQ(addNamedPicture(connection, QStringLiteral("x' or '1'='1"), "w").result,
              AddOutcome::Added);
    EXPECT_EQ(count(), 3);

    EXPECT_EQ(deleteNamedPictures(connection, QStringLiteral("Tom's")), GalleryFailure::None);
    EXPECT_EQ(deleteNamedPictures(connection, QStringLiteral("nobody")), GalleryFailure::None);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(deleteAllPictures(connection), GalleryFailure::None);
    EXPECT_EQ(count(), 0);
}

TEST_F(UserGalleryStoreTest, ThumbnailsComeAndGoWithTheirRows) {
    EXPECT_FALSE(hasThumbnailTable(connection)) << "a new file has none until a thumbnail comes";
    fill(3, 100);
    EXPECT_EQ(unmatched(), "0 0");
    EXPECT_EQ(number("select yuanchang from tpsj_slt where ID=2"), 100) << "the picture's length";
    EXPECT_EQ(addNamedPicture(connection, QStringLiteral("2"), "other", "t2").result,
              AddOutcome::Duplicate);
    EXPECT_EQ(number("select count(*) from tpsj_slt"), 3) << "a duplicate writes nothing";

    EXPECT_EQ(deleteNamedPictures(connection, QStringLiteral("2")), GalleryFailure::None);
    EXPECT_EQ(unmatched(), "0 0");
    // A program that knows nothing of thumbnails deletes a row; the next delete, or a compaction,
    // drops its thumbnail.
    ASSERT_TRUE(connection.runStatement(QStringLiteral("delete from tpsj where ID=1")));
    EXPECT_EQ(unmatched(), "0 1");
    // No picture has this name, yet the call still removes the thumbnail left by row 1.
    EXPECT_EQ(deleteNamedPictures(connection, QStringLiteral("nobody")), GalleryFailure::None);
    EXPECT_EQ(unmatched(), "0 0");
    // Takes the last picture, so the names 1 and 2 are free for the fill further down. The
    // thumbnail of row 3 is left for the compaction to drop.
    ASSERT_TRUE(connection.runStatement(QStringLiteral("delete from tpsj where ID=3")));
    connection.closeGallery();
    EXPECT_EQ(GalleryConnection::compactGalleryFile(path), GalleryFailure::None);
    ASSERT_TRUE(connection.openGallery(path));
    EXPECT_EQ(unmatched(), "0 0");

    fill(2, 10);
    EXPECT_EQ(deleteAllPictures(connection), GalleryFailure::None);
    EXPECT_EQ(number("select count(*) from tpsj_slt"), 0);
}

TEST_F(UserGalleryStoreTest, FailuresNameTheirReasonAndChangeNothing) {
    fill(2, 1000);
    GalleryConnection closed;
    EXPECT_EQ(addNamedPicture(closed, QStringLiteral("a"), "x").failure, GalleryFailure::NotOpen);
    EXPECT_EQ(deleteAllPictures(closed), GalleryFailure::NotOpen);

    // A full disk: the file may not grow by a page.
    const int rs = connection.runQuery(QStringLiteral("pragma page_count"));
    // Setting the limit to the current size leaves no room for a picture of 1 MiB.
    const qint64 pages = columnInteger(connection.readColumn(rs, 1));
    connection.closeRecordset(rs);
    ASSERT_TRUE(connection.runStatement(QStringLiteral("pragma max_page_count=%1").arg(pages)));
    const AddOutcome full =
        addNamedPicture(connection, QStringLiteral("big"), QByteArray(1 << 20, 'b'));
    EXPECT_EQ(full.result, AddOutcome::Failed);
    EXPECT_EQ(full.failure, GalleryFailure::Full);

    // Another program holds the write lock.
    GalleryConnection other;
    ASSERT_TRUE(other.openGallery(path));
    ASSERT_TRUE(other.runStatement(QStringLiteral("begin immediate")));
    EXPECT_EQ(deleteAllPictures(connection), GalleryFailure::Busy);
    ASSERT_TRUE(other.runStatement(QStringLiteral("rollback")));

    EXPECT_EQ(count(), 2);
    EXPECT_EQ(integrity(), QStringLiteral("ok"));
}

TEST_F(UserGalleryStoreTest, ATransactionLeftUncommittedIsRolledBack) {
    fill(3, 10);
    {
        // Leaves the block without a commit, so its destructor must undo both deletes at once.
        GalleryTransaction transaction(connection);
        ASSERT_TRUE(transaction.isActive());
        ASSERT_TRUE(connection.runStatement(QStringLiteral("delete from tpsj where ID=1")));
        ASSERT_TRUE(connection.runStatement(QStringLiteral("delete from tpsj where ID=2")));
    }
    EXPECT_EQ(count(), 3);
}

// The child changes the gallery until it is killed at a random moment; the file must then be
// sound and hold the rows of before or of after each change, never a part of one.
TEST_F(UserGalleryStoreTest, AKillInTheMiddleOfAChangeLeavesAWholeGallery) {
    // 64 KiB marks these first rows; the child writes 256 KiB ones, so length tells them apart.
    fill(40, 64 * 1024);
    // SQLite connections must not be carried across fork, hence the close here and at the end of
    // each round.
    connection.closeGallery();
    std::mt19937 random(13);
    for (int round = 0; round < 6; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            GalleryConnection writer;
            // _exit ends the child without running the parent's destructors or test code, which
            // would delete the folder.
            if (!writer.openGallery(path))
                _exit(2);
            for (int n = 0;; ++n) {
                // Round and counter keep the names unique, so that no add is turned away as a
                // duplicate.
                addNamedPicture(writer, QStringLiteral("k%1_%2").arg(round).arg(n),
                                QByteArray(256 * 1024, 'k'), QByteArray(20 * 1024, 't'));
                // Clears after each seventh add, at n = 6, 13, 20, so that kills can fall into
                // deletes too.
                if (n % 7 == 6)
                    deleteAllPictures(writer);
            }
        }
        usleep(std::uniform_int_distribution<useconds_t>(2000, 60000)(random));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is gone, and its locks with it, before the file is opened.
        waitpid(child, &status, 0);

        ASSERT_TRUE(connection.openGallery(path));
        // The first read after a kill lets SQLite roll back whatever change was cut short.
        EXPECT_EQ(integrity(), QStringLiteral("ok")) << "round " << round;
        const int rs = connection.runQuery(
            QStringLiteral("select count(*) from tpsj where length(tupian)<>%1 and "
                           "length(tupian)<>%2")
                .arg(64 * 1024)
                .arg(256 * 1024));
        EXPECT_EQ(columnInteger(connection.readColumn(rs, 1)), 0) << "a row written in part";
        connection.closeRecordset(rs);
        // One clear removes all 40 first rows or none. Once a round has cleared them, later rounds
        // find 0.
        const int first = connection.runQuery(
            QStringLiteral("select count(*) from tpsj where length(tupian)=%1").arg(64 * 1024));
        const qint64 firstRows = columnInteger(connection.readColumn(first, 1));
        connection.closeRecordset(first);
        EXPECT_TRUE(firstRows == 0 || firstRows == 40) << "a clear done in part: " << firstRows;
        EXPECT_EQ(unmatched(), "0 0") << "a row and its thumbnail apart, round " << round;
        connection.closeGallery();
    }
}

} // namespace
