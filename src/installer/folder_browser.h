#pragma once

#include <QString>
#include <QStringView>

class FolderDialogService;

// The title used when the caller gives none.
inline constexpr QStringView kDefaultBrowseTitle = u"请选择一个文件夹";

// `text` without the blanks (U+0020 only) at both ends.
QString trimBlanks(const QString& text);

// Asks for a folder without an owner window, so the caller's window stays usable while the dialog
// is open, and returns the chosen folder's path with blanks trimmed at both ends; empty when the
// dialog was cancelled. An empty title becomes kDefaultBrowseTitle.
QString browseForFolder(FolderDialogService& dialog, const QString& title,
                        const QString& startFolder = {});
