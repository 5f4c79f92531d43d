/*
 * Checks GalleryConnection, the layer over an SQLite gallery file, together with the row writer,
 * the picture cipher and the table of gallery files. A query gives a recordset number, through
 * which rows are stepped and columns read; 0 means the query failed. Each test starts with two
 * new, empty galleries in a temporary folder. Opening another file replaces the one in use only if
 * that succeeds, and compaction is refused while a connection holds the file.
 */
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "gallery/gallery_connection.h"
#include "gallery/gallery_files.h"
#include "gallery/gallery_row_writer.h"
#include "gallery/picture_cipher.h"

namespace {

// The ID is left out, so SQLite assigns it. In "select *" the ID is column 1 and these three
// follow as columns 2 to 4; positions count from 1.
const QString kInsert = QStringLiteral("insert into tpsj(mingcheng,tupian,tupian2) values (?,?,?)");

class GalleryConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(createGalleryFile(galleryPath));
        ASSERT_TRUE(createGalleryFile(otherPath));
    }

    // Names of the rows in the order the connection gives them.
    QStringList names(GalleryConnection& connection, const QString& statement,
                      const QVariantList& params = {}) {
        QStringList list;
        const int rs = connection.runQuery(statement, params);
        connection.moveFirst(rs);
        for (; !connection.isAtEnd(rs); connection.moveNext(rs))
            list << columnText(connection.readColumn(rs, 2));
        connection.closeRecordset(rs);
        return list;
    }

    qint64 count(GalleryConnection& connection) {
        const int rs = connection.runQuery(QStringLiteral("select count(*) from tpsj"));
        // Gives -1 when the query fails, so a closed connection can be told from a gallery with no
        // rows. The column is read without moveFirst(), as a new recordset already stands on its
        // first row.
        const qint64 n = rs ? columnInteger(connection.readColumn(rs, 1)) : -1;
        connection.closeRecordset(rs);
        return n;
    }

    QTemporaryDir folder;
    QString galleryPath = folder.filePath(QStringLiteral("dmsgj.dll"));
    QString otherPath = folder.filePath(QStringLiteral("dzrfj.dll"));
};

