/*
 * Drives the skin list and the undo-depth field of the settings window and compares what each
 * action does in three places: the application's style sheet, the window's labels and messages,
 * and the settings file. Choosing a skin changes the style sheet and the note but not the file, 保存
 * writes the number, and closing puts back the number the file holds. The window shows the stored
 * values when it is built, so a test of what a new window shows writes the settings first and
 * calls openSettings() afterwards.
 */
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QTimer>

#include "core/booth_settings.h"
#include "settings_window_fixture.h"
#include "skin/skin.h"

namespace {

using SkinSettingsTest = SettingsWindowTest;

// Reads through a new BoothSettings on each call, so the answer comes from the file and not from
// what the window remembers.
QString storedSkin(const QString& path) {
    return BoothSettings(path).skinText();
}

TEST_F(SkinSettingsTest, TheWindowHasItsPlaceTitleAndControls) {
    EXPECT_EQ(settings->windowTitle(), QStringLiteral("设置"));
    EXPECT_EQ(settings->size(), QSize(660, 611));
    EXPECT_EQ(settings->pos(), QPoint(50, 50));
    // The fixture switches its own window to non-modal, so the default is checked on a second one,
    // built here for one statement and without a gallery browser.
    EXPECT_TRUE(SettingsWindow(environmentGiven, nullptr, window.get()).isModal());
    EXPECT_EQ(in<QGroupBox>("分组框1")->title(), QStringLiteral("用户图库设置"));
    EXPECT_EQ(in<QGroupBox>("分组框1")->geometry(), QRect(6, 12, 650, 240));
    EXPECT_EQ(in<QGroupBox>("分组框2")->geometry(), QRect(6, 254, 650, 226));
    EXPECT_EQ(in<QGroupBox>("分组框6")->geometry(), QRect(8, 128, 634, 80));
    EXPECT_EQ(in<QPushButton>("按钮_关闭")->geometry(), QRect(280, 168, 80, 32));
    EXPECT_EQ(in<PictureBox>("图片框5")->geometry(), QRect(515, 15, 128, 96));
    EXPECT_EQ(in<QPushButton>("按钮_压缩数据库")->text(), QStringLiteral("压缩数据库"));
    EXPECT_TRUE(in<QLineEdit>("编辑框_图片路径")->isHidden());
    QComboBox* skins = in<QComboBox>("组合框_图库选择");
    const QStringList items{"皮肤选择",  "默认皮肤",  "个性皮肤1",
                            "个性皮肤2", "个性皮肤3", "个性皮肤4"};
    ASSERT_EQ(skins->count(), items.size());
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ(skins->itemText(i), items[i]);
    EXPECT_EQ(text("透明标签_皮肤提示"), QStringLiteral("你当前使用的皮肤是："));
}

TEST_F(SkinSettingsTest, EachListedSkinShowsAtOnceAndIsSavedByItsNumber) {
    const std::pair<int, const char*> cases[] = {
        {12, "默认皮肤"}, {5, "个性皮肤1"}, {6, "个性皮肤2"}, {10, "个性皮肤3"}, {28, "个性皮肤4"}};
    QComboBox* skins = in<QComboBox>("组合框_图库选择");
    for (int index = 1; index <= 5; ++index) {
        // Row 0 of the list is a heading, so row n belongs to cases[n - 1]: row 4 is 个性皮肤3, saved
        // as 10.
        const auto [number, name] = cases[index - 1];
        SCOPED_TRACE(name);
        skins->setCurrentIndex(index);
        // setCurrentIndex() does not send activated(), which Qt keeps for a choice by the user, so
        // the test sends it itself.
        emit skins->activated(index);
        EXPECT_EQ(qApp->styleSheet(), skinStyleSheet(number));
        EXPECT_EQ(text("透明标签_皮肤提示"), QStringLiteral("你当前使用的皮肤是：") + name);
        // Holds because the previous round left another number: when 5 is chosen, the file still
        // says 12.
        EXPECT_NE(storedSkin(settingsPath()), QString::number(number)) << "choosing writes nothing";

        press("按钮_保存");
        EXPECT_EQ(storedSkin(settingsPath()), QString::number(number));
        EXPECT_EQ(lastMessage(), QStringLiteral("保存成功"));
        EXPECT_EQ(messages.shown.back().title, QStringLiteral("提示"));
    }
}

TEST_F(SkinSettingsTest, TheHeadingWritesNothingAndStillSaysSaved) {
    writeSettings("[pzsz]\npfsz=6\n");
    QComboBox* skins = in<QComboBox>("组合框_图库选择");
    skins->setCurrentIndex(0);
    emit skins->activated(0);
    press("按钮_保存");
    EXPECT_EQ(settingsBytes(), QByteArray("[pzsz]\npfsz=6\n"));
    EXPECT_EQ(messageTexts(), QStringList{"保存成功"});
}

TEST_F(SkinSettingsTest, ANewWindowShowsTheStoredSkinAndUndoDepth) {
    const std::pair<const char*, const char*> cases[] = {
        {"10", "你当前使用的皮肤是：个性皮肤3"},
        {"7", "你当前使用的皮肤是："},
        {"", "你当前使用的皮肤是："},
    };
    for (const auto& [stored, note] : cases) {
        // Skin 7 is not in the list, so the note ends after its colon, as it does for an empty
        // number.
        writeSettings(QByteArray("[pzsz]\ncxcs=abc\npfsz=") + stored + "\n");
        openSettings();
        EXPECT_EQ(text("透明标签_皮肤提示"), QString::fromUtf8(note)) << stored;
        EXPECT_EQ(in<QLineEdit>("编辑框_撤销次数")->text(), QStringLiteral("abc"));
        EXPECT_EQ(in<QComboBox>("组合框_图库选择")->currentIndex(), 0);
    }
}

TEST_F(SkinSettingsTest, TheUndoDepthIsWrittenAsTypedWhenItIsInRange) {
    const std::pair<const char*, bool> cases[] = {
        {"20", true},  {"21", false}, {"", false},  {"0", true},
        {"-3", false}, {"abc", true}, {"３", true}, {" 7x", true},
    };
    for (const auto& [typed, saved] : cases) {
        SCOPED_TRACE(typed);
        // Back to 5 before each entry, so a refused one shows by the 5 that stays.
        writeSettings("[pzsz]\ncxcs=5\n");
        messages.shown.clear();
        in<QLineEdit>("编辑框_撤销次数")->setText(QString::fromUtf8(typed));
        press("按钮_确定");
        // Only the outer blanks go: " 7x" is saved as "7x".
        const QString expected = saved ? QString::fromUtf8(typed).trimmed() : QStringLiteral("5");
        EXPECT_EQ(BoothSettings(settingsPath()).undoDepthText(), expected);
        EXPECT_EQ(messageTexts(), QStringList{saved ? "保存成功" : "请输入1--20之间的数值"});
    }
}

TEST_F(SkinSettingsTest, ClosingPutsTheStoredSkinBackOn) {
    writeSettings("[pzsz]\npfsz=5\n");
    QComboBox* skins = in<QComboBox>("组合框_图库选择");
    skins->setCurrentIndex(4);
    emit skins->activated(4);
    ASSERT_EQ(qApp->styleSheet(), skinStyleSheet(10));
    press("按钮_关闭");
    EXPECT_EQ(qApp->styleSheet(), skinStyleSheet(5));
    EXPECT_FALSE(settings->isVisible());
    EXPECT_EQ(storedSkin(settingsPath()), QStringLiteral("5"));

    // A skin number written by hand is put on as well; the close box does the same as 关闭.
    writeSettings("[pzsz]\npfsz=7\n");
    openSettings();
    settings->close();
    EXPECT_EQ(qApp->styleSheet(), skinStyleSheet(7));
}

TEST_F(SkinSettingsTest, AFailedSettingsWriteIsReportedNotPraised) {
    // mkpath() cannot make a folder where a file stands, so the file has to go first.
    QFile::remove(settingsPath());              // the one the window started with
    ASSERT_TRUE(QDir().mkpath(settingsPath())); // a folder where the file should be
    in<QLineEdit>("编辑框_撤销次数")->setText(QStringLiteral("4"));
    press("按钮_确定");
    QComboBox* skins = in<QComboBox>("组合框_图库选择");
    // Must not be the heading, which writes nothing and reports success even here.
    skins->setCurrentIndex(1);
    press("按钮_保存");
    ASSERT_EQ(messages.shown.size(), 2u);
    for (const QString& shown : messageTexts())
        EXPECT_TRUE(shown.startsWith(QStringLiteral("保存失败："))) << shown.toStdString();
}

} // namespace
