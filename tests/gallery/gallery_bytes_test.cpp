/*
 * Checks that a gallery held in memory as bytes behaves like one opened from a file, and that bad
 * bytes do not displace an open gallery. A helper builds a real gallery file, fills it with
 * enciphered rows and returns its bytes. These then go through openGalleryBytes() and, in the
 * first test, through the pager that counts, finds, reads and deciphers a page.
 */
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "gallery/gallery_connection.h"
#include "gallery/gallery_pager.h"
#include "gallery/gallery_row_writer.h"
#include "gallery/picture_cipher.h"

namespace {

constexpr GalleryType kType = GalleryType::DoubleLayer;
constexpr int kCategory = 1;

// The bytes of a gallery file of `rows` rows named "1", "2", ...
QByteArray galleryFileBytes(const QTemporaryDir& folder, int rows) {
    const QString path = folder.filePath(QStringLiteral("gallery"));
    // EXPECT and not ASSERT, because an ASSERT leaves with a bare return, which a function with a
    // result does not allow.
    EXPECT_TRUE(createGalleryFile(path));
    {
        // The inner block ends the connection's life before the file is read, so the bytes are not
        // taken while it is still open.
        GalleryConnection connection;
        EXPECT_TRUE(connection.openGallery(path));
        for (int n = 1; n <= rows; ++n)
            writeGalleryRow(connection, defaultGalleryKeyMaterial(), kType, kCategory,
                            QString::number(n), "picture " + QByteArray::number(n), "front");
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(GalleryBytes, AGalleryInMemoryPagesAndDeciphersAsItsFileDoes) {
    const QTemporaryDir folder;
    GalleryPager pager;
    pager.setKeyMaterial(defaultGalleryKeyMaterial());
    // The key material is set on the pager before any page is read, since readPage() has to
    // decipher what it loads.
    ASSERT_TRUE(pager.connection().openGalleryBytes(galleryFileBytes(folder, 7)));
    EXPECT_TRUE(pager.connection().path().isEmpty());
    ASSERT_TRUE(pager.refreshPageCount());
    // Seven rows at five to a page make two pages, and the second holds rows 6 and 7. Row 2 of
    // that page is therefore the one named "7".
    EXPECT_EQ(pager.totalPages(), 2);
    pager.findPageStart(2);
    ASSERT_EQ(pager.readPage(kType, kCategory), 2);
    EXPECT_EQ(pager.row(2).name, QStringLiteral("7"));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(pager.row(2).overlay.data()),
                         static_cast<qsizetype>(pager.row(2).overlay.size())),
              "front");
}

TEST(GalleryBytes, BytesThatAreNoGalleryAreRefusedAndTheOpenOneKept) {
    const QTemporaryDir folder;
    const QByteArray gallery = galleryFileBytes(folder, 1);
    GalleryConnection connection;
    ASSERT_TRUE(connection.openGalleryBytes(gallery));
    // No bytes at all, the opening words of an SQLite file with nothing behind them, and a block
    // of zeros: too short, cut off and plainly wrong.
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("SQLite format 3"), QByteArray(4096, '\0')}) {
        SCOPED_TRACE(bytes.size());
        EXPECT_FALSE(connection.openGalleryBytes(bytes));
        EXPECT_TRUE(connection.isOpen());
    }
    const int rows = connection.runQuery(QStringLiteral("select count(*) from tpsj"));
    // runQuery() returns 0 on failure. The count of 1 shows that the first gallery still answers,
    // not merely that something is open.
    ASSERT_NE(rows, 0);
    EXPECT_EQ(columnInteger(connection.readColumn(rows, 1)), 1);
}

} // namespace
