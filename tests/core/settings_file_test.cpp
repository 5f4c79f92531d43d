/*
 * Checks SettingsFile, which reads and writes single keys in the [pzsz] section of an INI file,
 * and the functions that apply it to the program's own file. Most tests put exact bytes in place
 * with setText(), act through a SettingsFile and compare the bytes afterwards, because a write
 * must leave all other content as it was. Reads report trouble as an empty string, writes as
 * false. The last test works outside the temporary folder and has to restore what it finds there.
 */
#include "core/settings_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A settings file in a fresh temporary folder.
class SettingsFileTest : public ::testing::Test {
protected:
    QString path() const { return dir_.filePath(QStringLiteral("pzsz.ini")); }

    void setText(const QByteArray& text) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(text), text.size());
    }

    QByteArray text() const { return fileBytes(path()); }

    // Gives an empty array both for an empty file and for one that cannot be opened, so a
    // comparison with empty bytes would not tell the two apart.
    static QByteArray fileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
};

TEST_F(SettingsFileTest, WrittenValuesReadBack) {
    const struct {
        QString value;
        QString readBack;
    } cases[] = {
        {u"12"_s, u"12"_s},
        {u"1,2"_s, u"1,2"_s},
        {u"abc"_s, u"abc"_s},
        {u" 255"_s, u"255"_s}, // blanks around values are trimmed, as by the Windows profile API
        {u"255\t "_s, u"255"_s},
        {u"a = b"_s, u"a = b"_s},
        {u"\"quoted\""_s, u"quoted"_s}, // written as it is, read without the quotes
        {u";not a comment"_s, u";not a comment"_s},
        {u"背景 1"_s, u"背景 1"_s},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        SettingsFile file(path());
        ASSERT_TRUE(file.write(u"value", c.value)) << qPrintable(c.value);
        EXPECT_EQ(file.read(u"value"), c.readBack) << qPrintable(c.value);
    }
    // All rows wrote the same key, so each one replaced the line before it. What remains is one
    // line with the last, empty value.
    EXPECT_EQ(text(), "[pzsz]\nvalue=\n");
}

TEST_F(SettingsFileTest, WriteCreatesTheFileWithItsSection) {
    ASSERT_TRUE(SettingsFile(path()).write(u"skin", u"12"));
    // A new SettingsFile adds the second key, so the first one must have been kept in the file and
    // not in an object. Key and value are stored as UTF-8.
    ASSERT_TRUE(SettingsFile(path()).write(u"键", u"值"));
    EXPECT_EQ(text(), "[pzsz]\nskin=12\n键=值\n");
}

TEST_F(SettingsFileTest, MissingFileSectionOrKeyReadsEmpty) {
    const SettingsFile file(path());
    EXPECT_EQ(file.read(u"skin"), QString());
    // A key must match as a whole: neither "skins" nor "ski" answers for "skin", and the match in
    // [other] does not count.
    for (const QByteArray& content : {QByteArray(""), QByteArray("[other]\nskin=5\n"),
                                      QByteArray("[pzsz]\nskins=5\nski=5\n[other]\nskin=5\n")}) {
        setText(content);
        EXPECT_EQ(file.read(u"skin"), QString()) << content.constData();
    }
}

TEST_F(SettingsFileTest, ReadsLikeTheWindowsProfileFunctions) {
    // Section and key names match regardless of case, beyond ASCII as well (Ä and ä). The value
    // starts after the first "=", so "1=2" is kept whole, and of two equal keys the first counts.
    // A key that begins with ";" finds nothing because its line is a comment, and "[pzsz" without
    // its bracket opens no section.
    const struct {
        const char* content;
        const char16_t* key;
        const char16_t* expected;
    } cases[] = {
        {"[pzsz]\nSkin=5\n", u"SKIN", u"5"},
        {"[PZSZ]\nskin=5\n", u"skin", u"5"},
        {"  [ pzsz ]  \n\t skin \t=\t 5 \t\n", u"skin", u"5"},
        {"[pzsz]\nskin=5\n", u" skin\t", u"5"},
        {"[pzsz]\nskin=1=2\n", u"skin", u"1=2"},
        {"[pzsz]\nskin=5\nskin=6\n", u"skin", u"5"},
        {"[pzsz]\nskin=5\r\nnext=6\r\n", u"skin", u"5"},
        {"\xEF\xBB\xBF[pzsz]\nskin=5", u"skin", u"5"},
        {"[pzsz]\n;skin=3\n#skin=4\nskin\n", u"skin", u""},
        {"[pzsz]\n;skin=3\n", u";skin", u""},
        {"[pzsz]\nskin=5\n[other]\n[pzsz]\nmore=6\n", u"more", u""}, // only the first section
        {"[pzsz\nskin=5\n", u"skin", u""},
        {"[pzsz]\n\xE8\x83\x8C\xE6\x99\xAF=\xE8\x93\x9D\n", u"背景", u"蓝"},
        {"[pzsz]\nÄrger=1\n", u"äRGER", u"1"},
        {"[pzsz]\nysz=\"255\"\n", u"ysz", u"255"},
        {"[pzsz]\nysz= '255' \n", u"ysz", u"255"},
    };
    for (const auto& c : cases) {
        setText(c.content);
        EXPECT_EQ(SettingsFile(path()).read(c.key), QString::fromUtf16(c.expected)) << c.content;
    }
}

