/*
 * Drives the background selector on a bench of five slots. The fixture writes a small gallery
 * file, reads its first page through the pager and fills the slots; a mouse release on a slot then
 * makes the selector update the shared state, the background canvas, the overlay and the small
 * foreground preview. The tests compare those four with the pictures that were written, so the
 * same encoding helpers serve both for storing and for checking.
 */
#include <QBuffer>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "app/gallery/background_selector.h"
#include "booth_bench.h"
#include "gallery/gallery_connection.h"
#include "gallery/gallery_pager.h"
#include "gallery/gallery_row_writer.h"
#include "gallery/picture_cipher.h"
#include "imaging/bitmap_conversion.h"

namespace {

const Colour kMagenta = colourFromRgb(255, 0, 255);

QByteArray bytesOf(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A 64 x 48 bitmap of one colour, its shade set by `n`.
QImage scene(int n) {
    QImage image(64, 48, QImage::Format_RGB32);
    // The red part must stay within 255, so `n` can be at most 6.
    image.fill(QColor(n * 40, 90, 120));
    return image;
}

std::vector<std::uint8_t> toVector(const QByteArray& bytes) {
    return {bytes.cbegin(), bytes.cend()};
}

// The five slots of the bench over a double-layer gallery of three rows, whose foreground is a
// 1024 x 768 PNG, clear but for a red frame 200 pixels wide on the left; its first page read as
// the strip shows it, with the double-layer type and the category chosen.
class BackgroundSelectorTest : public BoothBench {
protected:
    void SetUp() override {
        QImage frame(1024, 768, QImage::Format_ARGB32);
        frame.fill(Qt::transparent);
        // The temporary painter ends with this statement, so the frame is no longer being painted
        // on when it is saved below.
        QPainter(&frame).fillRect(0, 0, 200, 768, QColor(220, 10, 10));
        const QString path = runFile(galleryFileName(GalleryType::DoubleLayer, 1));
        ASSERT_TRUE(createGalleryFile(path));
        {
            // The writing connection lives in its own block, so it is gone before the pager opens
            // the same file.
            GalleryConnection connection;
            ASSERT_TRUE(connection.openGallery(path));
            for (int n = 1; n <= 3; ++n)
                ASSERT_TRUE(writeGalleryRow(connection, defaultGalleryKeyMaterial(),
                                            GalleryType::DoubleLayer, 1, QString::number(n),
                                            bytesOf(scene(n), "BMP"), bytesOf(frame, "PNG")));
        }
        // The rows were written with this key material, so the pager needs the same to get the
        // pictures back.
        pager.setKeyMaterial(defaultGalleryKeyMaterial());
        ASSERT_TRUE(pager.connection().openGallery(path));
        ASSERT_TRUE(pager.refreshPageCount());
        ASSERT_EQ(pager.readPage(GalleryType::DoubleLayer, 1), 3);
        for (int slot = 1; slot <= 3; ++slot)
            thumbnails[slot - 1]->setPicture(pager.row(slot).shownPicture());
        doubleLayer->setChecked(true);
        categories->addItem(QStringLiteral("请选择"));
        // The item data is the category number; the first test expects to find this 1 in
        // `state.backgroundRow`.
        categories->addItem(QStringLiteral("边框"), 1);
        categories->setCurrentIndex(1);
        selector = new BackgroundSelector(
            BackgroundControls{thumbnails, background, preview, overlay, foregroundPreview}, *modes,
            pager, state, *composition, &window);
        showBench();
    }

    void release(int slot) {
        // No press is sent first: the release alone must make the choice. Slots count from 1, the
        // array from 0.
        QTest::mouseRelease(thumbnails[slot - 1], Qt::LeftButton, {}, QPoint(100, 75));
    }

    GalleryPager pager;
    BackgroundSelector* selector = nullptr;
};

TEST_F(BackgroundSelectorTest, AReleasedSlotBecomesTheBackgroundWithItsForeground) {
    QSignalSpy applied(selector, &BackgroundSelector::backgroundApplied);
    // With this text on the layer button the foreground shows over the subject; with 上层 it stays
    // hidden, as the next test checks.
    layerButton->setText(QStringLiteral("下层"));
    release(2);
    EXPECT_EQ(applied.count(), 1);
    EXPECT_EQ(state.backgroundPicture, toVector(bytesOf(scene(2), "BMP")));
    EXPECT_EQ(background->canvas().backgroundPicture(), state.backgroundPicture);
    ASSERT_TRUE(state.backgroundRow.has_value());
    EXPECT_EQ(state.backgroundRow->type, GalleryType::DoubleLayer);
    EXPECT_EQ(state.backgroundRow->category, 1);
    EXPECT_EQ(state.backgroundRow->id, pager.row(2).id);
    // The foreground is held decoded and shown over the subject, an eighth of it in 动画框_png.
    ASSERT_EQ(state.overlayPicture.size(), QSize(1024, 768));
    EXPECT_EQ(state.overlayPicture.pixelColor(10, 10), QColor(220, 10, 10));
    EXPECT_EQ(state.overlayPicture.pixelColor(500, 10).alpha(), 0);
    EXPECT_TRUE(overlay->isVisible());
    // At an eighth, 1024 x 768 becomes 128 x 96 and the 200 pixel frame becomes 25 wide, so x = 10
    // falls on red and x = 60 on the clear part.
    const ImageBytes shown = foregroundPreview->box().render(0, 0, 128, 96);
    EXPECT_EQ(shown.pixel(10, 50), colourFromRgb(220, 10, 10));
    EXPECT_EQ(shown.pixel(60, 50), foregroundPreview->box().backdropColour());
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(thumbnails[slot - 1]->borderStyle(),
                  slot == 2 ? PictureBox::Raised3D : PictureBox::SingleLine)
            << slot;

    // Ten more choices leave one preview object.
    for (int i = 0; i < 10; ++i)
        release(i % 3 + 1);
    EXPECT_EQ(foregroundPreview->box().objectCount(), 1);
    // The first choice and the ten that follow make 11: the object number goes up with each
    // choice, while the object before it is removed.
    EXPECT_EQ(selector->previewObject(), 11);
}

TEST_F(BackgroundSelectorTest, ChoosingInTheMaskViewGoesBackToTheNormalView) {
    maskView->setChecked(true);
    // Hidden by hand so that its being visible afterwards can only come from the choice.
    preview->hide();
    release(1);
    EXPECT_TRUE(normalView->isChecked());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(overlay->isVisible()) << "the layer button reads 上层";
}

TEST_F(BackgroundSelectorTest, AnEmptySlotShowsThePlainColourAndAUserPictureFillsTheLayer) {
    release(1);
    release(5); // nothing stored there
    EXPECT_TRUE(state.backgroundPicture.empty());
    EXPECT_FALSE(state.backgroundRow.has_value());
    EXPECT_TRUE(state.overlayPicture.isNull());
    // The point is the middle of the 512 x 384 layer.
    EXPECT_EQ(background->canvas().pointColour(256, 192), kMagenta);

    GalleryRow user;
    user.picture = toVector(bytesOf(scene(3), "BMP"));
    selector->applyBackground(user, true);
    EXPECT_TRUE(state.backgroundIsUserPicture);
    // The 64 x 48 picture is squeezed over the whole 512 x 384 layer.
    EXPECT_EQ(background->canvas().pointColour(2, 2), colourFromQColor(scene(3).pixelColor(0, 0)));
    // An unscaled 64 x 48 picture at the top left would not reach this corner, so the two points
    // together prove the stretching.
    EXPECT_EQ(background->canvas().pointColour(509, 381),
              colourFromQColor(scene(3).pixelColor(0, 0)));
}

} // namespace
