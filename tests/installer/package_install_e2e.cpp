// End to end: the package built by the package_zip target is installed with the real installer
// window into a scratch folder, with a scratch home folder whose desktop folder is named by
// XDG_DESKTOP_DIR; the files, their permissions and the launcher are checked, and the installed
// program is started through the launcher's Exec and Path to see it come up.

#include <algorithm>
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <unzip.h>
#include <zlib.h>

#include "desktop_entry_reader.h"
#include "installer/installer_window.h"
#include "platform/recording_services.h"
#include "skin/skin.h"
#include "ui_installer_window.h"

namespace {

const QString kPackageFolder = QStringLiteral(LUMIVEX_PACKAGE_FOLDER);
// The data files the build puts beside the program (help page, shipped galleries).
const QStringList kDataFiles = QStringLiteral(LUMIVEX_PACKAGE_DATA).split(u'|', Qt::SkipEmptyParts);

constexpr QFileDevice::Permissions kExecutable =
    QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

// Sets environment variables for the life of the object.
class ScopedEnvironment {
public:
    void set(const char* name, const QByteArray& value) {
        saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv(name, value);
    }
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->wasSet)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    std::vector<Saved> saved_;
};

struct PackedFile {
    QString name;
    qint64 size;
    quint32 crc;
};

// The files of the package as its central directory lists them.
std::vector<PackedFile> packedFiles(const QString& archive) {
    std::vector<PackedFile> files;
    unzFile zip = unzOpen64(QFile::encodeName(archive).constData());
    if (!zip)
        return files;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[4096] = {};
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0);
        const QString entry = QString::fromUtf8(name);
        if (!entry.endsWith(u'/'))
            files.push_back({entry, static_cast<qint64>(info.uncompressed_size),
                             static_cast<quint32>(info.crc)});
    }
    unzClose(zip);
    return files;
}

quint32 crcOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    return static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()),
                                      static_cast<uInt>(bytes.size())));
}

// Starts a program on the offscreen platform with `home` as its home folder and sees whether it
// is still running after a while; then ends it. Returns what it printed when it did not stay up.
::testing::AssertionResult staysUp(const QString& program, const QString& workingFolder,
                                   const QString& home) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("HOME", home);
    environment.insert("XDG_CONFIG_HOME", home + "/.config");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.start(program, {});
    if (!process.waitForStarted(10000))
        return ::testing::AssertionFailure() << "cannot start " << program.toStdString() << ": "
                                             << process.errorString().toStdString();
    const bool ended = process.waitForFinished(1500);
    const QByteArray printed = process.readAllStandardError() + process.readAllStandardOutput();
    if (!ended) {
        process.kill();
        process.waitForFinished(5000);
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << program.toStdString() << " ended with "
                                         << process.exitCode() << ": " << printed.toStdString();
}

class PackageInstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::exists(package()))
            << package().toStdString() << " is missing: build the package_zip target";
        ASSERT_TRUE(QDir().mkpath(home() + "/.config"));
        // The desktop folder as the user's XDG user-dirs name it (with a blank, as many do); it
        // does not exist yet, so the installer makes it.
        QFile userDirs(home() + "/.config/user-dirs.dirs");
        ASSERT_TRUE(userDirs.open(QIODevice::WriteOnly));
        userDirs.write("XDG_DESKTOP_DIR=\"$HOME/My Desktop\"\n");
        userDirs.close();
        environment.set("HOME", QFile::encodeName(home()));
        environment.set("XDG_CONFIG_HOME", QFile::encodeName(home() + "/.config"));
    }
    void TearDown() override { applySkin(0); }

    QString package() const { return kPackageFolder + "/lumivex.zip"; }
    QString home() const { return sandbox.filePath("home"); }
    QString desktop() const { return home() + "/My Desktop"; }

    QTemporaryDir sandbox;
    ScopedEnvironment environment;
    RecordingMessageService messages;
    RecordingFolderDialogService folderDialog;
};

