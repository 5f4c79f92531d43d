/*
 * Drives the installer window with simulated clicks and checks what it shows, what lands on disk
 * and which requests leave it. The fixture supplies scratch folders and two recording services, so
 * messages and folder requests become entries to inspect rather than windows that wait for an
 * answer. A typical test writes a package, starts the window, accepts the agreement, fills in the
 * folder and clicks install. The installation has ended when that click returns, so the checks
 * follow directly. To see the states in between, ProgressWatcher takes a sample at each progress
 * event. Failure tests share their steps through a derived fixture.
 */
#include "installer/installer_window.h"

#include <memory>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "desktop_entry_reader.h"
#include "installer/folder_browser.h"
#include "installer/image_button.h"
#include "installer/installer_texts.h"
#include "installer/zip_component.h"
#include "platform/recording_services.h"
#include "skin/skin.h"
#include "ui_installer_window.h"
#include "zip_fixture.h"

namespace {

// An installer started from a scratch folder ("setup", where the package goes) with a scratch home
// folder and desktop, and recording services.
class InstallerWindowTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // folders. Creating the desktop folder also creates the home folder above it.
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(setupFolder()));
        ASSERT_TRUE(QDir().mkpath(desktopFolder()));
    }
    // The skin is put on the whole application; later tests start from the plain look.
    void TearDown() override { applySkin(0); }

    QString setupFolder() const { return sandbox.filePath("setup"); }
    QString homeFolder() const { return sandbox.filePath("home"); }
    QString desktopFolder() const { return sandbox.filePath("home/Desktop"); }
    QString packagePath() const { return setupFolder() + "/lumivex.zip"; }
    QString launcher() const { return desktopFolder() + "/Lumivex.desktop"; }

    // The window receives the addresses of the fixture's services. The returned pointer is held as
    // a local of the test body, so the window is destroyed before the fixture members it points
    // to.
    std::unique_ptr<InstallerWindow> start() {
        auto window = std::make_unique<InstallerWindow>(InstallerEnvironment{
            setupFolder(), homeFolder(), desktopFolder(), &messages, &folderDialog});
        window->show();
        // Painting needs an exposed window, as on a desktop.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    // The package has to be in place before the install click, not before start(): one test
    // replaces it while the window is open. A failed ASSERT leaves only this helper, so the test
    // goes on with the failure recorded.
    void writePackage(const std::vector<ZipFixtureEntry>& entries) const {
        ASSERT_TRUE(writeZip(packagePath(), entries));
    }

    // The three-entry package: the product folder, the program and its help page.
    void writeGoodPackage() const {
        // The octal numbers are Unix file modes: 040000 marks a folder and 0100000 a regular file,
        // and the last three digits are the permissions. So 0100755 is an executable file and
        // 0100644 one that is not.
        writePackage({unixZipEntry("Lumivex/", {}, 040755),
                      unixZipEntry("Lumivex/lumivex", "#!/bin/sh\n", 0100755),
                      unixZipEntry("Lumivex/bz.html", "<html></html>", 0100644)});
    }

    // Deleted with its contents when the fixture is destroyed, which gives each fixture test empty
    // folders to start from.
    QTemporaryDir sandbox;
    RecordingMessageService messages;
    // Set `chosen` before the click that asks for a folder; an empty value acts as a cancelled
    // dialog. The requests are collected in `asked`.
    RecordingFolderDialogService folderDialog;
};

