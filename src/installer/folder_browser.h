#pragma once

#include <QString>

class FolderDialog;
class QWidget;

// The arguments of `browseForFolder`, in their usual order.
struct FolderBrowseRequest {
    QString title;             // empty: "请选择一个文件夹"
    bool includeFiles = false; // list files as well as folders
    QString initialFolder;     // preselected when the dialog opens
    bool showEditField = false;
    bool newDialogStyle = true;
    QWidget* owner = nullptr; // no owner: the installer window stays enabled

    // The shell's option bits the request stands for: 0x4000 files, 0x10 edit field, 0x40 new
    // style. The installer's directory button asks for 0x50.
    int shellOptions() const;
};

// The title used when the caller gives none.
inline constexpr QStringView kDefaultBrowseTitle = u"请选择一个文件夹";

// `text` without the blanks at both ends (only U+0020, the blanks a fixed-size path buffer is filled with).
QString trimBlanks(const QString& text);

// Shows the folder dialog and returns the chosen folder's path with blanks trimmed at both ends;
// empty when the dialog was cancelled.
QString browseForFolder(FolderDialog& dialog, FolderBrowseRequest request);
