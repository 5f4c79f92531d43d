/*
 * Exercises the gallery strip from type and category choice through paging to the restored choice
 * after a restart. Tests write gallery files into the run directory, act on the controls by name
 * and read back slot names, picture marks, page labels and button states. Paging goes by row ids
 * through the pager, so `pageStart` is the id after which the page begins, not a page number. Most
 * cases run on the bench; the restart case needs the whole window and its settings file.
 */
#include "gallery_bench.h"
#include "gallery_window_fixture.h"
#include "window_thread_watch.h"

namespace {

// The strip and the slots on the bench, started on a run directory the test fills with gallery
// files.
class BrowserTest : public GalleryBench {
protected:
    // The strip starts before the test writes its files, so nothing can be open until a category
    // is chosen.
    void SetUp() override { startStrip(); }
};

// The window remembering the strip across starts.
using BrowserWindowTest = GalleryWindowTest;

TEST_F(BrowserTest, StartsOnTheSingleLayerHeadingWithNothingOpen) {
    QComboBox* list = find<QComboBox>("组合框_图库选择");
    // The heading and seven categories; the item data of a category equals its index.
    EXPECT_EQ(list->count(), 8);
    EXPECT_EQ(list->currentText(), QStringLiteral("分类选择"));
    EXPECT_EQ(list->itemData(7).toInt(), 7);
    EXPECT_EQ(buttons(), "00000");
    EXPECT_EQ(label("透明标签_总页"), QStringLiteral("0"));
    EXPECT_EQ(label("透明标签_当前"), QStringLiteral("0"));
    EXPECT_EQ(find<QPushButton>("按钮_下层")->text(), QStringLiteral("上层"));
    EXPECT_FALSE(pager.connection().isOpen());
}

TEST_F(BrowserTest, MissingGalleryFilesOpenNothingAndShowNothing) {
    for (const char* radio : {"单选框_单层图库", "单选框_双层图库", "单选框_用户图库"}) {
        chooseType(radio);
        const int count = find<QComboBox>("组合框_图库选择")->count();
        // Index 0 is the heading, so the loop begins at the first real category.
        for (int index = 1; index < count; ++index) {
            chooseCategory(index);
            click("按钮_下一页");
            click("按钮_到尾页");
        }
    }
    EXPECT_FALSE(pager.connection().isOpen());
    EXPECT_EQ(shown(), "00000");
    EXPECT_EQ(label("透明标签_总页"), QStringLiteral("0"));
    EXPECT_TRUE(messages.shown.empty());
    // Trying to open a missing gallery must not leave a new file behind.
    EXPECT_FALSE(QFileInfo::exists(runFile(QStringLiteral("dzrfj.dll"))));
}

TEST_F(BrowserTest, PagesAreRowsDividedByFiveRoundedUp) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {5, "1"}, {6, "2"}, {10, "2"}, {11, "3"}};
    int category = 1;
    // Each case takes the next category and so its own file. Eleven rows fill two pages and leave
    // one row over, hence 3.
    for (auto [rows, pages] : cases) {
        writeGallery(GalleryType::SingleLayer, category, rows);
        chooseCategory(category++);
        EXPECT_EQ(label("透明标签_总页"), QString::fromLatin1(pages)) << rows << " rows";
    }
}

TEST_F(BrowserTest, ANewCategoryNeverShowsRowsOfTheFileBefore) {
    writeGallery(GalleryType::SingleLayer, 2, 11);
    writeGallery(GalleryType::SingleLayer, 3, 2);
    chooseCategory(2);
    // Paging on first moves the remembered id past 2. If it survived the change of file, both rows
    // of the second gallery would be skipped.
    click("按钮_下一页");
    ASSERT_EQ(names(), (QStringList{"6", "7", "8", "9", "10"}));

    chooseCategory(3);
    EXPECT_EQ(names(), (QStringList{"1", "2", "", "", ""}));
    EXPECT_EQ(shown(), "11000");
    EXPECT_EQ(label("透明标签_当前"), QStringLiteral("1"));
    EXPECT_EQ(label("透明标签_总页"), QStringLiteral("1"));
}

