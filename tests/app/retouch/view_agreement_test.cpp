/*
 * Compares the background on show in the booth window with the one in the picture it saves, after
 * changes of thumbnail, view mode and page. A test writes a gallery file, opens its category, then
 * picks slots or view buttons. expectAgreement() reads a point near the corner of the working
 * view, saves a picture, reads its corner and holds both to `expected`. A test sets that member
 * when the background should change and leaves it alone when a step must keep the background.
 */
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include "app/composition/preview_window.h"
#include "core/atomic_file.h"

#include "gallery/gallery_window_fixture.h"
#include "test_pictures.h"
#include "widgets/canvas_widget.h"
#include "widgets/colour_picker.h"

namespace {

// A booth with 1024 x 768 gallery pictures (each fills the working view and the finished picture)
// that compares the corner of the working view with the corner of the picture 保存 writes.
class ViewAgreementTest : public GalleryWindowTest {
protected:
    // A person photo to save: it stands at 180,180, away from the corner compared.
    void SetUp() override {
        GalleryWindowTest::SetUp();
        const Colour key = colourFromRgb(20, 176, 42);
        fileDialogs.chosen = runFile(QStringLiteral("person.bmp"));
        ASSERT_TRUE(writeFileAtomically(
            fileDialogs.chosen, bitmapBytes(personOnBackdrop(toQColor(key), QColor(230, 20, 20)))));
        click("按钮_加载");
        ASSERT_TRUE(messages.shown.empty());
        // Chosen as the operator does, so the scratch layers take it too.
        ColourPicker* picker = control<ColourPicker>(*window, "颜色选择器1");
        // The key is copied into the chooser, which may run again after SetUp() has returned.
        picker->setChooser([key](const QColor&, QWidget*) { return toQColor(key); });
        picker->click();
    }
    // Row n gets a picture made from 40 * n, the value sceneColour(n) starts from, so the slot
    // number tells the colour to expect: slot 2 gives 80, 90, 120.
    void writeBigGallery(GalleryType type, int category, int rows) {
        const QString path = runFile(galleryFileName(type, category));
        ASSERT_TRUE(createGalleryFile(path));
        GalleryConnection connection;
        ASSERT_TRUE(connection.openGallery(path));
        for (int n = 1; n <= rows; ++n)
            ASSERT_TRUE(writeGalleryRow(connection, defaultGalleryKeyMaterial(), type, category,
                                        QString::number(n), scenePicture(40 * n, 1024, 768)));
    }
    void release(int n) { QTest::mouseRelease(slot(n), Qt::LeftButton, {}, QPoint(100, 75)); }
    // Opens the preview and closes it with a click on the picture, which keeps it; whether it
    // opened.
    bool keepPreview() {
        bool opened = false;
        // Queued before the click because the preview is modal: the click returns only once the
        // preview closes, so this has to run from the preview's own event loop.
        QTimer::singleShot(0, [&opened] {
            auto* open = qobject_cast<PreviewWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(open, nullptr);
            opened = true;
            QTest::mouseClick(control<PictureBox>(*open, "图片框_预览"), Qt::LeftButton, {},
                              QPoint(10, 10));
        });
        click("按钮_预览");
        return opened;
    }
    void choose(const char* radio) { control<QRadioButton>(*window, radio)->click(); }

    Colour working() {
        return control<CanvasWidget>(*window, "画板4_预览")->canvas().pointColour(5, 5);
    }
    Colour finished() {
        // A new name for each save, 1.bmp, then 2.bmp, keeps an earlier picture from being read by
        // mistake. BMP keeps the colours exactly, so they can be compared for equality.
        const QString path = folder.filePath(QStringLiteral("%1.bmp").arg(++saves));
        fileDialogs.chosenSave = path;
        click("按钮_保存");
        const QColor corner = QImage(path).pixelColor(10, 10);
        return colourFromRgb(corner.red(), corner.green(), corner.blue());
    }
    void expectAgreement(const char* step) {
        // Read before finished() saves, so that saving cannot change the value compared. The check
        // against `expected` catches both sides agreeing on a wrong colour.
        const Colour shown = working();
        EXPECT_EQ(shown, finished()) << step;
        EXPECT_EQ(shown, expected) << step;
    }

    static Colour sceneColour(int n) { return colourFromRgb(40 * n, 90, 200 - 40 * n); }
    static constexpr Colour kPlain = colourFromRgb(255, 0, 255); // the single-colour picker

    QTemporaryDir folder;
    int saves = 0;
    Colour expected = 0;
};

TEST_F(ViewAgreementTest, EveryViewChangeShowsTheBackgroundTheFinishedPictureGets) {
    writeBigGallery(GalleryType::SingleLayer, 2, 2);
    chooseCategory(2);
    release(1);
    expected = sceneColour(1);
    expectAgreement("scene 1");
    click("按钮_手动修补");
    choose("单选框_单色模式");
    expected = kPlain;
    expectAgreement("single colour");
    release(2);
    expected = sceneColour(2);
    expectAgreement("another thumbnail in the single-colour view");
    choose("单选框_正常模式");
    // `expected` is still scene 2: a background chosen in the single-colour view must outlast that
    // view.
    expectAgreement("normal view after another thumbnail");

    choose("单选框_单色模式");
    release(3); // an empty slot
    expected = kPlain;
    expectAgreement("an empty slot in the single-colour view");
    choose("单选框_正常模式");
    expectAgreement("normal view after an empty slot");
    choose("单选框_蒙版模式");
    expectAgreement("mask view");

    // Chooses scene 1 and then covers it with the single colour, so that leaving the mode has a
    // view to bring back.
    release(1);
    choose("单选框_单色模式");
    messages.answer = true;
    click("按钮_手动修补"); // leaving brings the normal view back
    expected = sceneColour(1);
    expectAgreement("after leaving retouch mode");
    release(3);
    expected = kPlain;
    expectAgreement("an empty slot outside retouch mode");
}

TEST_F(ViewAgreementTest, AnEmptyUserSlotShowsThePlainColourAsTheFinishedPictureDoes) {
    writeBigGallery(GalleryType::User, 1, 1);
    chooseType("单选框_用户图库");
    chooseCategory(1);
    release(1);
    expected = sceneColour(1);
    expectAgreement("a user picture");
    release(2);
    expected = kPlain;
    expectAgreement("an empty user slot");
}

TEST_F(ViewAgreementTest, APageChangeAfterAKeptPreviewKeepsTheBackgroundOnShow) {
    writeBigGallery(GalleryType::User, 1, 7);
    chooseType("单选框_用户图库");
    chooseCategory(1);
    release(1);
    ASSERT_TRUE(keepPreview());
    click("按钮_下一页"); // the chosen frame is cleared; the background stays
    // The cleared frame shows that the page change took effect before the background is checked.
    EXPECT_EQ(slot(1)->borderStyle(), PictureBox::SingleLine);
    expected = sceneColour(1);
    expectAgreement("after a page change");
}

} // namespace
