/*
 * Clicks the import button of the whole window and reads the gallery back through a connection of
 * its own. Numbered picture files wait in the folder `1`; each click adds twenty rows, and the
 * counter goes on from the click before.
 */
#include <QDir>

#include "app/gallery/gallery_importer.h"
#include "gallery_window_fixture.h"

namespace {

class ImportTest : public GalleryWindowTest {
protected:
    void SetUp() override {
        GalleryWindowTest::SetUp();
        ASSERT_TRUE(QDir(runDirectory.path()).mkdir(QStringLiteral("1")));
        // Two clicks ask for files 1 to 40 but only 25 exist, so the second click also meets
        // numbers without a file.
        for (int n = 1; n <= 25; ++n) {
            QFile file(runFile(QStringLiteral("1/%1.jpg").arg(n)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(scenePicture(n));
        }
    }
    // The button is hidden, so it is clicked by call and not by mouse.
    void import() { control<QPushButton>(*window, "按钮_导入")->click(); }
};

TEST_F(ImportTest, EachClickAddsTwentyNumberedRowsReadBackAsTheirFiles) {
    writeGallery(GalleryType::SingleLayer, 2, 0);
    EXPECT_FALSE(control<QPushButton>(*window, "按钮_导入")->isVisible());
    import();
    // Twenty rows at five a page make 4 pages; forty make 8.
    EXPECT_EQ(label("透明标签_总页"), QStringLiteral("4"));
    import();
    EXPECT_EQ(window->findChild<GalleryImporter*>()->importCounter(), 40);
    EXPECT_EQ(label("透明标签_总页"), QStringLiteral("8"));

    GalleryConnection reader;
    ASSERT_TRUE(reader.openGallery(runFile(QStringLiteral("dmsgj.dll"))));
    const QString key = galleryKey(defaultGalleryKeyMaterial(), GalleryType::SingleLayer, 2,
                                   GalleryColumn::Picture);
    const int rs = reader.runQuery(QStringLiteral("select * from tpsj order by ID"));
    int n = 0;
    for (reader.moveFirst(rs); !reader.isAtEnd(rs); reader.moveNext(rs)) {
        ++n;
        EXPECT_EQ(columnText(reader.readColumn(rs, 2)), QString::number(n));
        const QByteArray picture = decipherPicture(columnBytes(reader.readColumn(rs, 3)), key);
        // Rows 26 to 40 are still added under their numbers, with an empty picture.
        EXPECT_EQ(picture, n <= 25 ? scenePicture(n) : QByteArray()) << n;
    }
    EXPECT_EQ(n, 40);

    // Shown through 名胜古迹, an imported row is its file.
    chooseCategory(2);
    EXPECT_EQ(slot(3)->picture(), toVector(scenePicture(3)));
}

TEST_F(ImportTest, WithoutTheGalleryFileNothingIsCreated) {
    import();
    EXPECT_FALSE(QFileInfo::exists(runFile(QStringLiteral("dmsgj.dll"))));
    EXPECT_EQ(label("透明标签_总页"), QStringLiteral("0"));
}

} // namespace
