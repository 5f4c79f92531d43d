#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "gallery/gallery_connection.h"
#include "gallery/gallery_pager.h"
#include "gallery/gallery_row_writer.h"
#include "gallery/picture_cipher.h"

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

    pager.findPageStart(2);
    EXPECT_EQ(pager.pageStart(), QStringLiteral("5"));
    EXPECT_EQ(pager.readPage(kType, kCategory), 5);
    EXPECT_EQ(names(), (QStringList{"6", "7", "8", "9", "10"}));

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

// The table's pages overwritten while the schema stays readable: statements prepare, but reading
// the first row fails.
TEST_F(GalleryPagerTest, ADamagedTableFailsTheQueryAndKeepsThePageCount) {
    ASSERT_TRUE(pager.connection().openGallery(writeGallery(QStringLiteral("dmsgj.dll"), 11)));
    ASSERT_TRUE(pager.refreshPageCount());
    ASSERT_EQ(pager.readPage(kType, kCategory), 5);

    const QString damaged = writeGallery(QStringLiteral("dzrfj.dll"), 40);
    qint64 rootPage = 0;
    {
        GalleryConnection reader;
        ASSERT_TRUE(reader.openGallery(damaged));
        const int rs =
            reader.runQuery(QStringLiteral("select rootpage from sqlite_master where name='tpsj'"));
        rootPage = columnInteger(reader.readColumn(rs, 1));
        reader.closeRecordset(rs);
    }
    ASSERT_GE(rootPage, 2);
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    constexpr qint64 kPageBytes = 4096;
    file.seek((rootPage - 1) * kPageBytes);
    file.write(QByteArray(kPageBytes, '\xEE'));
    file.close();

    ASSERT_TRUE(pager.connection().openGallery(damaged)) << "the schema still reads";
    EXPECT_EQ(pager.connection().runQuery(QStringLiteral("select count(*) from tpsj")), 0);
    EXPECT_FALSE(pager.refreshPageCount());
    EXPECT_EQ(pager.totalPages(), 3) << "a failed count keeps the page count";
    EXPECT_EQ(pager.readPage(kType, kCategory), 0);
}

} // namespace
