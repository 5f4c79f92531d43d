/*
 * Checks the real folder dialog and the painted button against live Qt widgets. The dialog tests
 * queue an answer with a zero timer and then call existingFolder, which waits in an event loop, so
 * the answer runs while that call is still open. The order matters: an answer queued after the
 * call would come too late to close the dialog. The button test grabs the widget into an image and
 * reads single pixels.
 */
#include "installer/installer_services.h"

#include <functional>

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "installer/folder_browser.h"
#include "installer/image_button.h"

namespace {

// The folder dialog that is open now, or null.
QFileDialog* openFolderDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Runs `answer` on the dialog once it is open, from inside the dialog's own event loop.
void whenTheDialogOpens(std::function<void(QFileDialog&)> answer) {
    // The timer only queues the lambda; it fires once existingFolder runs an event loop. `answer`
    // is captured by value because the parameter is gone by then.
    QTimer::singleShot(0, [answer] {
        QFileDialog* dialog = openFolderDialog();
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
}

TEST(QtFolderDialog, LeavesTheOtherWindowsUsableAndReturnsNothingWhenCancelled) {
    QtFolderDialog dialogs;
    FolderBrowseRequest request;
    request.title = QStringLiteral("选择安装目录");
    request.showEditField = true;
    bool answered = false;
    whenTheDialogOpens([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "选择安装目录");
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(dialog.testOption(QFileDialog::ShowDirsOnly));
        EXPECT_EQ(dialog.windowModality(), Qt::NonModal);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        answered = true;
        dialog.reject();
    });
    EXPECT_EQ(dialogs.existingFolder(request), QString());
    // An empty result alone would also fit a call that never opened a dialog; the flag rules that
    // out.
    EXPECT_TRUE(answered);
    EXPECT_EQ(openFolderDialog(), nullptr);
}

TEST(QtFolderDialog, ReturnsTheChosenFolder) {
    QTemporaryDir folder;
    QtFolderDialog dialogs;
    FolderBrowseRequest request;
    request.initialFolder = folder.path();
    request.includeFiles = true;
    whenTheDialogOpens([](QFileDialog& dialog) {
        EXPECT_FALSE(dialog.testOption(QFileDialog::ShowDirsOnly));
        // QFileDialog makes accept() protected, so the call goes through the public slot of
        // QDialog and still reaches the override.
        static_cast<QDialog&>(dialog).accept(); // as the OK button does
    });
    EXPECT_EQ(dialogs.existingFolder(request), folder.path());
}

TEST(ImageButton, PaintsItsFaceAndCaption) {
    ImageButton button;
    button.resize(77, 24);
    button.setText(QStringLiteral("安装"));
    const QImage normal = button.grab().toImage();
    const QColor face = normal.pixelColor(6, 6);
    EXPECT_GT(face.red(), 200);
    EXPECT_LT(face.blue(), 140);
    button.setEnabled(false);
    const QColor disabled = button.grab().toImage().pixelColor(6, 6);
    EXPECT_LT(disabled.red(), 100);
    // The caption is drawn in the middle: some pixel there is dark.
    bool dark = false;
    for (int x = 20; x < 57 && !dark; ++x)
        dark = normal.pixelColor(x, 12).lightness() < 100;
    EXPECT_TRUE(dark);
}

} // namespace
