/*
 * Checks how choosing a gallery type and a category changes the strip's category list, layer
 * button, page labels and stored settings, and how the strip comes back from those settings.
 * Gallery files and a remembered category are written to the run directory before start(); the
 * tests then work the strip's controls and read the widgets back.
 */
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/booth_settings.h"
#include "gallery_bench.h"

namespace {

// The gallery strip on the bench, started as the window starts it.
class GalleryStripTest : public GalleryBench {
protected:
    void start() { startStrip(); }
    QString pageShown() {
        return find<QLabel>("透明标签_当前")->text() + '/' + find<QLabel>("透明标签_总页")->text();
    }
    QStringList categoryItems() {
        QStringList items;
        for (int i = 0; i < categories->count(); ++i)
            items << categories->itemText(i);
        return items;
    }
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
    // Seven rows at five thumbnails a page make two pages.
    EXPECT_EQ(pageShown(), "1/2");
    EXPECT_EQ(browser->pages().nameInSlot(1), "1");
    // thumbnails counts from 0 and nameInSlot() from 1, so this is the fifth slot, the last of a
    // full page.
    EXPECT_TRUE(thumbnails[4]->hasPicture());
    EXPECT_TRUE(find<QPushButton>("按钮_下一页")->isEnabled());
    EXPECT_TRUE(find<QPushButton>("按钮_跳转到")->isEnabled());
    // Made after the click, so it reads what has been stored by then; type 2 is the double-layer
    // gallery.
    const BoothSettings settings(settingsPath());
    EXPECT_EQ(settings.lastGalleryType(), 2);
    EXPECT_EQ(settings.lastCategory(), 2);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(GalleryStripTest, TheLastCategoryIsShownAgainAtStart) {
    writeGallery(GalleryType::DoubleLayer, 2, 3);
    writeSettings("[pzsz]\n");
    // Must be stored before start(), which is when the strip picks the pair up.
    ASSERT_TRUE(BoothSettings(settingsPath()).setLastCategory(2, 2));
    start();
    EXPECT_TRUE(doubleLayer->isChecked());
    EXPECT_EQ(categories->currentIndex(), 2);
    EXPECT_EQ(pageShown(), "1/1");
    EXPECT_EQ(browser->pages().nameInSlot(3), "3");
    EXPECT_TRUE(layerButton->isEnabled());
}

} // namespace
