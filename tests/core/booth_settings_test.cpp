/*
 * Checks how BoothSettings turns the text of an INI file into numbers, a flag and key text, and
 * what its setters put back into that file. The fixture gives each test a temporary folder of its
 * own, and write() replaces the whole file in it. Several tests change the file under an object
 * that already exists and expect the new values, so the getters must look at the file at each call
 * and not only at construction.
 */
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/booth_settings.h"

namespace {

class BoothSettingsTest : public ::testing::Test {
protected:
    void write(const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    QTemporaryDir folder;
    // Must stay below folder: members are initialised in order of declaration, and this
    // initialiser already uses the folder.
    QString path = folder.filePath(QString::fromUtf16(BoothSettings::kFileName));
};

TEST_F(BoothSettingsTest, MissingOrGarbledValuesReadAsZero) {
    const BoothSettings settings(path);
    EXPECT_EQ(settings.skin(), 0);
    EXPECT_EQ(settings.keyColour(), 0u);
    EXPECT_TRUE(settings.galleryKeyMaterial().isEmpty());
    // Neither "abc" nor a lone minus sign holds a number, so both read the same as a missing key.
    write("[pzsz]\npfsz=abc\nysz=-\n");
    EXPECT_EQ(settings.skin(), 0);
    EXPECT_EQ(settings.keyColour(), 0u);
}

TEST_F(BoothSettingsTest, EachSettingUnderItsOwnKey) {
    write("[pzsz]\npfsz=12\nmykey=abc\n");
    BoothSettings settings(path);
    EXPECT_EQ(settings.skin(), 12);
    EXPECT_EQ(settings.galleryKeyMaterial(), QStringLiteral("abc"));
    ASSERT_TRUE(settings.setKeyColour(65280));
    EXPECT_EQ(settings.keyColour(), 65280u);
    // A second object has only the file to read from, so this shows that storing the colour did
    // not drop the pfsz line.
    EXPECT_EQ(BoothSettings(path).skin(), 12) << "other keys are kept";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("ysz=65280"));
}

TEST_F(BoothSettingsTest, UndoDepthIsClampedToZeroToTwenty) {
    const BoothSettings settings(path);
    EXPECT_EQ(settings.undoDepth(), 0) << "no file";
    // A number above the range gives the nearest bound (21 gives 20, -1 gives 0). In " 7x" the
    // blank is skipped and reading stops at the x, which leaves 7.
    const std::pair<const char*, int> cases[] = {{"", 0},    {"abc", 0},  {"3", 3},  {"20", 20},
                                                 {"21", 20}, {"999", 20}, {"-1", 0}, {" 7x", 7}};
    for (const auto& [text, depth] : cases) {
        write(QByteArray("[pzsz]\ncxcs=") + text + "\n");
        EXPECT_EQ(settings.undoDepth(), depth) << text;
    }
}

} // namespace

TEST_F(BoothSettingsTest, MatteAndFinishedSizeDefaultToTheMatteAtPrintSize) {
    BoothSettings settings(path);
    EXPECT_TRUE(settings.refinedMatte());
    EXPECT_EQ(settings.finishedWidth(), 2048);
    struct Case {
        QByteArray text;
        bool refined;
        int width;
    };
    // A missing kxfs means on, but one without a number ("abc") reads as 0 and means off, while 2
    // counts as on. The width is not rounded or clamped: 1000 falls back to 2048, just as an empty
    // value does.
    for (const Case& c :
         {Case{"kxfs=0\ncpcc=1024\n", false, 1024}, Case{"kxfs=1\ncpcc=3072\n", true, 3072},
          Case{"kxfs=abc\ncpcc=1000\n", false, 2048}, Case{"kxfs=2\ncpcc=\n", true, 2048}}) {
        write("[pzsz]\n" + c.text);
        EXPECT_EQ(settings.refinedMatte(), c.refined) << c.text.constData();
        EXPECT_EQ(settings.finishedWidth(), c.width) << c.text.constData();
    }
    ASSERT_TRUE(settings.setRefinedMatte(false));
    ASSERT_TRUE(settings.setFinishedWidth(3072));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    EXPECT_TRUE(stored.contains("kxfs=0"));
    EXPECT_TRUE(stored.contains("cpcc=3072"));
}
