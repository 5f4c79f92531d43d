/*
 * Checks how qtFileFilter turns a string of descriptions and patterns separated by pipes into the
 * list Qt's file dialogs take, with entries joined by ";;". One table holds each input with the
 * exact text expected.
 */
#include "platform/file_filter.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(FileFilter, PipeFiltersBecomeQtFilters) {
    struct Case {
        QStringView pipeForm;
        const char* qtForm;
    };
    // Blanks around both parts are dropped and semicolons between patterns become spaces, so "
    // JPEG | *.jpg ; *.jpeg " gives "JPEG (*.jpg *.jpeg)".
    const Case cases[] = {
        {u"JPGE(*.jpg)|*.jpg|BMP(*.bmp)|*.bmp|GIF(*.gif)|*.gif|TIFF(*.tiff)|*.tiff",
         "JPGE(*.jpg);;BMP(*.bmp);;GIF(*.gif);;TIFF(*.tiff)"},
        {u"JPGE(*.jpg)|*.jpg|BMP(*.bmp)|*.bmp|GIF(*.gif)|*.gif|PNG(*.png)|*.png|TIFF(*.tiff)|*.tiff",
         "JPGE(*.jpg);;BMP(*.bmp);;GIF(*.gif);;PNG(*.png);;TIFF(*.tiff)"},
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
    // EXPECT_EQ lets the loop run on after a mismatch, so the input is streamed to tell which row
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(qtFileFilter(c.pipeForm), QString::fromUtf8(c.qtForm))
            << c.pipeForm.toString().toStdString();
}

} // namespace
