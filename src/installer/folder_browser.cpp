#include "installer/folder_browser.h"

#include "installer/installer_services.h"

namespace {

constexpr int kIncludeFiles = 0x4000;
constexpr int kEditField = 0x10;
constexpr int kNewDialogStyle = 0x40;

} // namespace

int FolderBrowseRequest::shellOptions() const {
    return (includeFiles ? kIncludeFiles : 0) | (showEditField ? kEditField : 0) |
           (newDialogStyle ? kNewDialogStyle : 0);
}

QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

QString browseForFolder(FolderDialog& dialog, FolderBrowseRequest request) {
    if (request.title.isEmpty())
        request.title = kDefaultBrowseTitle.toString();
    return trimBlanks(dialog.existingFolder(request));
}
