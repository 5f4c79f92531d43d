// The installer window run over an earlier installation that holds the operator's own data, and
// with desktops that are missing or cannot be written: every file is checked afterwards.

#include <sys/resource.h>

#include <csignal>
#include <memory>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "desktop_entry_reader.h"
#include "installer/installer_window.h"
#include "platform/recording_services.h"
#include "skin/skin.h"
#include "ui_installer_window.h"
#include "zip_fixture.h"

namespace {

// Prepares an earlier installation and drives the real installer window over it. The tests differ
// in the package they write and in what stands where the desktop folder belongs. The desktop
// folder is not made here, so it is missing unless a test puts something there.
class ReinstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(sandbox.filePath("setup")));
        ASSERT_TRUE(QDir().mkpath(product()));
        // The earlier installation: program, help, a shipped gallery and the operator's data.
        earlier = {
            {"lumivex", "earlier program"},
            {"bz.html", "earlier help"},
            {"dzrfj.dll", "earlier scenes"},
            {"yhtk.dll", "SQLite rows the operator added"},
            {"pzsz.ini", "[pzsz]\npfsz=7\n"},
            {"取色图.jpg", "the operator's key colour pick"},
            {"取色图1.jpg", "the last camera pick"},
        };
        for (auto it = earlier.begin(); it != earlier.end(); ++it)
            ASSERT_TRUE(writeFileBytes(product() + "/" + it.key(), it.value()));
        // Covers the whole chosen folder, not just the product folder, so that anything left
        // beside it would show up too.
        before = folderSnapshot(folder());
    }
    // Runs after failed tests as well, so the next test starts from skin 0 whatever this one left
    // applied.
    void TearDown() override { applySkin(0); }

    QString folder() const { return sandbox.filePath("Programs"); }
    QString product() const { return folder() + "/Lumivex"; }
    QString desktop() const { return sandbox.filePath("home/Desktop"); }
    QString launcher() const { return desktop() + "/Lumivex.desktop"; }
    QString packagePath() const { return sandbox.filePath("setup/lumivex.zip"); }

    // The package as the build makes it: the program, the data files, the shipped empty user
    // gallery and the program's icon.
    std::vector<ZipFixtureEntry> package() const {
        // The picture is encoded as PNG in memory, which makes the icon a real image that can be
        // loaded again after the installation.
        QByteArray icon;
        QImage picture(48, 48, QImage::Format_ARGB32);
        picture.fill(Qt::magenta);
        QBuffer buffer(&icon);
        picture.save(&buffer, "PNG");
        // The order matters: the folder entry counts as record 0, which makes the icon record 5
        // for the patcher. The empty yhtk.dll would wipe the operator's rows if it were written
        // over the existing file.
        return {unixZipEntry("Lumivex/", {}, 040755),
                unixZipEntry("Lumivex/lumivex", "#!/bin/sh\n", 0100755),
                unixZipEntry("Lumivex/bz.html", "new help", 0100644),
                unixZipEntry("Lumivex/dzrfj.dll", "new scenes", 0100644),
                unixZipEntry("Lumivex/yhtk.dll", "", 0100644),
                unixZipEntry("Lumivex/lumivex-256.png", icon, 0100644)};
    }

    // Goes through the window as a user would: agree, choose the folder, install. The package has
    // to be written before this call. The tests look at the results as soon as it returns. The
    // folder entered is the parent, since the entry names bring "Lumivex/" themselves.
    void install() {
        // The window gets plain pointers to the two recorders, which therefore have to live as
        // long as it does. `window` is declared after them and so is destroyed first.
        window = std::make_unique<InstallerWindow>(
            InstallerEnvironment{sandbox.filePath("setup"), sandbox.filePath("home"), desktop(),
                                 &messages, &folderDialog});
        window->show();
        QTest::mouseClick(window->ui().超级按钮_我同意, Qt::LeftButton);
        window->ui().编辑框1->setText(folder());
        QTest::mouseClick(window->ui().超级按钮_安装, Qt::LeftButton);
    }

    // Needs both the button caption and the progress label, so a window that changed only one of
    // them does not count as finished.
    bool finished() const {
        return window->ui().超级按钮_安装->text() == "完成" &&
               window->ui().进度提示标签->text() == "安装完成！";
    }

    QTemporaryDir sandbox;
    QMap<QString, QByteArray> earlier;
    QMap<QString, QString> before;
    RecordingMessageService messages;
    RecordingFolderDialogService folderDialog;
    std::unique_ptr<InstallerWindow> window;
};

