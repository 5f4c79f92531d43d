/*
 * Drives a PageStrip with button clicks over gallery files made for the test, and checks page
 * labels, slot names, thumbnails, button states and messages. makeStrip() writes the rows, opens
 * the file and counts its pages; showFirstPage() then fills the slots, and the clicks move on from
 * there. The pager and the strip are replaced on each makeStrip() call, while the bench's widgets
 * stay for the whole test.
 */
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/gallery/page_strip.h"
#include "booth_bench.h"
#include "gallery/gallery_connection.h"
#include "gallery/gallery_pager.h"
#include "gallery/gallery_row_writer.h"
#include "gallery/picture_cipher.h"
#include "gallery_strip_driver.h"
#include "imaging/bitmap_conversion.h"

namespace {

// The bytes of a 64 x 48 picture whose red part depends on the row: row 3 gives red 30. The modulo
// keeps the value within the 0 to 255 that QColor takes.
QByteArray rowPicture(int shade) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(shade * 10 % 256, 90, 120));
    const std::vector<std::uint8_t> bytes = imageBytesFromQImage(image).bytes();
    // QByteArray copies the range, so the result outlives the local vector.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// The bench's five thumbnail slots with their names, paging buttons and page labels, as a strip
// over a single-layer gallery file of the test's own.
class PageStripTest : public BoothBench {
protected:
    void SetUp() override {
        controls = addPageStrip();
        showBench();
    }

    // A fresh strip, its buttons off and its labels at 0 as in the form, over a new gallery file
    // of `rows` rows named "1", "2", ...
    void makeStrip(PageStrip::Rules rules, int rows) {
        // The old strip goes first, since it was built on the pager that the next line replaces.
        // On the first call strip is null and delete does nothing.
        delete strip;
        pager = std::make_unique<GalleryPager>();
        pager->setKeyMaterial(defaultGalleryKeyMaterial());
        // The row count leads the file name, so strips of 0, 3 and 7 rows within one test get
        // files of their own.
        const QString path =
            runFile(QString::number(rows) + galleryFileName(GalleryType::SingleLayer, 1));
        ASSERT_TRUE(createGalleryFile(path));
        {
            // Lives in a block of its own, so it is gone before the strip opens the same file.
            GalleryConnection connection;
            ASSERT_TRUE(connection.openGallery(path));
            for (int n = 1; n <= rows; ++n)
                ASSERT_TRUE(writeGalleryRow(connection, defaultGalleryKeyMaterial(),
                                            GalleryType::SingleLayer, 1, QString::number(n),
                                            rowPicture(n), {}));
        }
        // The bench's widgets outlive a strip, so what an earlier strip left on them is undone
        // here by hand.
        for (QPushButton* b :
             {controls.first, controls.previous, controls.next, controls.last, controls.jump})
            b->setEnabled(false);
        controls.currentPage->setText(QStringLiteral("0"));
        controls.totalPages->setText(QStringLiteral("0"));
        // The read function looks strip up when it is called, so it must not run before this
        // assignment is done.
        strip = new PageStrip(
            controls, rules, *pager, messages,
            [this] { return strip->reads().readPage(GalleryType::SingleLayer, 1); }, &window);
        ASSERT_TRUE(strip->reads().openGallery(path));
        // Sets the total but shows no page yet: 12 rows give 0/3.
        strip->refreshPageCount();
    }

