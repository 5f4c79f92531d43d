/*
 * Drives the folder dialog without a user. existingFolder returns only once the dialog is closed,
 * so each test queues its answer on a zero timer before making the call. The dialog's event loop
 * then fires the timer, and the answer finds the open dialog among the top-level windows and
 * rejects or accepts it.
 */
#include "platform/folder_dialog_service.h"

#include <functional>

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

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
    // The lambda holds its own copy of `answer`, because this function has returned by the time
    // the timer fires.
    QTimer::singleShot(0, [answer] {
        QFileDialog* dialog = openFolderDialog();
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
}

TEST(QtFolderDialogService, LeavesTheOtherWindowsUsableAndReturnsNothingWhenCancelled) {
    QtFolderDialogService dialogs;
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
    EXPECT_EQ(dialogs.existingFolder(nullptr, QStringLiteral("选择安装目录"), QString()),
              QString());
    // Without this flag the checks inside the answer could be skipped unnoticed.
    EXPECT_TRUE(answered);
    EXPECT_EQ(openFolderDialog(), nullptr);
}

TEST(QtFolderDialogService, ReturnsTheChosenFolder) {
    QTemporaryDir folder;
    QtFolderDialogService dialogs;
    whenTheDialogOpens([](QFileDialog& dialog) {
        // QFileDialog makes accept() protected, so it is called through QDialog, where it is
        // public.
        static_cast<QDialog&>(dialog).accept(); // as the OK button does
    });
    EXPECT_EQ(dialogs.existingFolder(nullptr, QStringLiteral("title"), folder.path()),
              folder.path());
}

} // namespace
