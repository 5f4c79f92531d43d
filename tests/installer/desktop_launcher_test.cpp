/*
 * Writes launchers into a temporary Desktop folder and checks them two ways: byte for byte against
 * the expected text, and by reading them back through DesktopEntry. Reading back runs the writing
 * steps in reverse: read() undoes the string escapes, then execArguments() undoes the Exec
 * quoting. The fixture starts each of its tests with an empty Desktop folder of its own. The text
 * helpers execArgument, desktopEntryText and launcherPath are checked on strings alone, without
 * the fixture.
 */
#include "installer/desktop_launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "desktop_entry_reader.h"
#include "zip_fixture.h"

namespace {

// Sets the name and target only. Icon, arguments and description keep their defaults, which is why
// the first test expects an empty Comment and a generic icon name.
ShortcutRequest installerRequest(const QString& target) {
    ShortcutRequest request;
    request.name = "Lumivex";
    request.targetPath = target;
    return request;
}

class LauncherTest : public ::testing::Test {
protected:
    QString desktop() const { return folder.filePath("Desktop"); }
    QString launcher() const { return desktop() + "/Lumivex.desktop"; }
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(desktop())); }

    // Removed with its contents when the fixture object goes, so a launcher written by one test is
    // not seen by the next.
    QTemporaryDir folder;
};

TEST_F(LauncherTest, WritesTheInstallersLauncherForATargetWithBlanks) {
    const QString target = "/home/user/My Programs/Lumivex/lumivex";
    ASSERT_TRUE(createShortcut(desktop(), installerRequest(target)));
    // Pins the order of the keys too. Blanks put Exec in quotes, while Path holds the same blanks
    // unquoted and ends in a slash.
    EXPECT_EQ(fileBytes(launcher()), "[Desktop Entry]\n"
                                     "Type=Application\n"
                                     "Name=Lumivex\n"
                                     "Comment=\n"
                                     "Exec=\"/home/user/My Programs/Lumivex/lumivex\"\n"
                                     "Path=/home/user/My Programs/Lumivex/\n"
                                     "Icon=application-x-executable\n"
                                     "Terminal=false\n");
    const DesktopEntry entry = DesktopEntry::read(launcher());
    // Without the quotes the blank would split this into two arguments, "/home/user/My" and
    // "Programs/Lumivex/lumivex".
    EXPECT_EQ(DesktopEntry::execArguments(entry.values["Exec"]), QStringList{target});
    const auto permissions = QFileInfo(launcher()).permissions();
    EXPECT_TRUE(permissions & QFileDevice::ExeOwner);
    EXPECT_TRUE(permissions & QFileDevice::ReadOther);
}

TEST_F(LauncherTest, ExecReadsBackAsTheTargetWhateverItHolds) {
    // The \t in the third target is a real tab character. The name is the same for each target, so
    // from the second round on every call also replaces the launcher before it.
    const QString targets[] = {
        "/opt/Lumivex/lumivex",
        "/tmp/a b/$HOME/`cmd`/\"q\"/back\\slash/100%/it's/Lumivex/lumivex",
        "/tmp/tab\there/~user/a&b;c|d/(x)/#*?/Lumivex/lumivex",
        "/tmp/新建 文件夹/Lumivex/lumivex",
    };
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        ASSERT_TRUE(createShortcut(desktop(), installerRequest(target)));
        const DesktopEntry entry = DesktopEntry::read(launcher());
        EXPECT_EQ(DesktopEntry::execArguments(entry.values["Exec"]), QStringList{target});
        // Path is the target up to and including its last slash. It is compared after string
        // unescaping alone, since it carries no quoting.
        EXPECT_EQ(entry.values["Path"], target.left(target.lastIndexOf('/') + 1));
    }
}

TEST(ExecArgument, QuotesOnlyWhenReservedCharactersAppear) {
    EXPECT_EQ(execArgument("/opt/Lumivex/lumivex"), "/opt/Lumivex/lumivex");
    EXPECT_EQ(execArgument("/a b/x"), "\"/a b/x\"");
    EXPECT_EQ(execArgument("/a\"b"), "\"/a\\\"b\"");
    EXPECT_EQ(execArgument("/$x"), "\"/\\$x\"");
    EXPECT_EQ(execArgument("/`x`"), "\"/\\`x\\`\"");
    EXPECT_EQ(execArgument("/a\\b"), "\"/a\\\\b\"");
    // A percent sign starts a field code in Exec, so it is doubled, but on its own it does not
    // call for quotes.
    EXPECT_EQ(execArgument("/100%"), "/100%%");
    EXPECT_EQ(execArgument("/a b%"), "\"/a b%%\"");
}