// QTest sends the events straight to the given button and does no hit test, so a button covered by
// another one still reacts. Which button a user could reach has to be checked separately with
// childAt. A null button ends the helper before the click.
void click(QPushButton* button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// What the window showed at each progress event, seen just after its own handler ran.
struct ProgressSeen {
    int percentage;
    int bar;
    QString text;
    int paints; // paint events of the bar and the progress text so far
};

// Qt calls the slots of a signal in the order they were connected. The watcher connects after the
// window has set up its own handler, so record() finds the bar and the text already updated.
// Create it after the window and before the install click, or events are missed.
class ProgressWatcher : public QObject {
public:
    // Connecting by member function pointer works without Q_OBJECT, as the class declares no
    // signals of its own. The reference to the window is kept, so the window must outlive the
    // watcher; declaring the watcher second in the test sees to that.
    explicit ProgressWatcher(InstallerWindow& window) : window_(window) {
        auto* zip = window.findChild<ZipComponent*>(QStringLiteral("ZIP压缩"));
        EXPECT_NE(zip, nullptr);
        if (zip)
            connect(zip, &ZipComponent::progress, this, &ProgressWatcher::record);
        window.ui().进度条->installEventFilter(this);
        window.ui().进度提示标签->installEventFilter(this);
    }

    std::vector<ProgressSeen> seen;

protected:
    // Counts the paint events of both watched widgets together. Returning false lets each event go
    // on to its widget; returning true would stop the widget from painting.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints_;
        return false;
    }

private:
    // The paint count is a running total, so only the difference between two neighbouring samples
    // tells whether something was painted in between.
    void record(int percentage) {
        seen.push_back(
            {percentage, window_.ui().进度条->value(), window_.ui().进度提示标签->text(), paints_});
    }

    InstallerWindow& window_;
    int paints_ = 0;
};

TEST_F(InstallerWindowTest, WindowHasItsSizePlaceTitleAndPaintedFrame) {
    const auto window = start();
    EXPECT_EQ(window->size(), QSize(519, 399));
    EXPECT_EQ(window->pos(), QPoint(50, 50));
    EXPECT_EQ(window->windowTitle(), "Lumivex安装");
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    // A label without a picture would give a size of 0 by 0 here, so these two checks also show
    // that the pictures were set.
    EXPECT_EQ(window->ui().图片框1->pixmap().size(), QSize(519, 399));
    EXPECT_EQ(window->ui().图片框2->pixmap().size(), QSize(358, 213));
}

