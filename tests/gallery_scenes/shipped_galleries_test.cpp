// The gallery files the build writes next to the program, read back through the gallery store
// the way the program reads them, and the builder's own file handling.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "gallery/gallery_connection.h"
#include "gallery/gallery_files.h"
#include "gallery/picture_cipher.h"
#include "gallery_builder.h"

using namespace lumivex::scenes;

namespace {

struct Decoded {
    QByteArray format;
    QImage image;
};

// Decodes from memory and recognises the format from the bytes themselves. The buffer is declared
// before the reader that points to it, so it outlives the reader. Bytes that cannot be decoded
// give a null image, which the enciphered-column check below relies on.
Decoded decode(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    Decoded decoded;
    decoded.format = reader.format();
    decoded.image = reader.read();
    return decoded;
}

// A query that does not run gives -1 instead of 0, so it cannot pass for an empty user gallery.
// The record set is closed before the count is returned.
qint64 rowCount(GalleryConnection& connection) {
    const int rs = connection.runQuery(QStringLiteral("select count(*) from tpsj"));
    if (rs == 0) {
        return -1;
    }
    connection.moveFirst(rs);
    // Columns are numbered from 1 here, and the count is the query's sole column.
    const qint64 count = columnInteger(connection.readColumn(rs, 1));
    connection.closeRecordset(rs);
    return count;
}

// Returns the first single-layer gallery of the category, or a default GalleryFile when none
// matches.
GalleryFile singleLayer(int category) {
    for (const GalleryFile& gallery : shippedGalleries()) {
        if (gallery.type == GalleryType::SingleLayer && gallery.category == category) {
            return gallery;
        }
    }
    return {};
}

} // namespace

TEST(ShippedGalleries, TwelveFilesBesideTheProgramHoldTheirScenes) {
    const QDir runDir(QStringLiteral(LUMIVEX_RUN_DIR));
    const QString material = defaultGalleryKeyMaterial();
    const auto galleries = shippedGalleries();
    ASSERT_EQ(galleries.size(), 12u);
    for (const GalleryFile& gallery : galleries) {
        SCOPED_TRACE(gallery.fileName.toStdString());
        const QString path = runDir.filePath(gallery.fileName);
        ASSERT_TRUE(QFile::exists(path));
        GalleryConnection connection;
        ASSERT_TRUE(connection.openGallery(path));
        const qint64 expected = galleryRowCount(gallery);
        EXPECT_EQ(rowCount(connection), expected);
        // User galleries ship without rows, so there is nothing to decipher and the remaining
        // checks are skipped.
        if (gallery.type == GalleryType::User) {
            EXPECT_EQ(expected, 0);
            continue;
        }
        EXPECT_GE(expected, 7);
        const bool layered = gallery.type == GalleryType::DoubleLayer;
        // The column is part of what the key is made from, so the picture and the foreground of
        // one row each need their own call.
        const QString pictureKey =
            galleryKey(material, gallery.type, gallery.category, GalleryColumn::Picture);
        const QString foregroundKey =
            galleryKey(material, gallery.type, gallery.category, GalleryColumn::Foreground);
        // The columns are read by position below: 2 is a text, 3 the picture and 4 the foreground.
        // Sorting by ID keeps the row numbers in failure messages the same from run to run.
        const int rs = connection.runQuery(QStringLiteral("select * from tpsj order by ID"));
        ASSERT_NE(rs, 0);
        int rows = 0;
        // The comma expression moves the record set and the row number together, so `rows` ends as
        // the number of records visited and can be compared with the expected count after the
        // loop.
        for (connection.moveFirst(rs); !connection.isAtEnd(rs); connection.moveNext(rs), ++rows) {
            EXPECT_FALSE(columnText(connection.readColumn(rs, 2)).isEmpty()) << rows;
            const QByteArray stored = columnBytes(connection.readColumn(rs, 3));
            const Decoded scene = decode(decipherPicture(stored, pictureKey));
            EXPECT_EQ(scene.format, "jpeg") << rows;
            EXPECT_EQ(scene.image.size(), QSize(2048, 1536)) << rows;
            // Stored enciphered: the raw column is not a picture.
            EXPECT_TRUE(decode(stored).image.isNull()) << rows;
            // The second picture column must hold a PNG with alpha in a double-layer gallery and
            // stay empty in a single-layer one.
            const QByteArray second = columnBytes(connection.readColumn(rs, 4));
            if (layered) {
                const Decoded layer = decode(decipherPicture(second, foregroundKey));
                EXPECT_EQ(layer.format, "png") << rows;
                EXPECT_EQ(layer.image.size(), QSize(1024, 768)) << rows;
                EXPECT_TRUE(layer.image.hasAlphaChannel()) << rows;
            } else {
                EXPECT_TRUE(second.isEmpty()) << rows;
            }
        }
        connection.closeRecordset(rs);
        EXPECT_EQ(rows, expected);
    }
}

TEST(ShippedGalleries, RebuildingReplacesAFileInsteadOfAddingToIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const GalleryFile gallery = singleLayer(7);
    const QString path = dir.filePath(gallery.fileName);
    const QString material = defaultGalleryKeyMaterial();
    // An empty string means success; otherwise the builder returns a description of the problem.
    ASSERT_EQ(buildGalleryFile(gallery, path, material), QString());
    // The second run meets the finished file of the first. Had it added rows, the count below
    // would be twice galleryRowCount.
    ASSERT_EQ(buildGalleryFile(gallery, path, material), QString());
    GalleryConnection connection;
    ASSERT_TRUE(connection.openGallery(path));
    EXPECT_EQ(rowCount(connection), galleryRowCount(gallery));
    // The name with .part added must be gone once a build has succeeded.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));
}

TEST(ShippedGalleries, AFolderThatCannotBeWrittenIsReportedAndLeavesNoFile) {
    QTemporaryDir dir;
    // The folder "missing" is never created inside the temporary one, so the file cannot be opened
    // for writing.
    const QString path = dir.filePath(QStringLiteral("missing/dzrfj.dll"));
    const QString problem = buildGalleryFile(singleLayer(1), path, defaultGalleryKeyMaterial());
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

TEST(ShippedGalleries, CategoryTextsMapToTheirScenes) {
    EXPECT_EQ(sceneCategoryFor(QStringLiteral("山水风景")), SceneCategory::MountainsWater);
    EXPECT_EQ(sceneCategoryFor(QStringLiteral("精选夜景")), SceneCategory::Night);
    // The user gallery's text has no painted scenes, so it maps to no category; the loop then
    // requires a category for the text of each other shipped gallery.
    EXPECT_EQ(sceneCategoryFor(QStringLiteral("用户图库")), std::nullopt);
    for (const GalleryFile& gallery : shippedGalleries()) {
        if (gallery.type != GalleryType::User) {
            EXPECT_TRUE(sceneCategoryFor(gallery.categoryText).has_value())
                << gallery.categoryText.toStdString();
        }
    }
}