TEST_F(BrowserTest, ElevenPicturesWalkForwardAndBack) {
    writeGallery(GalleryType::SingleLayer, 2, 11);
    chooseCategory(2);
    EXPECT_EQ(names(), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(shown(), "11111");
    EXPECT_EQ(slot(2)->picture(), toVector(scenePicture(2))) << "the slot keeps the bytes";
    // On page one the buttons for the first and previous page are off, the other three on.
    EXPECT_EQ(buttons(), "00111");

    click("按钮_下一页");
    EXPECT_EQ(names(), (QStringList{"6", "7", "8", "9", "10"}));
    EXPECT_EQ(label("透明标签_当前"), QStringLiteral("2"));
    EXPECT_EQ(buttons(), "11111");

    // Page two of three is followed by the last page, which holds the one row left over from 11.
    click("按钮_下一页"); // the last-page action
    EXPECT_EQ(names(), (QStringList{"11", "", "", "", ""}));
    EXPECT_EQ(shown(), "10000");
    EXPECT_EQ(label("透明标签_当前"), QStringLiteral("3"));
    EXPECT_EQ(buttons(), "11001");

    click("按钮_上一页");
    EXPECT_EQ(names(), (QStringList{"6", "7", "8", "9", "10"}));
    EXPECT_EQ(shown(), "11111");
    EXPECT_EQ(buttons(), "11111");
    // Going back from page two must give full page one again and switch off the two backward
    // buttons.
    click("按钮_上一页");
    EXPECT_EQ(names(), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(buttons(), "00111");
}

TEST_F(BrowserTest, PagesStartAfterTheLastIdSeenWhateverTheGaps) {
    writeGallery(GalleryType::SingleLayer, 2, 14);
    {
        GalleryConnection editor;
        ASSERT_TRUE(editor.openGallery(runFile(QStringLiteral("dmsgj.dll"))));
        // Ten of the 14 rows remain, which makes two full pages. With the gaps, a start worked out
        // as page times five would be wrong.
        ASSERT_TRUE(editor.runStatement(QStringLiteral("delete from tpsj where ID in (1,4,7,8)")));
    }
    chooseCategory(2);
    EXPECT_EQ(names(), (QStringList{"2", "3", "5", "6", "9"}));
    click("按钮_下一页");
    EXPECT_EQ(names(), (QStringList{"10", "11", "12", "13", "14"}));
    // Page one ended at id 9, so page two takes the five rows with the next higher ids.
    EXPECT_EQ(pager.pageStart(), QStringLiteral("9"));
    click("按钮_回首页");
    EXPECT_EQ(names().first(), QStringLiteral("2"));
    // Ten rows divide evenly by five, so the last page must hold five rows and not the remainder
    // of zero.
    click("按钮_到尾页");
    EXPECT_EQ(names(), (QStringList{"10", "11", "12", "13", "14"}));
}

TEST_F(BrowserTest, JumpRefusesOutOfRangeAndLandsOnTheTypedPage) {
    writeGallery(GalleryType::SingleLayer, 2, 11);
    chooseCategory(2);
    // Below the range, empty, and one above the three pages that 11 rows make.
    for (const QString& text : {QStringLiteral("0"), QString(), QStringLiteral("4")}) {
        messages.shown.clear();
        typeJump(text);
        click("按钮_跳转到");
        ASSERT_EQ(messages.shown.size(), 1u) << text.toStdString();
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("提示"));
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("没有输入数值或输入的数值超出范围"));
        EXPECT_EQ(names().first(), QStringLiteral("1"));
        // A refused jump leaves the page start, the slots and the buttons as they were.
        EXPECT_EQ(pager.pageStart(), QStringLiteral("0"));
        EXPECT_EQ(buttons(), "00111");
    }
    messages.shown.clear();
    typeJump(QStringLiteral("2"));
    click("按钮_跳转到");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(names().first(), QStringLiteral("6"));
    EXPECT_EQ(buttons(), "11111");
    typeJump(QStringLiteral("3"));
    click("按钮_跳转到");
    EXPECT_EQ(names(), (QStringList{"11", "", "", "", ""}));
    // Landing on the last page by a jump must switch off the next and last buttons, just as paging
    // there does.
    EXPECT_EQ(buttons(), "11001");
}