TEST_F(GalleryConnectionTest, OpeningAMissingOrForeignFileFailsAndKeepsWhatWasOpen) {
    GalleryConnection connection;
    // Before anything is open, queries return 0 and statements false, with no crash and no
    // exception.
    EXPECT_EQ(connection.runQuery(QStringLiteral("select count(*) from tpsj")), 0);
    EXPECT_FALSE(
        connection.runStatement(kInsert, {QStringLiteral("a"), QByteArray(), QByteArray()}));

    const QString missing = folder.filePath(QStringLiteral("dssfj.dll"));
    EXPECT_FALSE(connection.openGallery(missing));
    EXPECT_FALSE(QFileInfo::exists(missing)) << "opening never creates a file";
    EXPECT_FALSE(connection.isOpen());

    ASSERT_TRUE(connection.openGallery(galleryPath));
    ASSERT_TRUE(
        connection.runStatement(kInsert, {QStringLiteral("a"), QByteArray(), QByteArray()}));
    QFile foreign(folder.filePath(QStringLiteral("notes.dll")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("not a gallery at all, just some text that is long enough to look like a file");
    foreign.close();
    // A missing file, a file that is no database and an empty path. After each, the old path and
    // its one row must still be there, so the old gallery may be let go only once the new one has
    // proved good.
    for (const QString& path : {missing, foreign.fileName(), QString()}) {
        EXPECT_FALSE(connection.openGallery(path));
        EXPECT_EQ(connection.path(), galleryPath);
        EXPECT_EQ(count(connection), 1);
    }
    connection.closeGallery();
    // After closing, the query fails and count() gives its -1.
    EXPECT_EQ(count(connection), -1);
}

TEST_F(GalleryConnectionTest, ColumnsArriveTypedAndFailedReadsAreEmptyText) {
    GalleryConnection connection;
    ASSERT_TRUE(connection.openGallery(galleryPath));
    // The column tupian2 is not named, so it stays NULL; the loop below relies on that for
    // position 4. The bytes start with a zero, hence the explicit length of 3.
    ASSERT_TRUE(
        connection.runStatement(QStringLiteral("insert into tpsj(mingcheng,tupian) values (?,?)"),
                                {QStringLiteral("名字"), QByteArray("\x00\x01\x02", 3)}));
    const int rs = connection.runQuery(QStringLiteral("select * from tpsj"));
    ASSERT_GT(rs, 0);
    connection.moveFirst(rs);
    ASSERT_FALSE(connection.isAtEnd(rs));
    // The comparison is between QVariants, so the types count as well: a 64-bit integer for the
    // ID, text for the name.
    EXPECT_EQ(connection.readColumn(rs, 1), QVariant(qint64{1}));
    EXPECT_EQ(connection.readColumn(rs, 2), QVariant(QStringLiteral("名字")));
    EXPECT_EQ(columnBytes(connection.readColumn(rs, 3)), QByteArray("\x00\x01\x02", 3));
    // No value, an unknown position: empty text, empty bytes.
    for (int position : {4, 0, 5}) {
        EXPECT_EQ(connection.readColumn(rs, position), QVariant(QString()));
        EXPECT_TRUE(columnBytes(connection.readColumn(rs, position)).isEmpty());
    }
    connection.moveNext(rs);
    EXPECT_TRUE(connection.isAtEnd(rs));
    // Past the last row a read gives empty text, the same as for a NULL or an unknown position, so
    // callers must ask isAtEnd() to tell these apart.
    EXPECT_EQ(connection.readColumn(rs, 2), QVariant(QString()));
    connection.closeRecordset(rs);
    EXPECT_TRUE(connection.isAtEnd(rs)) << "a closed recordset reads as ended";
    EXPECT_EQ(connection.runQuery(QStringLiteral("select nonsense from")), 0);
}

TEST_F(GalleryConnectionTest, RowsComeInIdOrderAcrossGaps) {
    GalleryConnection connection;
    ASSERT_TRUE(connection.openGallery(galleryPath));
    for (int i = 1; i <= 8; ++i)
        connection.runStatement(kInsert, {QString::number(i), QByteArray(), QByteArray()});
    // Leaves the IDs 1, 4, 5, 7 and 8. Asking for three rows after ID 1 must give 4, 5 and 7:
    // paging goes by the last ID seen, not by counting, so gaps do not shorten a page.
    ASSERT_TRUE(connection.runStatement(QStringLiteral("delete from tpsj where ID in (2,3,6)")));
    EXPECT_EQ(names(connection, QStringLiteral("select * from tpsj where ID>? order by ID limit 3"),
                    {qint64{1}}),
              (QStringList{"4", "5", "7"}));
    // A removed ID is never handed out again.
    connection.runStatement(QStringLiteral("delete from tpsj where ID=8"));
    connection.runStatement(kInsert, {QStringLiteral("9"), QByteArray(), QByteArray()});
    const int rs = connection.runQuery(QStringLiteral("select max(ID) from tpsj"));
    // ID 8 was the highest and has been deleted, which leaves 7. By default SQLite would take the
    // highest remaining ID plus one, 8 again, so 9 shows that used IDs are remembered.
    EXPECT_EQ(columnInteger(connection.readColumn(rs, 1)), 9);
}

TEST_F(GalleryConnectionTest, NamesTravelAsParametersQuotesIncluded) {
    GalleryConnection connection;
    ASSERT_TRUE(connection.openGallery(galleryPath));
    // Pasted into the statement text, this name would end the string and add a delete of its own.
    // Bound as a parameter it is just a value, so the row "keep" must survive.
    const QString name = QStringLiteral("O'Brien'); delete from tpsj; --");
    ASSERT_TRUE(
        connection.runStatement(kInsert, {QStringLiteral("keep"), QByteArray(), QByteArray()}));
    ASSERT_TRUE(connection.runStatement(kInsert, {name, QByteArray(), QByteArray()}));
    const int rs =
        connection.runQuery(QStringLiteral("select count(*) from tpsj where mingcheng=?"), {name});
    EXPECT_EQ(columnInteger(connection.readColumn(rs, 1)), 1);
    connection.closeRecordset(rs);
    EXPECT_TRUE(
        connection.runStatement(QStringLiteral("delete from tpsj where mingcheng=?"), {name}));
    EXPECT_EQ(names(connection, QStringLiteral("select * from tpsj")), QStringList{"keep"});
    // Too few or too many parameters for the marks: refused.
    EXPECT_FALSE(connection.runStatement(kInsert, {name}));
    // The statement has no mark for the one parameter given, so it fails as a whole and does not
    // run with the extra ignored.
    EXPECT_EQ(connection.runQuery(QStringLiteral("select * from tpsj"), {name}), 0);
}

TEST_F(GalleryConnectionTest, TwoConnectionsMayHoldOneFileAndCompactionWaitsForBoth) {
    GalleryConnection browser;
    GalleryConnection settings;
    ASSERT_TRUE(browser.openGallery(galleryPath));
    ASSERT_TRUE(settings.openGallery(galleryPath));
    ASSERT_TRUE(
        settings.runStatement(kInsert, {QStringLiteral("x"), QByteArray(4000, 'x'), QByteArray()}));
    // A row written through one connection is visible through the other at once.
    EXPECT_EQ(count(browser), 1);

    // Two connections hold the file here, and one still does after the next line, so compaction is
    // refused both times.
    EXPECT_FALSE(GalleryConnection::compactGallery(galleryPath));
    settings.closeGallery();
    EXPECT_FALSE(GalleryConnection::compactGallery(galleryPath));
    // Moving to another file lets go of this one.
    ASSERT_TRUE(browser.openGallery(otherPath));
    // The browser now holds this file, so the refusal has moved with it and the first gallery is
    // free to be compacted.
    EXPECT_FALSE(GalleryConnection::compactGallery(otherPath));
    EXPECT_TRUE(GalleryConnection::compactGallery(galleryPath));
    EXPECT_FALSE(GalleryConnection::compactGallery(folder.filePath(QStringLiteral("none.dll"))));

    ASSERT_TRUE(settings.openGallery(galleryPath));
    EXPECT_EQ(count(settings), 1) << "compaction keeps the rows";
}

TEST_F(GalleryConnectionTest, WrittenRowsReadBackUnderTheirGalleryKeys) {
    // The key depends on the material, the type, the category and the column, so a row can be read
    // back only with the same four it was written with.
    const QString material = defaultGalleryKeyMaterial();
    GalleryConnection connection;
    ASSERT_TRUE(connection.openGallery(galleryPath));
    const QByteArray scene(3000, 's');
    const QByteArray layer(2000, 'f');
    ASSERT_TRUE(writeGalleryRow(connection, material, GalleryType::DoubleLayer, 3,
                                QStringLiteral("arch"), scene, layer));
    // No layer is passed for a single-layer gallery; the fourth column must then hold empty bytes.
    ASSERT_TRUE(writeGalleryRow(connection, material, GalleryType::SingleLayer, 2,
                                QStringLiteral("7"), scene));
    ASSERT_TRUE(writeGalleryRow(connection, material, GalleryType::SingleLayer, 2,
                                QStringLiteral("8"), QByteArray()));

    const int rs = connection.runQuery(QStringLiteral("select * from tpsj order by ID"));
    connection.moveFirst(rs);
    // Reads whichever row the recordset stands on, so each moveNext() below changes what it
    // returns. The picture is column 3 and the foreground column 4.
    auto picture = [&](GalleryType type, int category, GalleryColumn column) {
        return decipherPicture(
            columnBytes(connection.readColumn(rs, column == GalleryColumn::Picture ? 3 : 4)),
            galleryKey(material, type, category, column));
    };
    EXPECT_EQ(columnText(connection.readColumn(rs, 2)), QStringLiteral("arch"));
    EXPECT_EQ(picture(GalleryType::DoubleLayer, 3, GalleryColumn::Picture), scene);
    EXPECT_EQ(picture(GalleryType::DoubleLayer, 3, GalleryColumn::Foreground), layer);
    EXPECT_TRUE(picture(GalleryType::DoubleLayer, 2, GalleryColumn::Picture).isEmpty())
        << "another category's key reads nothing";

    connection.moveNext(rs);
    EXPECT_EQ(picture(GalleryType::SingleLayer, 2, GalleryColumn::Picture), scene);
    EXPECT_TRUE(picture(GalleryType::SingleLayer, 2, GalleryColumn::Foreground).isEmpty());
    // The type makes the difference: a NULL column would arrive as an empty QString, as the
    // typed-column test shows, while an empty value arrives as an empty QByteArray.
    EXPECT_EQ(connection.readColumn(rs, 4), QVariant(QByteArray())) << "an empty value, not NULL";

    connection.moveNext(rs);
    EXPECT_EQ(columnText(connection.readColumn(rs, 2)), QStringLiteral("8"));
    // A row with an empty picture is written without complaint and deciphers to empty bytes, the
    // same result as a wrong key gives.
    EXPECT_TRUE(picture(GalleryType::SingleLayer, 2, GalleryColumn::Picture).isEmpty());
    connection.closeRecordset(rs);
}

TEST(GalleryFiles, TableNamesTwelveFilesAndTheHeadingNamesNone) {
    const auto files = shippedGalleries();
    // The category lists below start with a heading, so seven single-layer and four double-layer
    // categories, with one user gallery, make up the twelve.
    ASSERT_EQ(files.size(), 12u);
    EXPECT_EQ(galleryFileName(GalleryType::SingleLayer, 2), QStringLiteral("dmsgj.dll"));
    EXPECT_EQ(galleryFileName(GalleryType::DoubleLayer, 4), QStringLiteral("sktdm.dll"));
    EXPECT_EQ(galleryFileName(GalleryType::User, 1), QStringLiteral("yhtk.dll"));
    // Category 0 is the heading, which has no file, and 5 is one past the last double-layer
    // category. Both give an empty name.
    EXPECT_TRUE(galleryFileName(GalleryType::SingleLayer, 0).isEmpty());
    EXPECT_TRUE(galleryFileName(GalleryType::DoubleLayer, 5).isEmpty());
    EXPECT_EQ(galleryCategoryTexts(GalleryType::DoubleLayer),
              (QStringList{"分类选择", "自然风景", "名胜古迹", "室内摄影", "卡通动漫"}));
    EXPECT_EQ(galleryCategoryTexts(GalleryType::SingleLayer).size(), 8);
    EXPECT_TRUE(isDoubleLayer(GalleryType::DoubleLayer));
    EXPECT_FALSE(isDoubleLayer(GalleryType::User));
}

} // namespace
