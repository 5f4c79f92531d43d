/*
 * Chooses backgrounds from pages the strip itself has loaded, so browser, pager and selector work
 * together here. Galleries are written first, then a type and a category are chosen, and a mouse
 * release on a slot picks the picture. Checks compare the shared state, which keeps the picture as
 * stored, with the canvas, which holds what is drawn.
 */
#include "gallery/user_gallery_store.h"
#include "gallery_bench.h"
#include "widgets/animation_box_widget.h"
#include "widgets/canvas_widget.h"

namespace {

// The slots choosing the background from the strip's page, on the bench.
class SelectionTest : public GalleryBench {
protected:
    void SetUp() override { startStrip(); }
    void release(int n) { QTest::mouseRelease(slot(n), Qt::LeftButton, {}, QPoint(100, 75)); }
    AnimationBox& preview() { return foregroundPreview->box(); }
    QWidget* overlayBox() { return overlay; }
};

TEST_F(SelectionTest, ASingleLayerBackgroundHidesTheForegroundLayers) {
    writeGallery(GalleryType::DoubleLayer, 1, 1);
    writeGallery(GalleryType::SingleLayer, 4, 2);
    chooseType("单选框_双层图库");
    chooseCategory(1);
    // The double-layer choice comes first so that there is a foreground for the single-layer
    // choice to take away.
    release(1);
    chooseType("单选框_单层图库");
    chooseCategory(4);
    release(1);
    EXPECT_FALSE(overlayBox()->isVisible());
    EXPECT_TRUE(state.overlayPicture.isNull());
    EXPECT_EQ(canvas("画板1_背景").backgroundPicture(), toVector(scenePicture(1)));
    const ImageBytes shown = preview().render(0, 0, 128, 96);
    // At x = 10 the red frame of the earlier foreground would show, since it covers the first 25
    // pixels of the preview.
    EXPECT_EQ(shown.pixel(10, 50), preview().backdropColour()) << "the preview shows nothing";
}

TEST_F(SelectionTest, AnEmptySlotClearsTheBackground) {
    writeGallery(GalleryType::SingleLayer, 2, 1);
    chooseCategory(2);
    release(1);
    // The gallery has one row, so slot 3 is empty.
    release(3);
    EXPECT_TRUE(state.backgroundPicture.empty());
    EXPECT_TRUE(canvas("画板1_背景").backgroundPicture().empty());
}

TEST_F(SelectionTest, AUserPictureIsSqueezedOntoTheLayerAndKeptWhole) {
    const QString path = runFile(QStringLiteral("yhtk.dll"));
    ASSERT_TRUE(createGalleryFile(path));
    // At 3 to 2 the picture has other proportions than the 4 to 3 layer, so it is squeezed and not
    // cropped or given a border.
    const QByteArray big = scenePicture(40, 3000, 2000);
    {
        GalleryConnection connection;
        ASSERT_TRUE(connection.openGallery(path));
        ASSERT_TRUE(writeGalleryRow(connection, defaultGalleryKeyMaterial(), GalleryType::User, 1,
                                    QStringLiteral("big"), big));
    }
    chooseType("单选框_用户图库");
    chooseCategory(1);
    release(1);
    EXPECT_EQ(state.backgroundPicture, toVector(big));
    const ImageBytes layer(canvas("画板1_背景").backgroundPicture());
    EXPECT_EQ(layer.width(), 512);
    EXPECT_EQ(layer.height(), 384);
    // `scenePicture(40)` has the blue part 200 - 40 = 160; a point near the far corner shows that
    // the layer is covered to its edge.
    EXPECT_EQ(canvas("画板1_背景").pointColour(500, 370), colourFromRgb(40, 90, 160));

    release(2); // empty: the plain colour, as in the finished picture
    EXPECT_EQ(canvas("画板1_背景").pointColour(500, 370), colourFromRgb(255, 0, 255));
}

// A user picture stored with its thumbnail: the page shows the thumbnail, the chosen slot and the
// background take the whole picture.
TEST_F(SelectionTest, AChosenUserThumbnailMakesTheBackgroundFromTheWholePicture) {
    const QString path = runFile(QStringLiteral("yhtk.dll"));
    ASSERT_TRUE(createGalleryFile(path));
    const QByteArray whole = scenePicture(40, 1600, 1200);
    const QByteArray thumbnail = scenePicture(40, 256, 192);
    {
        GalleryConnection connection;
        ASSERT_TRUE(connection.openGallery(path));
        // One key serves both the whole picture and its thumbnail, since both are read back as the
        // picture of this type and category.
        const QString key =
            galleryKey(defaultGalleryKeyMaterial(), GalleryType::User, 1, GalleryColumn::Picture);
        ASSERT_EQ(addNamedPicture(connection, QStringLiteral("photo"), encipherPicture(whole, key),
                                  encipherPicture(thumbnail, key))
                      .result,
                  AddOutcome::Added);
    }
    chooseType("单选框_用户图库");
    chooseCategory(1);
    ASSERT_EQ(slot(1)->picture(), toVector(thumbnail)) << "the page shows the thumbnail";
    release(1);
    EXPECT_EQ(state.backgroundPicture, toVector(whole));
    // The choice also replaces the thumbnail in the slot, so the slot and the background hold the
    // same bytes.
    EXPECT_EQ(slot(1)->picture(), toVector(whole));
}

TEST_F(SelectionTest, PagingResetsTheFrames) {
    // Seven rows give a second page to move to.
    writeGallery(GalleryType::SingleLayer, 2, 7);
    chooseCategory(2);
    release(4);
    click("按钮_下一页");
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(slot(n)->borderStyle(), PictureBox::SingleLine);
    // Paging clears the mark on the chosen slot but not the choice: picture 4 stays the background
    // though it is no longer on the page.
    EXPECT_EQ(state.backgroundPicture, toVector(scenePicture(4)));
}

} // namespace