TEST_F(InstallerWindowTest, EveryControlIsInItsPlace) {
    const auto window = start();
    struct Expected {
        const char* name;
        const char* parent;
        QRect geometry;
        bool shown;
        const char* text;
    };
    // Each rectangle is relative to the named parent: 编辑框2 at 0, 0 lies at 125, 115 of 图片框1. The
    // accept and install buttons share one rectangle and both count as shown, because isVisible()
    // says nothing about a widget being covered by a sibling.
    const Expected controls[] = {
        {"图片框1", "InstallerWindow", {0, 0, 519, 399}, true, nullptr},
        {"透明标签2",
         "图片框1",
         {35, 88, 456, 24},
         true,
         "您必须同意本安装协议才能继续安装《Lumivex》"},
        {"图片框2", "图片框1", {125, 115, 358, 213}, true, nullptr},
        {"编辑框2", "图片框2", {0, 0, 358, 213}, true, nullptr},
        {"超级按钮_我同意", "图片框1", {335, 336, 77, 24}, true, "我同意"},
        {"超级按钮_安装", "图片框1", {335, 336, 77, 24}, true, "安装"},
        {"超级按钮_上一步", "图片框1", {257, 336, 77, 24}, false, "上一步"},
        {"超级按钮_取消", "图片框1", {413, 336, 77, 24}, true, "取消"},
        {"编辑框1", "图片框1", {48, 44, 328, 20}, false, nullptr},
        {"超级按钮_目录", "图片框1", {413, 42, 77, 24}, false, "安装目录"},
        {"进度条", "图片框1", {36, 365, 356, 16}, false, nullptr},
        {"进度提示标签", "图片框1", {400, 360, 88, 24}, false, "安装进度："},
        {"透明标签1", "图片框1", {496, 3, 24, 16}, true, ""},
    };
    for (const Expected& expected : controls) {
        SCOPED_TRACE(expected.name);
        auto* control = window->findChild<QWidget*>(QString::fromUtf8(expected.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget()->objectName(), QString::fromUtf8(expected.parent));
        EXPECT_EQ(control->geometry(), expected.geometry);
        EXPECT_EQ(control->isVisible(), expected.shown);
        // A null text means that there is no caption to compare. The row must stop here, since a
        // control such as 进度条 is no QLabel and the cast below would give null.
        if (!expected.text)
            continue;
        if (auto* button = qobject_cast<QPushButton*>(control))
            EXPECT_EQ(button->text(), QString::fromUtf8(expected.text));
        else
            EXPECT_EQ(qobject_cast<QLabel*>(control)->text(), QString::fromUtf8(expected.text));
    }
    // The table accepts any QPushButton; this loop asks for the ImageButton type as well.
    for (const char* button :
         {"超级按钮_我同意", "超级按钮_安装", "超级按钮_上一步", "超级按钮_取消", "超级按钮_目录"})
        EXPECT_NE(window->findChild<ImageButton*>(QString::fromUtf8(button)), nullptr) << button;
    EXPECT_EQ(window->ui().透明标签1->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(window->ui().进度条->minimum(), 0);
    EXPECT_EQ(window->ui().进度条->maximum(), 100);
    EXPECT_EQ(window->ui().进度条->value(), 0);
    EXPECT_EQ(window->ui().编辑框1->text(), homeFolder() + "/Lumivex");
    // `ZIP压缩` is the window's extraction component, never shown.
    EXPECT_NE(window->findChild<ZipComponent*>(QStringLiteral("ZIP压缩")), nullptr);
}

TEST_F(InstallerWindowTest, TheAgreementTextIsDefinedWithTheWindow) {
    const auto window = start();
    // Only the heading and the eight clause marks are compared, so the wording between them can
    // change without touching this test.
    const QString text = window->ui().编辑框2->toPlainText();
    EXPECT_TRUE(text.startsWith("\n《Lumivex》最终用户许可协议\n")) << text.left(40).toStdString();
    for (const char* clause : {"一、", "二、", "三、", "四、", "五、", "六、", "七、", "八、"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(clause))) << clause;
    EXPECT_TRUE(window->ui().编辑框2->isReadOnly());
}

TEST_F(InstallerWindowTest, AttachesSkinFive) {
    const auto window = start();
    EXPECT_EQ(qApp->styleSheet(), skinStyleSheet(5));
    // Two empty style sheets would be equal too, so this check is what shows that a skin was
    // applied.
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
}

TEST_F(InstallerWindowTest, AtStartOnlyTheAcceptButtonIsReachable) {
    const auto window = start();
    auto& ui = window->ui();
    // Both buttons fill the same rectangle, so one point serves for both: the middle of 335, 336,
    // 77 by 24 is 373, 347. childAt returns the topmost visible child there, which must change
    // from the accept button to the install button.
    const QPoint buttonMiddle = ui.超级按钮_安装->geometry().center();
    EXPECT_EQ(ui.图片框1->childAt(buttonMiddle), ui.超级按钮_我同意);
    click(ui.超级按钮_我同意);
    EXPECT_EQ(ui.图片框1->childAt(buttonMiddle), ui.超级按钮_安装);
}

TEST_F(InstallerWindowTest, SwitchesBetweenTheAgreementAndTheDirectoryScreens) {
    const auto window = start();
    auto& ui = window->ui();
    // The second round starts from a window that has already been switched there and back, so it
    // fails if the way back leaves anything of the directory screen behind.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        click(ui.超级按钮_我同意);
        EXPECT_TRUE(ui.超级按钮_上一步->isVisible());
        EXPECT_TRUE(ui.编辑框1->isVisible());
        EXPECT_TRUE(ui.超级按钮_目录->isVisible());
        EXPECT_FALSE(ui.超级按钮_我同意->isVisible());
        EXPECT_FALSE(ui.编辑框2->isVisible());
        EXPECT_TRUE(ui.超级按钮_安装->isVisible());
        EXPECT_TRUE(ui.图片框2->isVisible()); // its picture shows now
        EXPECT_EQ(ui.透明标签2->text(), "选择程序安装目录点击安装按钮开始安装");
        // Typed on one screen and read back after the return to the other: switching must not put
        // the default folder back into the field.
        ui.编辑框1->setText("/typed/by/hand");

        click(ui.超级按钮_上一步);
        EXPECT_FALSE(ui.超级按钮_上一步->isVisible());
        EXPECT_FALSE(ui.编辑框1->isVisible());
        EXPECT_FALSE(ui.超级按钮_目录->isVisible());
        EXPECT_TRUE(ui.超级按钮_我同意->isVisible());
        EXPECT_TRUE(ui.编辑框2->isVisible());
        EXPECT_EQ(ui.透明标签2->text(), "您必须同意本安装协议才能继续安装《Lumivex》");
        EXPECT_EQ(ui.编辑框1->text(), "/typed/by/hand");
        // Neither switch touches the progress row or the install caption.
        EXPECT_FALSE(ui.进度条->isVisible());
        EXPECT_FALSE(ui.进度提示标签->isVisible());
        EXPECT_EQ(ui.超级按钮_安装->text(), "安装");
    }
}

TEST_F(InstallerWindowTest, TheDirectoryButtonAsksForAFolderWithoutAnOwner) {
    const auto window = start();
    click(window->ui().超级按钮_我同意);
    folderDialog.chosen = "/chosen/folder";
    click(window->ui().超级按钮_目录);
    // ASSERT rather than EXPECT, because front() on an empty list is undefined behaviour.
    ASSERT_EQ(folderDialog.asked.size(), 1u);
    const auto& request = folderDialog.asked.front();
    EXPECT_EQ(request.title, "选择安装目录");
    EXPECT_EQ(request.startFolder, QString());
    EXPECT_EQ(request.parent, nullptr);                        // the installer window stays usable
    EXPECT_EQ(window->ui().编辑框1->text(), "/chosen/folder"); // used unchanged
}

TEST_F(InstallerWindowTest, CancellingTheFolderDialogWritesTheDefault) {
    const auto window = start();
    click(window->ui().超级按钮_我同意);
    // Puts something other than the default into the field first; otherwise a cancel that changed
    // nothing would look the same as one that writes the default.
    window->ui().编辑框1->setText("/typed/by/hand");
    folderDialog.chosen.clear();
    click(window->ui().超级按钮_目录);
    EXPECT_EQ(window->ui().编辑框1->text(), homeFolder() + "/Lumivex");
}

TEST_F(InstallerWindowTest, AChosenFolderIsTrimmedOfBlanks) {
    const auto window = start();
    click(window->ui().超级按钮_我同意);
    // The three blanks in front and the two behind are dropped, while the one inside the name
    // stays.
    folderDialog.chosen = "   /tmp/My Folder  ";
    click(window->ui().超级按钮_目录);
    EXPECT_EQ(window->ui().编辑框1->text(), "/tmp/My Folder");
    // Four blanks trim down to nothing, and nothing is treated like a cancelled dialog, so the
    // default folder comes back.
    folderDialog.chosen = "    ";
    click(window->ui().超级按钮_目录);
    EXPECT_EQ(window->ui().编辑框1->text(), homeFolder() + "/Lumivex");
}

// Only spaces count as blanks. Trimming the answer below removes the outer space on each side and
// stops at the tabs, which stay in the result. The empty title passed in is what brings up the
// default one.
TEST(FolderBrowser, UsesTheDefaultTitleAndTrimsOnlyBlanks) {
    RecordingFolderDialogService dialog;
    dialog.chosen = " \t/x y\t ";
    EXPECT_EQ(browseForFolder(dialog, QString(), "/start"), "\t/x y\t");
    ASSERT_EQ(dialog.asked.size(), 1u);
    EXPECT_EQ(dialog.asked.front().title, "请选择一个文件夹");
    EXPECT_EQ(dialog.asked.front().startFolder, "/start");
}

TEST_F(InstallerWindowTest, CancelEndsOnClick) {
    const auto window = start();
    QSignalSpy exits(window.get(), &InstallerWindow::exitRequested);
    click(window->ui().超级按钮_取消);
    ASSERT_EQ(exits.count(), 1);
    // The first front() is the first emission and the second its first argument, so the request to
    // end carries the value 0.
    EXPECT_EQ(exits.front().front().toInt(), 0);
}

TEST_F(InstallerWindowTest, TheCloseMarkEndsOnPressBeforeRelease) {
    const auto window = start();
    QSignalSpy exits(window.get(), &InstallerWindow::exitRequested);
    // The right button must do nothing. The left button then ends on the press, and the count
    // staying at 1 after the release shows that the release does not ask a second time.
    QTest::mousePress(window->ui().透明标签1, Qt::RightButton);
    EXPECT_EQ(exits.count(), 0);
    QTest::mousePress(window->ui().透明标签1, Qt::LeftButton);
    EXPECT_EQ(exits.count(), 1);
    QTest::mouseRelease(window->ui().透明标签1, Qt::LeftButton);
    EXPECT_EQ(exits.count(), 1);
}

TEST_F(InstallerWindowTest, TheTitleBarDragsTheWindow) {
    const auto window = start();
    QWidget* picture = window->ui().图片框1;
    const QPointF grab(100, 10);
    QMouseEvent press(QEvent::MouseButtonPress, grab, window->mapToGlobal(grab), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(picture, &press);
    // The move event keeps the local position of the press and differs only in its global one, so
    // the distance has to come from global coordinates. The window starts at 50, 50, and moving by
    // 20, 30 takes it to 70, 80.
    const QPointF moved = window->mapToGlobal(grab) + QPointF(20, 30);
    QMouseEvent move(QEvent::MouseMove, grab, moved, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(picture, &move);
    EXPECT_EQ(window->pos(), QPoint(70, 80));
}

TEST_F(InstallerWindowTest, TheLauncherTargetIsTheProgramUnderTheFolder) {
    const auto window = start();
    window->ui().编辑框1->setText("/opt/My Apps");
    // The part after the typed folder matches the entry name inside the package, Lumivex/lumivex.
    // If the layout of the package changes, the launcher target has to change with it.
    EXPECT_EQ(window->targetPath(), "/opt/My Apps/Lumivex/lumivex");
    // A slash at the end of the folder must not lead to a double slash in the target.
    window->ui().编辑框1->setText("/opt/My Apps/");
    EXPECT_EQ(window->targetPath(), "/opt/My Apps/Lumivex/lumivex");
    // A relative folder is unpacked below the working folder: the launcher needs it absolute.
    window->ui().编辑框1->setText("apps");
    EXPECT_EQ(window->targetPath(), QDir::currentPath() + "/apps/Lumivex/lumivex");
}

TEST_F(InstallerWindowTest, InstallsShowsTheFinishedScreenAndWritesTheLauncher) {
    writeGoodPackage();
    const auto window = start();
    auto& ui = window->ui();
    ProgressWatcher watcher(*window);
    QSignalSpy exits(window.get(), &InstallerWindow::exitRequested);
    click(ui.超级按钮_我同意);
    // The blank in the folder name is needed for the check of the Exec line further down.
    const QString folder = sandbox.filePath("Program Files");
    ui.编辑框1->setText(folder);
    click(ui.超级按钮_安装);

    // Three entries give four events: 0 first, then one, two and three thirds in whole percent,
    // rounded down to 33, 66 and 100.
    ASSERT_EQ(watcher.seen.size(), 4u);
    const int percentages[] = {0, 33, 66, 100};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(watcher.seen[i].percentage, percentages[i]);
        EXPECT_EQ(watcher.seen[i].bar, percentages[i]);
    }
    EXPECT_EQ(watcher.seen[0].text, "安装进度：0%");
    EXPECT_EQ(watcher.seen[2].text, "安装进度：66%");
    // By the event for 100 the text has already changed to the finished one, so no sample shows
    // "100%".
    EXPECT_EQ(watcher.seen[3].text, "安装完成！");

    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(ui.超级按钮_安装->text(), "完成");
    EXPECT_EQ(ui.进度提示标签->text(), "安装完成！");
    EXPECT_EQ(ui.透明标签2->text(), "安装完成,点击完成按钮退出");
    EXPECT_FALSE(ui.超级按钮_上一步->isVisible());
    EXPECT_FALSE(ui.编辑框1->isVisible());
    EXPECT_FALSE(ui.超级按钮_目录->isVisible());
    EXPECT_TRUE(ui.进度条->isVisible());
    EXPECT_EQ(ui.进度条->value(), 100);

    const QString program = folder + "/Lumivex/lumivex";
    EXPECT_EQ(fileBytes(program), "#!/bin/sh\n");
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    EXPECT_TRUE(QFile::exists(packagePath())); // the package stays
    const DesktopEntry entry = DesktopEntry::read(launcher());
    // A blank separates arguments in an Exec line, so the program path needs quoting there.
    // Written without it, "Program Files" would split the path and the list would hold two
    // arguments.
    EXPECT_EQ(DesktopEntry::execArguments(entry.values["Exec"]), QStringList{program});
    EXPECT_EQ(entry.values["Path"], folder + "/Lumivex/");

    // Finishing does not end the installer by itself. The same button has changed its role, and
    // only the next click on it asks to end.
    EXPECT_EQ(exits.count(), 0);
    click(ui.超级按钮_安装); // now 完成
    EXPECT_EQ(exits.count(), 1);
}

TEST_F(InstallerWindowTest, RepaintsTheProgressDuringTheExtraction) {
    writePackage(numberedEntries(5));
    const auto window = start();
    ProgressWatcher watcher(*window);
    click(window->ui().超级按钮_我同意);
    window->ui().编辑框1->setText(sandbox.filePath("target"));
    click(window->ui().超级按钮_安装);
    ASSERT_EQ(watcher.seen.size(), 6u);
    // The click returns only after the extraction, so paints counted between two events come from
    // repainting done while it runs. Five entries give six events, and each must find a higher
    // count than the one before.
    for (size_t i = 1; i < watcher.seen.size(); ++i)
        EXPECT_GT(watcher.seen[i].paints, watcher.seen[i - 1].paints) << i;
    // The progress row is hidden until the install click, so a count above zero shows that it was
    // drawn by the time of the first event.
    EXPECT_GT(watcher.seen[0].paints, 0);
}

TEST_F(InstallerWindowTest, InstallingTwiceReplacesTheEarlierInstallation) {
    writeGoodPackage();
    const QString folder = sandbox.filePath("again");
    ASSERT_TRUE(QDir().mkpath(folder + "/Lumivex"));
    ASSERT_TRUE(writeFileBytes(folder + "/Lumivex/lumivex", "earlier"));
    // The earlier program has other content and may only be read by its owner. An ordinary user
    // cannot open such a file for writing, so writing over it in place would not be enough.
    ASSERT_TRUE(QFile::setPermissions(folder + "/Lumivex/lumivex", QFileDevice::ReadOwner));
    const auto window = start();
    click(window->ui().超级按钮_我同意);
    window->ui().编辑框1->setText(folder);
    click(window->ui().超级按钮_安装);
    EXPECT_EQ(window->ui().超级按钮_安装->text(), "完成");
    EXPECT_EQ(fileBytes(folder + "/Lumivex/lumivex"), "#!/bin/sh\n");
}

// A failed installation shows a message and keeps the installing screen.
class InstallerFailureTest : public InstallerWindowTest {
protected:
    // Takes the window from its first screen to the end of one attempt. The attempt is over on
    // return, so callers check the message and the screen right away.
    void install(InstallerWindow& window, const QString& folder) {
        click(window.ui().超级按钮_我同意);
        window.ui().编辑框1->setText(folder);
        click(window.ui().超级按钮_安装);
    }

    // `percentage` is the last value reported before the failure: the bar and its text stay where
    // they stopped and are not reset or hidden.
    void expectStillInstalling(InstallerWindow& window, int percentage) {
        auto& ui = window.ui();
        EXPECT_EQ(ui.超级按钮_安装->text(), "安装");
        EXPECT_TRUE(ui.进度条->isVisible());
        EXPECT_TRUE(ui.进度提示标签->isVisible());
        EXPECT_EQ(ui.进度条->value(), percentage);
        // arg() replaces only %1, and the last percent sign stays as it is: 0 gives "安装进度：0%".
        EXPECT_EQ(ui.进度提示标签->text(), QStringLiteral("安装进度：%1%").arg(percentage));
        EXPECT_EQ(ui.透明标签2->text(), "选择程序安装目录点击安装按钮开始安装");
        EXPECT_TRUE(ui.编辑框1->isVisible());
        EXPECT_TRUE(ui.超级按钮_上一步->isVisible());
        EXPECT_FALSE(QFile::exists(launcher()));
    }

    // Expects exactly one message. With none it returns an empty text, so the caller's comparison
    // fails without reading from an empty list.
    QString onlyMessage() {
        EXPECT_EQ(messages.shown.size(), 1u);
        if (messages.shown.empty())
            return {};
        EXPECT_EQ(messages.shown.front().title, "提示");
        return messages.shown.front().text;
    }
};

TEST_F(InstallerFailureTest, AMissingPackage) {
    const auto window = start();
    install(*window, sandbox.filePath("target"));
    EXPECT_EQ(onlyMessage(), "找不到安装包：\n" + packagePath());
    // The progress row appears and stands at 0 even when there is no package to unpack.
    expectStillInstalling(*window, 0);
}

TEST_F(InstallerFailureTest, AFileThatIsNotAZipArchive) {
    ASSERT_TRUE(writeFileBytes(packagePath(), "not an archive"));
    const auto window = start();
    install(*window, sandbox.filePath("target"));
    EXPECT_EQ(onlyMessage(), "安装包不是有效的ZIP压缩文件：\n" + packagePath());
    expectStillInstalling(*window, 0);
}

TEST_F(InstallerFailureTest, AFolderThatCannotBeCreated) {
    writeGoodPackage();
    // A plain file sits where a parent folder is needed. This stops the creation of "file/Lumivex"
    // whatever rights the user running the tests has, which a write-protected folder would not do
    // for root.
    ASSERT_TRUE(writeFileBytes(sandbox.filePath("file"), "in the way"));
    const auto window = start();
    const QString folder = sandbox.filePath("file/Lumivex");
    install(*window, folder);
    EXPECT_EQ(onlyMessage(), "无法创建安装目录：\n" + folder);
    expectStillInstalling(*window, 0);
}

TEST_F(InstallerFailureTest, AnEmptyFolder) {
    // The package is good, so the empty field alone causes the failure. Unlike a cancelled folder
    // dialog, it is not replaced by the default folder.
    writeGoodPackage();
    const auto window = start();
    install(*window, QString());
    EXPECT_EQ(onlyMessage(), "请填写安装目录。");
    expectStillInstalling(*window, 0);
}

TEST_F(InstallerFailureTest, AFailedEntryShowsNoFinishedScreenAndWritesNoLauncher) {
    writePackage({unixZipEntry("Lumivex/lumivex", "program", 0100755),
                  zipEntry("../outside.txt", "escaped"), zipEntry("Lumivex/bz.html", "help")});
    const auto window = start();
    install(*window, sandbox.filePath("target"));
    const QString message = onlyMessage();
    EXPECT_TRUE(message.startsWith("安装未完成")) << message.toStdString();
    EXPECT_TRUE(message.contains("../outside.txt")) << message.toStdString();
    expectStillInstalling(*window, 0); // the program entry reported 0; nothing after the failure
    // Seen from the target folder, "../outside.txt" is a file directly in the sandbox, so that is
    // where an escaped entry would appear.
    EXPECT_FALSE(QFile::exists(sandbox.filePath("outside.txt")));

    // Going back from the installing screen keeps the progress row.
    click(window->ui().超级按钮_上一步);
    EXPECT_TRUE(window->ui().进度条->isVisible());
    EXPECT_TRUE(window->ui().进度提示标签->isVisible());
    EXPECT_TRUE(window->ui().超级按钮_我同意->isVisible());

    // A mended package installs on the next click.
    writeGoodPackage();
    click(window->ui().超级按钮_我同意);
    // The folder is not typed again: the field has kept it through the failure and both switches.
    // The package is read anew at this click, so the window needs no restart.
    click(window->ui().超级按钮_安装);
    EXPECT_EQ(window->ui().超级按钮_安装->text(), "完成");
    EXPECT_TRUE(QFile::exists(launcher()));
}

TEST(FailureMessage, NamesTheReasonOfAFailedEntry) {
    ExtractionResult result;
    result.error = ExtractionError::EntryFailed;
    result.entryName = "secret.txt";
    result.entryProblem = EntryProblem::Encrypted;
    EXPECT_EQ(failureMessage(result, "/p/lumivex.zip", "/f"),
              "安装未完成：安装包中的文件“secret.txt”已加密，无法解压。\n"
              "安装目录中原有的文件没有改动。");
    // The error kind and the entry name stay from above; only the problem changes, and with it a
    // detail text that has to show up in the message.
    result.entryProblem = EntryProblem::WriteFailed;
    result.detail = "No space left on device";
    EXPECT_TRUE(failureMessage(result, "/p/lumivex.zip", "/f").contains("No space left on device"));
    // A result without an error gives an empty text, so there is nothing to show after a success.
    EXPECT_TRUE(failureMessage(ExtractionResult{}, "/p", "/f").isEmpty());
}

TEST(InstallerEnvironment, PackageBesideTheInstallerAndDefaultFolderInTheHome) {
    InstallerEnvironment environment;
    environment.installerDirectory = "/media/usb/setup";
    environment.homeDirectory = "/home/someone";
    // Both paths are compared as text, so none of these folders has to exist.
    EXPECT_EQ(environment.packagePath(), "/media/usb/setup/lumivex.zip");
    EXPECT_EQ(environment.defaultInstallFolder(), "/home/someone/Lumivex");
}

} // namespace
