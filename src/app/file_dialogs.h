#pragma once

#include <QString>
#include <QStringView>

// Caption and filter of one of the window's file dialogs, the filter in the
// "description|pattern|description|pattern" form (qtFileFilter() makes Qt's form of it).
struct FileDialogTexts {
    QStringView title;
    QStringView filter;
    // Save dialogs only: the extension belonging to each filter entry, "|" separated, same order.
    QStringView defaultExtensions;
};

// Loads the subject photo (通用对话框加载), or an edit record kept beside a saved picture.
inline constexpr FileDialogTexts kSubjectDialog{
    u"加载图片",
    u"JPGE(*.jpg *.jpeg)|*.jpg;*.jpeg|BMP(*.bmp)|*.bmp|GIF(*.gif)|*.gif|"
    u"TIFF(*.tiff *.tif)|*.tiff;*.tif|PNG(*.png)|*.png|Lumivex 编辑记录(*.lumivex)|*.lumivex",
    {}};

// Loads a picture to pick the key colour from (通用对话框取色图).
inline constexpr FileDialogTexts kPickDialog{
    u"加载图片",
    u"JPGE(*.jpg)|*.jpg|BMP(*.bmp)|*.bmp|GIF(*.gif)|*.gif|PNG(*.png)|*.png|TIFF(*.tiff)|*.tiff",
    {}};

// Saves the composed picture (保存文件通用对话框).
inline constexpr FileDialogTexts kSaveDialog{
    u"保存转换后的文件",
    u"JPGE(*.jpg)|*.jpg|BMP(*.bmp)|*.bmp|GIF(*.gif)|*.gif|PNG(*.png)|*.png|TIFF(*.tiff)|*.tiff",
    u".jpg|.bmp|.gif|.png|.tiff"};
