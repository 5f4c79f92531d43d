/*
 * Wraps the folder dialog with a fallback title and cleans the blanks off its answer.
 */
#include "installer/folder_browser.h"

#include "platform/folder_dialog_service.h"

QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    // Text of blanks only moves first up to last, and the result is empty.
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

QString browseForFolder(FolderDialogService& dialog, const QString& title,
                        const QString& startFolder) {
    const QString shown = title.isEmpty() ? kDefaultBrowseTitle.toString() : title;
    return trimBlanks(dialog.existingFolder(nullptr, shown, startFolder));
}