TEST_F(BrowserTest, TheHeadingOpensNothingAndKeepsTheOpenFile) {
    writeGallery(GalleryType::SingleLayer, 2, 7);
    chooseCategory(2);
    click("按钮_下一页");
    chooseCategory(0);
    // Choosing the heading puts the buttons and the page start back to page one, although the
    // slots still show page two.
    EXPECT_EQ(buttons(), "00111");
    EXPECT_TRUE(pager.connection().path().endsWith(QStringLiteral("dmsgj.dll")));
    EXPECT_EQ(names().first(), QStringLiteral("6")) << "the strip stays as it was";
    EXPECT_EQ(pager.pageStart(), QStringLiteral("0"));
}

// The type changes but no category is chosen, so the single-layer file stays open. Paging then
// goes on through its rows: the names 6 to 10 appear, yet no slot gets a picture.
TEST_F(BrowserTest, AfterATypeChangePagingReadsNamesButNoPictures) {
    writeGallery(GalleryType::SingleLayer, 2, 11);
    chooseCategory(2);
    chooseType("单选框_双层图库");
    // The heading and four categories.
    EXPECT_EQ(find<QComboBox>("组合框_图库选择")->count(), 5);
    QPushButton* layer = find<QPushButton>("按钮_下层");
    EXPECT_EQ(layer->text(), QStringLiteral("下层"));
    EXPECT_TRUE(layer->isEnabled());
    EXPECT_EQ(names().first(), QStringLiteral("1")) << "a type change alone shows nothing new";

    click("按钮_下一页");
    EXPECT_EQ(names(), (QStringList{"6", "7", "8", "9", "10"}));
    EXPECT_EQ(shown(), "00000");

    chooseType("单选框_用户图库");
    EXPECT_EQ(layer->text(), QStringLiteral("上层"));
    EXPECT_FALSE(layer->isEnabled());
}

TEST_F(BrowserTest, ADoubleLayerRowFillsTheSlotAndItsForeground) {
    writeGallery(GalleryType::DoubleLayer, 3, 2);
    chooseType("单选框_双层图库");
    chooseCategory(3);
    EXPECT_EQ(shown(), "11000");
    EXPECT_EQ(slot(1)->picture(), toVector(scenePicture(1)));
    EXPECT_EQ(pager.row(1).overlay, toVector(foregroundPicture()));
    // The gallery has two rows, so slot 3 has no row behind it and its foreground must be empty.
    EXPECT_TRUE(pager.row(3).overlay.empty());
}