TEST_F(ReinstallTest, KeepsTheOperatorsDataAndReplacesTheProgramAndShippedFiles) {
    ASSERT_TRUE(writeZip(packagePath(), package()));
    install();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(finished());
    // The full listing proves two things at once: files that the package does not carry are still
    // there, and no working files remain.
    EXPECT_EQ(treeOf(folder()),
              (QStringList{"Lumivex/", "Lumivex/bz.html", "Lumivex/dzrfj.dll", "Lumivex/lumivex",
                           "Lumivex/lumivex-256.png", "Lumivex/pzsz.ini", "Lumivex/yhtk.dll",
                           "Lumivex/取色图.jpg", "Lumivex/取色图1.jpg"}));
    // Of these four only yhtk.dll is also in the package, so it shows that a kept file is not
    // overwritten; the other three show that files unknown to the package are not deleted.
    for (const char* kept : {"yhtk.dll", "pzsz.ini", "取色图.jpg", "取色图1.jpg"})
        EXPECT_EQ(fileBytes(product() + "/" + kept), earlier[kept]) << kept;
    EXPECT_EQ(fileBytes(product() + "/lumivex"), "#!/bin/sh\n");
    EXPECT_TRUE(QFileInfo(product() + "/lumivex").isExecutable());
    EXPECT_EQ(fileBytes(product() + "/bz.html"), "new help");
    EXPECT_EQ(fileBytes(product() + "/dzrfj.dll"), "new scenes");

    // The launcher shows the installed icon.
    const DesktopEntry entry = DesktopEntry::read(launcher());
    EXPECT_EQ(entry.values["Icon"], product() + "/lumivex-256.png");
    // The path must lead to a readable picture, not just to a name in the launcher.
    EXPECT_FALSE(QImage(entry.values["Icon"]).isNull());
}

TEST_F(ReinstallTest, ADamagedEntryLeavesTheEarlierInstallationAsItWas) {
    ASSERT_TRUE(writeZip(packagePath(), package()));
    ZipPatcher patcher(fileBytes(packagePath()));
    // With the damage in the last record, every other entry has been read without trouble before
    // the error turns up, which is the hardest case for leaving the folder as it was.
    patcher.setCrc(5, 0x12345678); // the icon, the last entry
    ASSERT_TRUE(writeFileBytes(packagePath(), patcher.bytes()));
    install();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown.front().title, "提示");
    EXPECT_TRUE(messages.shown.front().text.contains("Lumivex/lumivex-256.png"));
    EXPECT_TRUE(messages.shown.front().text.contains("已损坏"));
    EXPECT_FALSE(finished());
    // The launcher belongs to a finished installation, so a failed one must not create it.
    EXPECT_FALSE(QFile::exists(launcher()));
    EXPECT_EQ(folderSnapshot(folder()), before);
}

// Writing a file fails half way (the file size limit stands in for a full disk): the message
// carries the system's reason and the earlier installation is untouched.
TEST_F(ReinstallTest, AWriteErrorNamesTheReasonAndLeavesTheEarlierInstallation) {
    std::vector<ZipFixtureEntry> entries = package();
    // At 256 KiB this is the one entry above the 64 KiB limit set below, and it comes last.
    entries.push_back(zipEntry("Lumivex/big.dll", QByteArray(256 * 1024, 'g')));
    ASSERT_TRUE(writeZip(packagePath(), entries));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Once it is ignored, a write beyond the limit fails with
    // EFBIG instead, which the installer can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without special rights.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    install();
    // Limit and handler apply to the whole process. They are put back before the first check,
    // because a failed ASSERT leaves the test at once and later tests would then run under the
    // limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_EQ(messages.shown.size(), 1u);
    const QString text = messages.shown.front().text;
    EXPECT_TRUE(text.contains("Lumivex/big.dll")) << text.toStdString();
    // This is the system's text for EFBIG, so the message has to carry the reason and not just the
    // name of the file.
    EXPECT_TRUE(text.contains("File too large")) << text.toStdString();
    EXPECT_FALSE(finished());
    EXPECT_EQ(folderSnapshot(folder()), before);
}

TEST_F(ReinstallTest, AMissingDesktopFolderIsCreatedForTheLauncher) {
    ASSERT_TRUE(writeZip(packagePath(), package()));
    // Makes sure of the premise: if SetUp ever created the desktop folder, this test would prove
    // nothing.
    ASSERT_FALSE(QFileInfo::exists(desktop()));
    install();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(finished());
    const DesktopEntry entry = DesktopEntry::read(launcher());
    EXPECT_EQ(DesktopEntry::execArguments(entry.values["Exec"]),
              QStringList{product() + "/lumivex"});
}

TEST_F(ReinstallTest, ALauncherThatCannotBeWrittenIsReported) {
    ASSERT_TRUE(writeZip(packagePath(), package()));
    ASSERT_TRUE(QDir().mkpath(sandbox.filePath("home")));
    // A plain file takes the place of the desktop folder, so the folder cannot be made and the
    // launcher has nowhere to go. Its parent "home" has to exist first for this file to be
    // written.
    ASSERT_TRUE(writeFileBytes(desktop(), "a file where the desktop folder belongs"));
    install();
    EXPECT_TRUE(finished()); // the program is installed all the same
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown.front().title, "提示");
    // The message names the full path of the launcher, which tells the user what is missing
    // although the window reports success.
    EXPECT_TRUE(messages.shown.front().text.contains(launcher()))
        << messages.shown.front().text.toStdString();
}

} // namespace