    void click(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    void jump(const QString& page) {
        find<QLineEdit>("编辑框_跳转")->setText(page);
        click("按钮_跳转到");
    }
    // "page/total" as the labels show them.
    QString pageShown() {
        return find<QLabel>("透明标签_当前")->text() + '/' + find<QLabel>("透明标签_总页")->text();
    }
    QStringList names() {
        QStringList list;
        for (int n = 1; n <= 5; ++n)
            list << strip->nameInSlot(n);
        return list;
    }
    // As the tests read it, two digits for the backward buttons, two for the forward ones and one
    // for jumping, with 1 for enabled.
    std::string buttons() { return pagingButtonsOf(window); }

    PageStripControls controls;
    std::unique_ptr<GalleryPager> pager;
    // Null until makeStrip() has run, so a test calls that first.
    PageStrip* strip = nullptr;
};

TEST_F(PageStripTest, GalleryStripPagesForwardBackAndByNumber) {
    makeStrip(PageStrip::Rules::Gallery, 12);
    EXPECT_EQ(pageShown(), "0/3");
    strip->showFirstPage();
    EXPECT_EQ(pageShown(), "1/3");
    EXPECT_EQ(names(), (QStringList{"1", "2", "3", "4", "5"}));
    // The fifth digit, jumping, is left out here and checked further down, after
    // followPageCountKeepingButtons().
    EXPECT_EQ(buttons().substr(0, 4), "0011");

    click("按钮_下一页");
    EXPECT_EQ(pageShown(), "2/3");
    EXPECT_EQ(names(), (QStringList{"6", "7", "8", "9", "10"}));
    EXPECT_EQ(buttons().substr(0, 4), "1111");

    // The last page holds two rows: the other slots are emptied.
    click("按钮_下一页");
    EXPECT_EQ(pageShown(), "3/3");
    EXPECT_EQ(names(), (QStringList{"11", "12", "", "", ""}));
    EXPECT_FALSE(thumbnails[2]->hasPicture());
    EXPECT_EQ(buttons().substr(0, 4), "1100");

    click("按钮_上一页");
    EXPECT_EQ(pageShown(), "2/3");
    click("按钮_上一页");
    EXPECT_EQ(pageShown(), "1/3");
    EXPECT_EQ(buttons().substr(0, 4), "0011");

    click("按钮_到尾页");
    EXPECT_EQ(pageShown(), "3/3");
    click("按钮_回首页");
    EXPECT_EQ(pageShown(), "1/3");
    EXPECT_EQ(names(), (QStringList{"1", "2", "3", "4", "5"}));

    // Jumping is on once the page count is followed: three pages.
    strip->followPageCountKeepingButtons();
    EXPECT_EQ(buttons(), "00111");
    jump(QStringLiteral("2"));
    EXPECT_EQ(pageShown(), "2/3");
    EXPECT_EQ(names(), (QStringList{"6", "7", "8", "9", "10"}));
    EXPECT_EQ(buttons().substr(0, 4), "1111");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PageStripTest, AJumpOutsideThePagesIsRefusedWithAMessage) {
    makeStrip(PageStrip::Rules::Gallery, 12);
    strip->showFirstPage();
    strip->followPageCountKeepingButtons();
    // One past the last page, one before the first, nothing, and no number.
    for (const QString& page :
         {QStringLiteral("4"), QStringLiteral("0"), QStringLiteral(""), QStringLiteral("x")}) {
        // Cleared each round, so that every value has to raise the message itself.
        messages.shown.clear();
        jump(page);
        EXPECT_EQ(messageTexts(), QStringList{"没有输入数值或输入的数值超出范围"})
            << page.toStdString();
        EXPECT_EQ(pageShown(), "1/3");
    }
}

TEST_F(PageStripTest, APageClickRaisesNoSlotAndTheGuardWrapsEveryClick) {
    makeStrip(PageStrip::Rules::Gallery, 12);
    strip->showFirstPage();
    strip->raiseSlot(3);
    EXPECT_EQ(thumbnails[2]->borderStyle(), PictureBox::Raised3D);
    int guarded = 0;
    // The guard is handed the click's work and decides whether it runs. It captures guarded by
    // reference, so no click may reach the strip after the test body ends.
    strip->setGuard([&](const std::function<void()>& work) {
        ++guarded;
        work();
    });
    click("按钮_下一页");
    EXPECT_EQ(guarded, 1);
    for (PictureBox* slot : thumbnails)
        EXPECT_EQ(slot->borderStyle(), PictureBox::SingleLine);
    // A guard that refuses keeps the page.
    strip->setGuard([&](const std::function<void()>&) { ++guarded; });
    click("按钮_下一页");
    // 2 and not 3: the second guard takes the place of the first instead of joining it.
    EXPECT_EQ(guarded, 2);
    EXPECT_EQ(pageShown(), "2/3");
}

TEST_F(PageStripTest, UserStripButtonsFollowThePageCount) {
    // Seven rows fill pages of 5 and 2, so the forward buttons are on at page 1 and jumping
    // follows with followPageCount(). With 0 or 3 rows there is no other page, and all five stay
    // off.
    const struct {
        int rows;
        const char* firstPage; // what the first page shows
        std::string afterFirst;
        std::string following; // after followPageCount on the first page
    } cases[] = {
        {0, "0/0", "00000", "00000"}, {3, "1/1", "00000", "00000"}, {7, "1/2", "00110", "00111"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        makeStrip(PageStrip::Rules::UserGallery, c.rows);
        strip->showFirstPage();
        EXPECT_EQ(pageShown(), c.firstPage);
        EXPECT_EQ(buttons(), c.afterFirst);
        strip->followPageCount();
        EXPECT_EQ(buttons(), c.following);
    }
}

} // namespace