TEST_F(BrowserTest, AnEmptyUserGalleryShowsNothingAndDisablesPaging) {
    // A filled gallery is shown first, so that pictures, names or totals left over from it would
    // be noticed.
    writeGallery(GalleryType::SingleLayer, 2, 7);
    chooseCategory(2);
    writeGallery(GalleryType::User, 1, 0);
    chooseType("单选框_用户图库");
    chooseCategory(1);
    EXPECT_EQ(shown(), "00000");
    EXPECT_EQ(names(), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(label("透明标签_总页"), QStringLiteral("0"));
    EXPECT_EQ(label("透明标签_当前"), QStringLiteral("0"));
    EXPECT_EQ(buttons(), "00000");
}

TEST_F(BrowserTest, AUserGalleryOfSeveralPagesOpensOnPageOne) {
    writeGallery(GalleryType::User, 1, 12);
    chooseType("单选框_用户图库");
    chooseCategory(1);
    EXPECT_EQ(shown(), "11111");
    // Twelve rows make two full pages and one of two rows.
    EXPECT_EQ(label("透明标签_总页"), QStringLiteral("3"));
    EXPECT_EQ(buttons(), "00111");
}

// Another program holds the user gallery with an exclusive lock: paging and choosing a picture
// wait off the window thread under the progress dialog, then say why nothing changed, and the
// background stays as it was; once the lock is let go, paging goes on.
TEST_F(BrowserTest, AUserGalleryLockedByAnotherProgramNeverStallsTheStrip) {
    writeGallery(GalleryType::User, 1, 12);
    chooseType("单选框_用户图库");
    chooseCategory(1);
    // The first choice reads the whole pictures and stores thumbnails; the second finds them.
    chooseCategory(1); // the page now comes from the thumbnails stored by the first reading
    ASSERT_EQ(label("透明标签_总页"), QStringLiteral("3"));
    // The row holds no whole picture now, so choosing slot 2 has to read from the file, which is
    // what the lock must hold up.
    ASSERT_TRUE(pager.row(2).picture.empty());
    const std::vector<std::uint8_t> background = state.backgroundPicture;
    GalleryConnection other;
    ASSERT_TRUE(other.openGallery(runFile(galleryFileName(GalleryType::User, 1))));
    // The exclusive transaction keeps the lock until the `commit` below.
    ASSERT_TRUE(other.runStatement(QStringLiteral("begin exclusive")));
    messages.shown.clear();
    {
        // The watch covers just the two actions made under the lock and is gone before the lock is
        // let go.
        WindowThreadWatch watch;
        click("按钮_下一页");
        QTest::mouseClick(slot(2), Qt::LeftButton);
        EXPECT_LT(watch.longestStall(), 1000);
        EXPECT_TRUE(watch.progressShown());
    }
    ASSERT_EQ(messages.shown.size(), 1u) << "one message for the click, none for the thumbnail";
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("图库文件正被其他程序使用"));
    // The failed choice must leave the earlier background in place and not clear it.
    EXPECT_EQ(state.backgroundPicture, background);

    ASSERT_TRUE(other.runStatement(QStringLiteral("commit")));
    click("按钮_下一页");
    EXPECT_EQ(names(), (QStringList{"6", "7", "8", "9", "10"}));
    // Still the one message from before: paging after the lock is let go reports nothing.
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(BrowserWindowTest, TheStripStartsOnTheCategoryUsedLast) {
    writeGallery(GalleryType::SingleLayer, 2, 3);
    writeGallery(GalleryType::DoubleLayer, 1, 2);
    chooseType("单选框_双层图库");
    chooseCategory(1);
    // The choice must already be in the settings file here, before the window is started again.
    EXPECT_TRUE(settingsBytes().contains("tklx=2"));
    EXPECT_TRUE(settingsBytes().contains("tkfl=1"));

    // The new window reads the same run directory, so what it shows comes from the saved settings.
    window = start();
    window->show();
    EXPECT_TRUE(control<QRadioButton>(*window, "单选框_双层图库")->isChecked());
    EXPECT_EQ(control<QComboBox>(*window, "组合框_图库选择")->currentIndex(), 1);
    EXPECT_EQ(names(), (QStringList{"1", "2", "", "", ""}));
    EXPECT_EQ(shown(), "11000");
    EXPECT_TRUE(control<QPushButton>(*window, "按钮_下层")->isEnabled());

    // A second round with another type and category shows that the later choice replaces the
    // earlier one.
    chooseType("单选框_单层图库");
    chooseCategory(2);
    window = start();
    window->show();
    EXPECT_TRUE(control<QRadioButton>(*window, "单选框_单层图库")->isChecked());
    EXPECT_EQ(control<QComboBox>(*window, "组合框_图库选择")->currentIndex(), 2);
    EXPECT_EQ(names(), (QStringList{"1", "2", "3", "", ""}));

    // A category that is no longer there: the heading, as on a first start.
    writeSettings("[pzsz]\ntklx=1\ntkfl=99\n");
    // The single-layer list ends at category 7, so 99 matches no entry and the strip falls back to
    // index 0 with empty slots.
    window = start();
    EXPECT_EQ(control<QComboBox>(*window, "组合框_图库选择")->currentIndex(), 0);
    EXPECT_EQ(shown(), "00000");
}

} // namespace