TEST(DesktopEntryText, EscapesABackslashTwiceOverInExec) {
    ShortcutRequest request = installerRequest("/a\\b/lumivex");
    // Quoting doubles the backslash, string escaping doubles it again.
    EXPECT_TRUE(desktopEntryText(request, "/a\\b/").contains("Exec=\"/a\\\\\\\\b/lumivex\"\n"));
    // Path gets the string escaping only: one backslash becomes two here, against four in Exec.
    EXPECT_TRUE(desktopEntryText(request, "/a\\b/").contains("Path=/a\\\\b/\n"));
}

TEST(DesktopEntryText, IconArgumentsAndDescription) {
    ShortcutRequest request = installerRequest("/opt/App/app.bin");
    // With no icon given, app.bin leads to app.png in the same folder.
    EXPECT_TRUE(desktopEntryText(request, "/opt/App/").contains("Icon=/opt/App/app.png\n"));
    request.icon = "/usr/share/icons/x.png";
    request.arguments = "--flag";
    request.description = "A photo booth\nwith a second line";
    const QString text = desktopEntryText(request, "/opt/App/");
    EXPECT_TRUE(text.contains("Icon=/usr/share/icons/x.png\n"));
    EXPECT_TRUE(text.contains("Exec=/opt/App/app.bin --flag\n"));
    // The line break is written as a backslash and an n. A raw one would end the Comment value and
    // leave the rest as a line of its own.
    EXPECT_TRUE(text.contains("Comment=A photo booth\\nwith a second line\n"));
}

TEST(LauncherPath, FollowsTheNameRules) {
    EXPECT_EQ(launcherPath("/d", "Lumivex"), "/d/Lumivex.desktop");
    EXPECT_EQ(launcherPath("/d/", "Lumivex"), "/d/Lumivex.desktop");
    EXPECT_EQ(launcherPath("/d", "/opt/x/Name.ext"), "/d/Name.desktop");
    EXPECT_EQ(launcherPath("/d", "C:\\x\\Name.lnk"), "/d/Name.desktop");
    // The upper-case extension already counts as a launcher's, so it is neither replaced nor
    // followed by a second one.
    EXPECT_EQ(launcherPath("/d", "Mine.DESKTOP"), "/d/Mine.DESKTOP");
}

TEST_F(LauncherTest, ReplacesAnEarlierLauncher) {
    ASSERT_TRUE(writeFileBytes(launcher(), "[Desktop Entry]\nName=Old\n"));
    ASSERT_TRUE(createShortcut(desktop(), installerRequest("/new/Lumivex/lumivex")));
    const DesktopEntry entry = DesktopEntry::read(launcher());
    // Had the new entry been appended, its keys would belong to a second group, which read()
    // skips, and Name would still be Old.
    EXPECT_EQ(entry.values["Name"], "Lumivex");
    EXPECT_EQ(entry.values["Exec"], "/new/Lumivex/lumivex");
}

TEST_F(LauncherTest, ATargetWithoutAFolderWritesNothing) {
    ASSERT_TRUE(writeFileBytes(launcher(), "old"));
    EXPECT_FALSE(createShortcut(desktop(), installerRequest("lumivex")));
    // The earlier launcher is removed before the target is looked at.
    EXPECT_EQ(treeOf(desktop()), QStringList());
}

TEST_F(LauncherTest, AMissingDesktopFolderIsCreated) {
    // Neither "home" nor the folder below it exists, so two levels have to be made.
    const QString missing = folder.filePath("home/Schreibtisch");
    ASSERT_TRUE(createShortcut(missing, installerRequest("/opt/Lumivex/lumivex")));
    EXPECT_EQ(DesktopEntry::read(missing + "/Lumivex.desktop").values["Exec"],
              "/opt/Lumivex/lumivex");
}

TEST_F(LauncherTest, FailuresSayWhy) {
    QString error;
    EXPECT_FALSE(createShortcut(QString(), installerRequest("/opt/Lumivex/lumivex"), &error));
    EXPECT_FALSE(error.isEmpty());
    // Cleared so that the text of the first failure cannot satisfy the check on the second.
    error.clear();
    ASSERT_TRUE(writeFileBytes(folder.filePath("file"), "in the way"));
    EXPECT_FALSE(createShortcut(folder.filePath("file/Desktop"),
                                installerRequest("/opt/Lumivex/lumivex"), &error));
    EXPECT_TRUE(error.contains(folder.filePath("file/Desktop"))) << error.toStdString();
}

} // namespace
