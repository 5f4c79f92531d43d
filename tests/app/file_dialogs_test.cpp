/*
 * Checks that the subject, pick and save dialog filters convert to something non-empty for Qt, and
 * that the save dialog's extensions line up with its filter entries.
 */
#include "app/file_dialogs.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include "platform/file_filter.h"

namespace {

TEST(FileDialogs, EveryDialogFilterBecomesAQtFilter) {
    for (const FileDialogTexts& dialog : {kSubjectDialog, kPickDialog, kSaveDialog})
        EXPECT_FALSE(qtFileFilter(dialog.filter).isEmpty()) << dialog.filter.toString().toStdString();
}

TEST(FileDialogs, SaveDialogHasOneDefaultExtensionPerFilterEntry) {
    const QStringList entries = qtFileFilter(kSaveDialog.filter).split(QStringLiteral(";;"));
    const QList<QStringView> extensions = kSaveDialog.defaultExtensions.split(u'|');
    ASSERT_EQ(entries.size(), extensions.size());
    // Entry `i` must contain its own extension in brackets, so reordering just one of the two
    // lists fails.
    for (qsizetype i = 0; i < entries.size(); ++i)
        EXPECT_TRUE(entries[i].contains(QStringLiteral("(*%1)").arg(extensions[i])))
            << entries[i].toStdString();
}

} // namespace
