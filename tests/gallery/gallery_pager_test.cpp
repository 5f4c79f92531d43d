/*
 * Exercises a pager that walks a gallery database five rows at a time, on real files written into
 * a temporary folder. findPageStart turns a page number into the ID after which reading begins,
 * and readPage fills row slots 1 to 5 from there with deciphered pictures or, for user galleries,
 * stored thumbnails. Files are written with the key material the pager itself holds, so it must be
 * set before the first row is written. Some tests use a second connection or a second pager, to
 * tell what is in the file from what the first pager holds in memory.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "gallery/gallery_connection.h"
#include "gallery/gallery_pager.h"
#include "gallery/gallery_row_writer.h"
#include "gallery/picture_cipher.h"
#include "gallery/picture_thumbnails.h"
#include "gallery/user_gallery_store.h"

namespace {

constexpr GalleryType kType = GalleryType::SingleLayer;
constexpr int kCategory = 2;

class GalleryPagerTest : public ::testing::Test {
protected:
    void SetUp() override { pager.setKeyMaterial(defaultGalleryKeyMaterial()); }

    // A gallery of `rows` rows named "1", "2", ... whose pictures are "picture n".
    QString writeGallery(const QString& name, int rows) {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(createGalleryFile(path));
        GalleryConnection connection;
        EXPECT_TRUE(connection.openGallery(path));
        // Rows go into an empty table in order, so row n has ID n; page starts such as 5 and the
        // deletes by ID count on that.
        for (int n = 1; n <= rows; ++n)
            writeGalleryRow(connection, pager.keyMaterial(), kType, kCategory, QString::number(n),
                            QByteArray("picture ") + QByteArray::number(n));
        return path;
    }

    QStringList names() const {
        QStringList list;
        for (int slot = 1; slot <= GalleryPager::kPageSize; ++slot)
            list << pager.row(slot).name;
        return list;
    }

    // Declared before the pager so that it is destroyed after it: the pager lets go of its file
    // before the folder is deleted.
    QTemporaryDir folder;
    GalleryPager pager;
};

TEST_F(GalleryPagerTest, PagesOfFiveWithTheLastPageShort) {
    ASSERT_TRUE(pager.connection().openGallery(writeGallery(QStringLiteral("dmsgj.dll"), 11)));
    ASSERT_TRUE(pager.refreshPageCount());
    EXPECT_EQ(pager.totalPages(), 3);

    EXPECT_EQ(pager.readPage(kType, kCategory), 5);
    const std::string second(pager.row(2).picture.begin(), pager.row(2).picture.end());
    EXPECT_EQ(second, "picture 2") << "pictures come deciphered";

    // The start is the last ID of the page before: page 2 begins after ID 5 and so holds 6 to 10.
    pager.findPageStart(2);
    EXPECT_EQ(pager.pageStart(), QStringLiteral("5"));
    EXPECT_EQ(pager.readPage(kType, kCategory), 5);
    EXPECT_EQ(names(), (QStringList{"6", "7", "8", "9", "10"}));

    // Page 3 starts after ID 10 and has one row, which overwrites slot 1 only; 7 to 10 remain from
    // page 2 until clearRows is called.
    pager.findPageStart(3);
    EXPECT_EQ(pager.readPage(kType, kCategory), 1);
    EXPECT_EQ(names(), (QStringList{"11", "7", "8", "9", "10"})) << "unread rows keep theirs";
    pager.clearRows();
    EXPECT_EQ(names(), (QStringList{"", "", "", "", ""}));

    pager.findPageStart(1);
    EXPECT_EQ(pager.pageStart(), QStringLiteral("0"));
    EXPECT_TRUE(pager.row(0).name.isEmpty());
    EXPECT_TRUE(pager.row(6).name.isEmpty());
}

TEST_F(GalleryPagerTest, ColumnsAreReadByNameWhateverTheirOrder) {
    const QString path = folder.filePath(QStringLiteral("dmsgj.dll"));
    {
        GalleryConnection maker;
        ASSERT_TRUE(createGalleryFile(path));
        ASSERT_TRUE(maker.openGallery(path));
        // The new table has tupian2 first and ID last, so code that took columns by position would
        // mistake one for another.
        ASSERT_TRUE(maker.runStatement(QStringLiteral("drop table tpsj")));
        ASSERT_TRUE(maker.runStatement(
            QStringLiteral("create table tpsj(tupian2 BLOB, tupian BLOB, mingcheng TEXT, "
                           "ID INTEGER PRIMARY KEY AUTOINCREMENT)")));
        ASSERT_TRUE(writeGalleryRow(maker, pager.keyMaterial(), kType, kCategory,
                                    QStringLiteral("湖"), QByteArray("lake")));
    }
    ASSERT_TRUE(pager.connection().openGallery(path));
    ASSERT_EQ(pager.readPage(kType, kCategory), 1);
    EXPECT_EQ(pager.row(1).name, QStringLiteral("湖"));
    EXPECT_EQ(std::string(pager.row(1).picture.begin(), pager.row(1).picture.end()), "lake");
}

// Page starts come from the IDs read with the page count; a change by this connection, by
// another one, or a file opened again must never leave them stale.
TEST_F(GalleryPagerTest, PageStartsFollowEveryChangeOfTheRows) {
    const QString path = writeGallery(QStringLiteral("dmsgj.dll"), 11);
    ASSERT_TRUE(pager.connection().openGallery(path));
    ASSERT_TRUE(pager.refreshPageCount());
    // Its changes do not pass through the pager's connection, so the pager can learn of them only
    // from the file.
    GalleryConnection other;
    ASSERT_TRUE(other.openGallery(path));
    const auto startOf = [&](int page) {
        pager.findPageStart(page);
        return pager.pageStart();
    };
    EXPECT_EQ(startOf(2), QStringLiteral("5"));
    EXPECT_EQ(startOf(9), QStringLiteral("11")) << "past the end: the last ID";

    // Left are 1, 4, 5, 6, 7, 8 and on; the fifth is 7, where page 1 now ends.
    ASSERT_TRUE(other.runStatement(QStringLiteral("delete from tpsj where ID in (2,3)")));
    EXPECT_EQ(startOf(2), QStringLiteral("7"));
    // Now 1, 5, 6, 7 and 8 fill page 1, so page 2 starts after 8. Eight rows remain, which makes 2
    // pages once the count is refreshed.
    ASSERT_TRUE(pager.connection().runStatement(QStringLiteral("delete from tpsj where ID=4")));
    EXPECT_EQ(startOf(2), QStringLiteral("8"));
    EXPECT_EQ(pager.totalPages(), 3) << "the count changes only when it is refreshed";
    ASSERT_TRUE(pager.refreshPageCount());
    EXPECT_EQ(pager.totalPages(), 2);

    // Only ID 11 is left, but with the gallery closed the pager cannot see that and keeps 8.
    ASSERT_TRUE(other.runStatement(QStringLiteral("delete from tpsj where ID<11")));
    pager.connection().closeGallery();
    EXPECT_EQ(startOf(2), QStringLiteral("8")) << "nothing to read: the start stays";
    // This file has IDs 1 to 7; a start worked out from the first file's IDs would not be 5.
    ASSERT_TRUE(pager.connection().openGallery(writeGallery(QStringLiteral("dzrfj.dll"), 7)));
    EXPECT_EQ(startOf(2), QStringLiteral("5")) << "another file";
    pager.readPage(kType, kCategory);
    EXPECT_EQ(names(), (QStringList{"6", "7", "", "", ""}));
}

// A user picture added with a thumbnail is paged by its thumbnail; rows without one, or whose
// thumbnail was made from other bytes than those stored now, are read whole.
TEST_F(GalleryPagerTest, UserPagesReadStoredThumbnailsAndChoosingReadsThePicture) {
    const QString path = folder.filePath(QStringLiteral("yhtk.dll"));
    ASSERT_TRUE(createGalleryFile(path));
    const QString key =
        galleryKey(pager.keyMaterial(), GalleryType::User, 1, GalleryColumn::Picture);
    // addNamedPicture stores the bytes as given, so the test enciphers pictures and thumbnails
    // itself; writeGalleryRow takes plain bytes and the key material.
    const auto enciphered = [&](const char* text) { return encipherPicture(text, key); };
    {
        GalleryConnection writer;
        ASSERT_TRUE(writer.openGallery(path));
        ASSERT_TRUE(writeGalleryRow(writer, pager.keyMaterial(), GalleryType::User, 1,
                                    QStringLiteral("old"), "old picture"));
        ASSERT_EQ(addNamedPicture(writer, QStringLiteral("new"), enciphered("new picture"),
                                  enciphered("new thumbnail"))
                      .result,
                  AddOutcome::Added);
        // Third insert into a new file, hence ID 3 in the update below. The thumbnail belongs to
        // these bytes until that update replaces them.
        ASSERT_EQ(addNamedPicture(writer, QStringLiteral("changed"), enciphered("changed"),
                                  enciphered("stale thumbnail"))
                      .result,
                  AddOutcome::Added);
        // Another program puts other bytes in the row; its thumbnail no longer belongs.
        ASSERT_TRUE(writer.runStatement(QStringLiteral("update tpsj set tupian=? where ID=3"),
                                        {enciphered("changed again")}));
    }
    const auto text = [](const std::vector<std::uint8_t>& bytes) {
        return std::string(bytes.begin(), bytes.end());
    };
    ASSERT_TRUE(pager.connection().openGallery(path));
    ASSERT_EQ(pager.readPage(GalleryType::User, 1), 3);
    EXPECT_EQ(names(), (QStringList{"old", "new", "changed", "", ""}));
    // shownPicture gives the thumbnail where the page read one and the whole picture otherwise.
    EXPECT_EQ(text(pager.row(1).shownPicture()), "old picture");
    EXPECT_EQ(text(pager.row(2).shownPicture()), "new thumbnail");
    EXPECT_TRUE(pager.row(2).picture.empty()) << "the picture is not read for the page";
    EXPECT_EQ(text(pager.row(3).shownPicture()), "changed again");

    // Choosing a picture reads it whole from the file, while the slot keeps showing its thumbnail.
    // Row 1 has none and gives the same picture either way.
    EXPECT_EQ(text(pager.readWholePicture(2, GalleryType::User, 1).picture), "new picture");
    EXPECT_EQ(text(pager.row(2).shownPicture()), "new thumbnail");
    EXPECT_EQ(text(pager.readWholePicture(1, GalleryType::User, 1).picture), "old picture");
}

// A user gallery written without thumbnails: a page read whole stores the thumbnails it can make,
// unless another program holds the file, and the next page reads them.
TEST_F(GalleryPagerTest, UserPicturesReadWholeGetTheirThumbnailsStored) {
    const QString path = folder.filePath(QStringLiteral("yhtk.dll"));
    ASSERT_TRUE(createGalleryFile(path));
    {
        GalleryConnection writer;
        ASSERT_TRUE(writer.openGallery(path));
        for (const char* picture : {"a", "no picture", "c"})
            ASSERT_TRUE(writeGalleryRow(writer, pager.keyMaterial(), GalleryType::User, 1,
                                        QString::fromLatin1(picture), picture));
    }
    // An empty result means that no thumbnail can be made. Otherwise it is t and the picture's
    // first byte, so "a" gives "ta"; the stored pictures are not empty, which picture[0] needs.
    pager.setThumbnailMaker([](std::span<const std::uint8_t> picture) {
        const std::string text(picture.begin(), picture.end());
        return text == "no picture" ? std::vector<std::uint8_t>()
                                    : std::vector<std::uint8_t>{'t', picture[0]};
    });
    const auto shown = [&] {
        std::string all;
        for (int slot = 1; slot <= 3; ++slot)
            all += std::string(pager.row(slot).shownPicture().begin(),
                               pager.row(slot).shownPicture().end()) +
                   "|";
        return all;
    };
    ASSERT_TRUE(pager.connection().openGallery(path));
    GalleryConnection other;
    ASSERT_TRUE(other.openGallery(path));
    // Takes the write lock without changing anything: other connections can still read, but not
    // write.
    ASSERT_TRUE(other.runStatement(QStringLiteral("begin immediate")));
    QElapsedTimer timer;
    // Storing thumbnails is an extra, so a page must not wait for a lock. The ones just made are
    // still shown, though they could not be written.
    timer.start();
    ASSERT_EQ(pager.readPage(GalleryType::User, 1), 3);
    EXPECT_LT(timer.elapsed(), 1000) << "no wait for the lock";
    EXPECT_EQ(shown(), "ta|no picture|tc|");
    ASSERT_TRUE(other.runStatement(QStringLiteral("rollback")));
    EXPECT_FALSE(hasThumbnailTable(other)) << "the held file was left as it was";

    ASSERT_EQ(pager.readPage(GalleryType::User, 1), 3);
    // A pager with no thumbnail maker set can get thumbnails only from the file, which proves that
    // they were stored.
    GalleryPager reader;
    reader.setKeyMaterial(pager.keyMaterial());
    ASSERT_TRUE(reader.connection().openGallery(path));
    ASSERT_EQ(reader.readPage(GalleryType::User, 1), 3);
    EXPECT_TRUE(reader.row(1).picture.empty()) << "stored: read as a thumbnail";
    EXPECT_EQ(std::string(reader.row(3).thumbnail.begin(), reader.row(3).thumbnail.end()), "tc");
    EXPECT_EQ(std::string(reader.row(2).picture.begin(), reader.row(2).picture.end()),
              "no picture");
}

// A thumbnail table from before thumbnails were bound to their picture by a digest: its rows are
// not trusted by length any more; a page reads those pictures whole and stores new thumbnails
// with their digest, which the next page reads.
TEST_F(GalleryPagerTest, ThumbnailsStoredBeforeDigestsAreMadeAgain) {
    const QString path = folder.filePath(QStringLiteral("yhtk.dll"));
    ASSERT_TRUE(createGalleryFile(path));
    const QString key =
        galleryKey(pager.keyMaterial(), GalleryType::User, 1, GalleryColumn::Picture);
    {
        GalleryConnection writer;
        ASSERT_TRUE(writer.openGallery(path));
        ASSERT_TRUE(writeGalleryRow(writer, pager.keyMaterial(), GalleryType::User, 1,
                                    QStringLiteral("a"), "picture a"));
        ASSERT_TRUE(writer.runStatement(QStringLiteral(
            "create table tpsj_slt(ID INTEGER PRIMARY KEY, tupian BLOB, yuanchang INTEGER)")));
        // The recorded length matches the stored picture exactly, so a check by length alone would
        // accept this thumbnail.
        ASSERT_TRUE(writer.runStatement(
            QStringLiteral("insert into tpsj_slt select ID,?,length(tupian) from tpsj"),
            {encipherPicture("old thumbnail", key)}));
    }
    pager.setThumbnailMaker([](std::span<const std::uint8_t>) {
        return std::vector<std::uint8_t>{'n', 'e', 'w'};
    });
    ASSERT_TRUE(pager.connection().openGallery(path));
    ASSERT_EQ(pager.readPage(GalleryType::User, 1), 1);
    EXPECT_EQ(std::string(pager.row(1).picture.begin(), pager.row(1).picture.end()), "picture a");

    GalleryPager reader;
    reader.setKeyMaterial(pager.keyMaterial());
    ASSERT_TRUE(reader.connection().openGallery(path));
    ASSERT_EQ(reader.readPage(GalleryType::User, 1), 1);
    EXPECT_TRUE(reader.row(1).picture.empty()) << "read as a thumbnail";
    EXPECT_EQ(std::string(reader.row(1).thumbnail.begin(), reader.row(1).thumbnail.end()), "new");
}

// The table's pages overwritten while the schema stays readable: statements prepare, but reading
// the first row fails.
TEST_F(GalleryPagerTest, ADamagedTableFailsTheQueryAndKeepsThePageCount) {
    ASSERT_TRUE(pager.connection().openGallery(writeGallery(QStringLiteral("dmsgj.dll"), 11)));
    // Sets the count to 3, which must outlast the failures below; the 40 rows of the damaged file
    // would make 8.
    ASSERT_TRUE(pager.refreshPageCount());
    ASSERT_EQ(pager.readPage(kType, kCategory), 5);

    const QString damaged = writeGallery(QStringLiteral("dzrfj.dll"), 40);
    qint64 rootPage = 0;
    {
        // Asks the schema where the table's b-tree begins, in a block of its own so that the
        // connection is gone before the file is overwritten.
        GalleryConnection reader;
        ASSERT_TRUE(reader.openGallery(damaged));
        const int rs =
            reader.runQuery(QStringLiteral("select rootpage from sqlite_master where name='tpsj'"));
        rootPage = columnInteger(reader.readColumn(rs, 1));
        reader.closeRecordset(rs);
    }
    // Page 1 holds the schema, which must stay intact for the file to open at all.
    ASSERT_GE(rootPage, 2);
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    constexpr qint64 kPageBytes = 4096;
    // SQLite numbers pages from 1, so root page 2 begins at byte 4096.
    file.seek((rootPage - 1) * kPageBytes);
    // 0xEE is no b-tree page type that SQLite knows, so reading the page reports corruption.
    file.write(QByteArray(kPageBytes, '\xEE'));
    file.close();

    ASSERT_TRUE(pager.connection().openGallery(damaged)) << "the schema still reads";
    // runQuery reads as far as the first row, and gives 0 instead of a recordset number when that
    // fails.
    EXPECT_EQ(pager.connection().runQuery(QStringLiteral("select count(*) from tpsj")), 0);
    EXPECT_FALSE(pager.refreshPageCount());
    EXPECT_EQ(pager.totalPages(), 3) << "a failed count keeps the page count";
    EXPECT_EQ(pager.readPage(kType, kCategory), 0);
}

} // namespace