TEST_F(SettingsFileTest, WriteKeepsEveryOtherLine) {
    // A changed line is written anew: "SKIN = 5 ; old" becomes "skin=7", in the caller's spelling
    // and without the old tail. A new key goes after the last key of its section, ahead of
    // trailing notes and blank lines, and takes the line break the file uses. Of two equal keys
    // only the first changes, which is the one a read finds. A last line without a break stays
    // without one when it is replaced.
    const struct {
        const char* before;
        const char16_t* key;
        const char* after;
    } cases[] = {
        {"; settings\n[other]\nskin=1\n\n[pzsz]\nSKIN = 5 ; old\nnext=6\n[last]\nx=y\n", u"skin",
         "; settings\n[other]\nskin=1\n\n[pzsz]\nskin=7\nnext=6\n[last]\nx=y\n"},
        {"[pzsz]\nnext=6\n; trailing note\n\n[last]\n", u"skin",
         "[pzsz]\nnext=6\nskin=7\n; trailing note\n\n[last]\n"},
        {"[pzsz]\r\nnext=6\r\n[last]\r\n", u"skin", "[pzsz]\r\nnext=6\r\nskin=7\r\n[last]\r\n"},
        {"[other]\nx=y", u"skin", "[other]\nx=y\n[pzsz]\nskin=7\n"},
        {"[pzsz]", u"skin", "[pzsz]\nskin=7\n"},
        {"[pzsz]\nskin=5\nskin=6\n", u"skin", "[pzsz]\nskin=7\nskin=6\n"},
        {"\xEF\xBB\xBF[pzsz]\r\nskin=5", u"skin", "\xEF\xBB\xBF[pzsz]\r\nskin=7"},
    };
    for (const auto& c : cases) {
        setText(c.before);
        ASSERT_TRUE(SettingsFile(path()).write(c.key, u"7")) << c.before;
        EXPECT_EQ(text(), QByteArray(c.after)) << c.before;
    }
}

TEST_F(SettingsFileTest, RefusesWhatCouldNotReadBack) {
    // Each of these would come back as something else: "a=b" would split at its "=", "[a]" would
    // open a section, ";a" and "#a" would be comments, and a line break in a value would start a
    // line of its own.
    const struct {
        const char16_t* key;
        const char16_t* value;
    } cases[] = {
        {u"", u"1"},   {u" \t", u"1"},  {u"a=b", u"1"},    {u"[a]", u"1"},  {u";a", u"1"},
        {u"#a", u"1"}, {u"a\nb", u"1"}, {u"a", u"1\n[x]"}, {u"a", u"1\r2"},
    };
    // The key "a" exists beforehand, so a refused value that was partly written would show in the
    // final comparison.
    setText("[pzsz]\na=0\n");
    for (const auto& c : cases) {
        EXPECT_FALSE(SettingsFile(path()).write(c.key, c.value))
            << qPrintable(QString::fromUtf16(c.key));
    }
    EXPECT_EQ(text(), "[pzsz]\na=0\n");
}

TEST_F(SettingsFileTest, LongValuesReadBackCutAtACharacter) {
    // The limit counts UTF-8 bytes, not characters. With one "a" less and a three-byte character
    // added, the value is two bytes too long, and the whole character must go, since a cut inside
    // it would leave broken UTF-8. With three less, it fits exactly.
    const QString limit(SettingsFile::kMaxValueBytes, u'a');
    const struct {
        QString value;
        QString readBack;
    } cases[] = {
        {limit, limit},
        {limit + u'b', limit},
        {limit.chopped(1) + u"中"_s, limit.chopped(1)}, // three UTF-8 bytes across the limit
        {limit.chopped(3) + u"中"_s, limit.chopped(3) + u"中"_s},
    };
    for (const auto& c : cases) {
        SettingsFile file(path());
        ASSERT_TRUE(file.write(u"long", c.value));
        EXPECT_EQ(file.read(u"long"), c.readBack) << c.value.size();
    }
}

