#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/gallery/gallery_browser.h"
#include "booth_bench.h"
#include "core/booth_settings.h"
#include "gallery/gallery_connection.h"
#include "gallery/gallery_row_writer.h"
#include "gallery/picture_cipher.h"
#include "imaging/bitmap_conversion.h"

namespace {

// The gallery strip's type radios, category list and page strip on the bench, with the browser
// over a pager of its own.
class GalleryStripTest : public BoothBench {
protected:
    void start() {
        PageStripControls pages{&window, thumbnails};
        for (int i = 0; i < 5; ++i)
            pages.names[i] = add<QLabel>(("标签" + std::to_string(i + 1)).c_str(), {193, 18});
        pages.first = addButton("按钮_回首页", "回首页", {50, 20});
        pages.previous = addButton("按钮_上一页", "上一页", {50, 20});
        pages.next = addButton("按钮_下一页", "下一页", {50, 20});
        pages.last = addButton("按钮_到尾页", "到尾页", {50, 20});
        pages.jump = addButton("按钮_跳转到", "跳转到", {50, 20});
        for (QPushButton* b : {pages.first, pages.previous, pages.next, pages.last, pages.jump})
            b->setEnabled(false);
        pages.jumpPage = add<QLineEdit>("编辑框_跳转", {32, 20});
        pages.currentPage = add<QLabel>("透明标签_当前", {24, 24});
        pages.totalPages = add<QLabel>("透明标签_总页", {24, 24});
        pages.currentPage->setText(QStringLiteral("0"));
        pages.totalPages->setText(QStringLiteral("0"));
        pager.setKeyMaterial(defaultGalleryKeyMaterial());
        browser = new GalleryBrowser(
            GalleryStripControls{&window, singleLayer, doubleLayer, userGallery, categories, pages},
            *modes, environment, pager, &window);
        browser->fillCategoryList();
        browser->restoreLastCategory();
        showBench();
    }

    // A gallery file of `rows` rows named "1", "2", ...
    void writeGallery(GalleryType type, int category, int rows) {
        const QString path = runFile(galleryFileName(type, category));
        ASSERT_TRUE(createGalleryFile(path));
        GalleryConnection connection;
        ASSERT_TRUE(connection.openGallery(path));
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const std::vector<std::uint8_t> bytes = imageBytesFromQImage(picture).bytes();
        const QByteArray bitmap(reinterpret_cast<const char*>(bytes.data()),
                                static_cast<qsizetype>(bytes.size()));
        for (int n = 1; n <= rows; ++n)
            ASSERT_TRUE(writeGalleryRow(connection, defaultGalleryKeyMaterial(), type, category,
                                        QString::number(n), bitmap, {}));
    }
    void chooseCategory(int index) {
        categories->setCurrentIndex(index);
        emit categories->activated(index);
    }
    QString pageShown() {
        return find<QLabel>("透明标签_当前")->text() + '/' + find<QLabel>("透明标签_总页")->text();
    }
    QStringList categoryItems() {
        QStringList items;
        for (int i = 0; i < categories->count(); ++i)
            items << categories->itemText(i);
        return items;
    }

    GalleryPager pager;
    GalleryBrowser* browser = nullptr;
};

TEST_F(GalleryStripTest, TheGalleryTypeSetsTheCategoriesAndTheLayerButton) {
    start();
    EXPECT_EQ(categoryItems(), galleryCategoryTexts(GalleryType::SingleLayer));
    QTest::mouseClick(doubleLayer, Qt::LeftButton);
    EXPECT_EQ(browser->galleryType(), GalleryType::DoubleLayer);
    EXPECT_EQ(categoryItems(), galleryCategoryTexts(GalleryType::DoubleLayer));
    EXPECT_EQ(categories->currentIndex(), 0);
    EXPECT_EQ(layerButton->text(), QStringLiteral("下层"));
    EXPECT_TRUE(layerButton->isEnabled());

    QTest::mouseClick(userGallery, Qt::LeftButton);
    EXPECT_EQ(categoryItems(), galleryCategoryTexts(GalleryType::User));
    EXPECT_EQ(layerButton->text(), QStringLiteral("上层"));
    EXPECT_FALSE(layerButton->isEnabled());
}

TEST_F(GalleryStripTest, AChosenCategoryShowsItsFirstPageAndIsRemembered) {
    writeGallery(GalleryType::DoubleLayer, 2, 7);
    start();
    QTest::mouseClick(doubleLayer, Qt::LeftButton);
    chooseCategory(2);
    EXPECT_EQ(browser->categoryIndex(), 2);
    EXPECT_EQ(pageShown(), "1/2");
    EXPECT_EQ(browser->pages().nameInSlot(1), "1");
    EXPECT_TRUE(thumbnails[4]->hasPicture());
    EXPECT_TRUE(find<QPushButton>("按钮_下一页")->isEnabled());
    EXPECT_TRUE(find<QPushButton>("按钮_跳转到")->isEnabled());
    const BoothSettings settings(settingsPath());
    EXPECT_EQ(settings.lastGalleryType(), 2);
    EXPECT_EQ(settings.lastCategory(), 2);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(GalleryStripTest, TheLastCategoryIsShownAgainAtStart) {
    writeGallery(GalleryType::DoubleLayer, 2, 3);
    writeSettings("[pzsz]\n");
    ASSERT_TRUE(BoothSettings(settingsPath()).setLastCategory(2, 2));
    start();
    EXPECT_TRUE(doubleLayer->isChecked());
    EXPECT_EQ(categories->currentIndex(), 2);
    EXPECT_EQ(pageShown(), "1/1");
    EXPECT_EQ(browser->pages().nameInSlot(3), "3");
    EXPECT_TRUE(layerButton->isEnabled());
}

} // namespace
