#pragma once

#include <QString>
#include <QStringView>

// Caption and filter of one of the window's file dialogs. Filters are kept in the
// "description|pattern|description|pattern" form the program's settings and texts use;
// qtFileFilter() turns them into what QFileDialog takes.
struct FileDialogSpec {
    QStringView title;
    QStringView filter;
    // Save dialogs only: the extension belonging to each filter entry, "|" separated, same order.
    QStringView defaultExtensions;
};

// Loads the subject photo (通用对话框加载).
inline constexpr FileDialogSpec kSubjectDialog{
    u"加载图片", u"JPGE(*.jpg)|*.jpg|BMP(*.bmp)|*.bmp|GIF(*.gif)|*.gif|TIFF(*.tiff)|*.tiff", {}};

// Loads a picture to pick the key colour from (通用对话框取色图).
inline constexpr FileDialogSpec kPickDialog{
    u"加载图片",
    u"JPGE(*.jpg)|*.jpg|BMP(*.bmp)|*.bmp|GIF(*.gif)|*.gif|PNG(*.png)|*.png|TIFF(*.tiff)|*.tiff",
    {}};

// Saves the composed picture (保存文件通用对话框).
inline constexpr FileDialogSpec kSaveDialog{
    u"保存转换后的文件",
    u"JPGE(*.jpg)|*.jpg|BMP(*.bmp)|*.bmp|GIF(*.gif)|*.gif|PNG(*.png)|*.png|TIFF(*.tiff)|*.tiff",
    u".jpg|.bmp|.gif|.png|.tiff"};

// "JPGE(*.jpg)|*.jpg|BMP(*.bmp)|*.bmp" -> "JPGE(*.jpg);;BMP(*.bmp)". A description that does not
// already end in its patterns gets them appended ("Pictures|*.jpg;*.bmp" -> "Pictures (*.jpg
// *.bmp)"), since Qt reads the patterns from the last parentheses. A description without a pattern
// is dropped; blank entries are skipped.
QString qtFileFilter(QStringView filter);
