/*
 * Checks how `qtFileFilter` turns a filter of alternating descriptions and patterns, separated by
 * bars, into Qt's form with entries joined by `;;`. It also compares the save dialog's converted
 * entries with its extension list, which must agree position by position.
 */
#include "app/file_dialog_specs.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(FileDialogSpecs, PipeFiltersBecomeQtFilters) {
    struct Case {
        QStringView pipeForm;
        const char* qtForm;
    };
    // In `Pictures|*.jpg;*.bmp` the description names no pattern, so the patterns are added in
    // brackets; in `BMP(*.bmp)|*.bmp` it already does, so the description stands alone.
    const Case cases[] = {
        {kSubjectDialog.filter, "JPGE(*.jpg);;BMP(*.bmp);;GIF(*.gif);;TIFF(*.tiff)"},
        {kPickDialog.filter, "JPGE(*.jpg);;BMP(*.bmp);;GIF(*.gif);;PNG(*.png);;TIFF(*.tiff)"},
        // Patterns not named in the description are appended for Qt to read.
        {u"Pictures|*.jpg;*.bmp", "Pictures (*.jpg *.bmp)"},
        {u" JPEG | *.jpg ; *.jpeg ", "JPEG (*.jpg *.jpeg)"},
        {u"All files|*.*", "All files (*.*)"},
        {u"JPEG(*.jpg;*.jpeg)|*.jpg;*.jpeg", "JPEG(*.jpg;*.jpeg) (*.jpg *.jpeg)"},
        {u"|*.png", "(*.png)"},
        // Entries without patterns, a dangling description and blanks give nothing.
        {u"BMP(*.bmp)|*.bmp|Broken", "BMP(*.bmp)"},
        {u"Empty||GIF(*.gif)|*.gif", "GIF(*.gif)"},
        {u"", ""},
        {u"|", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qtFileFilter(c.pipeForm), QString::fromUtf8(c.qtForm))
            << c.pipeForm.toString().toStdString();
}

TEST(FileDialogSpecs, SaveDialogHasOneDefaultExtensionPerFilterEntry) {
    const QStringList entries = qtFileFilter(kSaveDialog.filter).split(QStringLiteral(";;"));
    const QList<QStringView> extensions = kSaveDialog.defaultExtensions.split(u'|');
    // The loop indexes both lists with `i`, so a size mismatch must stop the test here.
    ASSERT_EQ(entries.size(), extensions.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        EXPECT_TRUE(entries[i].contains(QStringLiteral("(*%1)").arg(extensions[i])))
            << entries[i].toStdString();
}

} // namespace