TEST_F(SettingsFileTest, GarbageReadsEmptyAndIsKeptOnWrite) {
    const char raw[] = "\x00\xFF\xFE\x01=\x02\n\x89PNG\r\n\x1A\n[\x00]\nskin 5";
    // The size is given because the first byte is zero: built from the bare pointer, the array
    // would be empty. The minus one leaves out the literal's own terminator.
    const QByteArray garbage = QByteArray(raw, sizeof raw - 1) + QByteArray(1000, '\0');
    setText(garbage);
    SettingsFile file(path());
    EXPECT_EQ(file.read(u"skin"), QString());
    ASSERT_TRUE(file.write(u"skin", u"5"));
    EXPECT_EQ(file.read(u"skin"), u"5");
    // The garbage has no final line break, so one is added before the new section. It is a plain
    // LF, like the first break in the garbage, although a CR LF follows later.
    EXPECT_EQ(text(), garbage + "\n[pzsz]\nskin=5\n");
}

TEST_F(SettingsFileTest, TooLargeFileReadsEmptyAndIsMovedAsideOnWrite) {
    // The text before the padding is sound and would read as 5, so the empty result comes from the
    // size alone. The file is 14 bytes over the limit.
    const QByteArray huge = "[pzsz]\nskin=5\n" + QByteArray(SettingsFile::kMaxFileBytes, ';');
    SettingsFile file(path());
    // In the second round ".bak" is already taken, so the file must move to ".bak2" and not
    // replace the earlier backup.
    for (const QString& backup : {u".bak"_s, u".bak2"_s}) {
        setText(huge);
        EXPECT_EQ(file.read(u"skin"), QString());
        ASSERT_TRUE(file.write(u"skin", u"6"));
        EXPECT_EQ(file.read(u"skin"), u"6");
        EXPECT_EQ(fileBytes(path() + backup), huge);
    }
}

TEST_F(SettingsFileTest, RefusesToGrowBeyondWhatItReads) {
    setText("[pzsz]\nskin=5\n");
    SettingsFile file(path());
    // The value alone is as large as a whole file may be, so with its key and section the file
    // would pass the limit and could no longer be read. The write must fail and leave the old
    // content.
    EXPECT_FALSE(file.write(u"big", QString(SettingsFile::kMaxFileBytes, u'x')));
    EXPECT_EQ(file.read(u"skin"), u"5");
}

TEST_F(SettingsFileTest, FolderOrPipeInPlaceReadsEmptyAndIsLeftAlone) {
    SettingsFile file(path());
    // Opening a pipe for reading normally blocks until something opens it for writing, so a
    // mistake here shows as a test that hangs, not as a failed check.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    EXPECT_EQ(file.read(u"skin"), QString()); // must not wait for a writer
    EXPECT_FALSE(file.write(u"skin", u"5"));
    // Also shows that the refused write left the pipe in place, since removing a missing file
    // fails. The name is then free for the folder.
    ASSERT_TRUE(QFile::remove(path()));

    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("pzsz.ini")));
    EXPECT_EQ(file.read(u"skin"), QString());
    EXPECT_FALSE(file.write(u"skin", u"5"));
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST_F(SettingsFileTest, UnreadableFileReadsEmptyAndIsLeftAlone) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root";
    }
    setText("[pzsz]\nskin=5\n");
    // The file may still be written but not read. A write that went ahead could not know the other
    // lines and would lose them, so it has to be refused.
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::WriteOwner));
    SettingsFile file(path());
    EXPECT_EQ(file.read(u"skin"), QString());
    EXPECT_FALSE(file.write(u"other", u"1"));
    // Must come before the comparison, because text() returns empty bytes for a file it cannot
    // open.
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(text(), "[pzsz]\nskin=5\n");
}

TEST_F(SettingsFileTest, WriteFailsWithoutItsFolder) {
    // The parent folder does not exist, and a write is not expected to create it.
    SettingsFile file(dir_.filePath(QStringLiteral("missing/pzsz.ini")));
    EXPECT_FALSE(file.write(u"skin", u"5"));
    EXPECT_EQ(file.read(u"skin"), QString());
}

// The program's own file lives beside the program; whatever is there is put back afterwards.
TEST(ProgramSettings, LiveInPzszIniBesideTheProgram) {
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(u"pzsz.ini"_s);
    EXPECT_EQ(settingsFilePath(), path);
    QFile file(path);
    // Kept apart from the bytes, since a missing file and an empty one both give empty bytes. It
    // decides at the end between writing the file back and removing it.
    const bool existed = file.exists();
    const QByteArray before =
        existed && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // The same QFile object is opened again for the restore, and QFile refuses to open while it is
    // still open.
    file.close();

    writeSetting(u"lumivexTestKey", u"1,2");
    // Read once through the free function, in other case, and once through a SettingsFile on the
    // path, which shows that both reach the same file.
    EXPECT_EQ(readSetting(u"LUMIVEXTESTKEY"), u"1,2");
    EXPECT_EQ(SettingsFile(path).read(u"lumivexTestKey"), u"1,2");

    // The checks above are EXPECTs, which carry on after a failure, so this restore is reached
    // even when they fail.
    if (existed) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(before);
    } else {
        QFile::remove(path);
    }
}

} // namespace