TEST_F(PackageInstallTest, InstallsTheBuiltPackageAndTheProgramComesUp) {
    const QFileInfo packageBefore(package());
    InstallerEnvironment setup = systemInstallerEnvironment(&messages, &folderDialog);
    setup.installerDirectory = kPackageFolder; // where lumivex-setup lies beside the package
    ASSERT_EQ(setup.homeDirectory, home());
    ASSERT_EQ(setup.desktopDirectory, desktop());

    InstallerWindow window(setup);
    window.show();
    auto& ui = window.ui();
    EXPECT_EQ(ui.编辑框1->text(), home() + "/Lumivex"); // the default folder
    QTest::mouseClick(ui.超级按钮_我同意, Qt::LeftButton);
    const QString folder = sandbox.filePath("Program Files");
    ui.编辑框1->setText(folder);
    QTest::mouseClick(ui.超级按钮_安装, Qt::LeftButton);

    for (const auto& message : messages.shown)
        ADD_FAILURE() << message.text.toStdString();
    ASSERT_EQ(ui.超级按钮_安装->text(), "完成");
    EXPECT_EQ(ui.进度提示标签->text(), "安装完成！");

    // Every file of the package, whole, in the product folder.
    const QString product = folder + "/Lumivex";
    const std::vector<PackedFile> files = packedFiles(package());
    ASSERT_FALSE(files.empty());
    bool programPacked = false;
    bool keyerPacked = false;
    for (const PackedFile& file : files) {
        SCOPED_TRACE(file.name.toStdString());
        EXPECT_TRUE(file.name.startsWith("Lumivex/"));
        const QString installed = folder + "/" + file.name;
        EXPECT_EQ(QFileInfo(installed).size(), file.size);
        EXPECT_EQ(crcOf(installed), file.crc);
        EXPECT_TRUE(QFileInfo(installed).permissions() & QFileDevice::WriteOwner);
        programPacked = programPacked || file.name == "Lumivex/lumivex";
        keyerPacked = keyerPacked || file.name == "Lumivex/lumivex-key";
    }
    EXPECT_TRUE(programPacked);
    EXPECT_TRUE(keyerPacked);
    ASSERT_FALSE(kDataFiles.isEmpty());
    for (const QString& data : kDataFiles) {
        const QString name = QFileInfo(data).fileName();
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const PackedFile& file) {
            return file.name == "Lumivex/" + name;
        }));
        EXPECT_EQ(crcOf(product + "/" + name), crcOf(data));
    }
    for (const char* program : {"/lumivex", "/lumivex-key"})
        EXPECT_EQ(QFileInfo(product + program).permissions() & kExecutable, kExecutable) << program;
    EXPECT_TRUE(QFile::exists(product + "/bz.html"));
    EXPECT_EQ(QFileInfo(product + "/bz.html").permissions() & kExecutable,
              QFileDevice::Permissions());

    // The package stays beside the installer.
    EXPECT_EQ(QFileInfo(package()).size(), packageBefore.size());
    EXPECT_EQ(QFileInfo(package()).lastModified(), packageBefore.lastModified());

    // The launcher on the XDG desktop.
    const QString launcher = desktop() + "/Lumivex.desktop";
    ASSERT_TRUE(QFile::exists(launcher));
    EXPECT_TRUE(QFileInfo(launcher).permissions() & QFileDevice::ExeOwner);
    const DesktopEntry entry = DesktopEntry::read(launcher);
    EXPECT_EQ(entry.groups, QStringList{"[Desktop Entry]"});
    EXPECT_EQ(entry.values["Type"], "Application");
    EXPECT_EQ(entry.values["Name"], "Lumivex");
    EXPECT_EQ(entry.values["Icon"], product + "/lumivex-256.png");
    EXPECT_EQ(QImage(entry.values["Icon"]).size(), QSize(256, 256));
    EXPECT_EQ(entry.values["Path"], product + "/");
    const QStringList exec = DesktopEntry::execArguments(entry.values["Exec"]);
    ASSERT_EQ(exec, QStringList{product + "/lumivex"});

    // Started as the desktop would start it.
    EXPECT_TRUE(staysUp(exec.front(), entry.values["Path"], home()));
}

TEST_F(PackageInstallTest, TheInstallerLiesBesideThePackageAndComesUp) {
    const QString installer = kPackageFolder + "/lumivex-setup";
    ASSERT_TRUE(QFile::exists(installer));
    EXPECT_EQ(QFileInfo(installer).permissions() & kExecutable, kExecutable);
    EXPECT_TRUE(staysUp(installer, sandbox.path(), home()));
    EXPECT_FALSE(QFileInfo::exists(desktop())); // it writes nothing until told to install
}

} // namespace
