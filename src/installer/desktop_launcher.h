#pragma once

#include <QString>

// The desktop launcher (`createShortcut`): a freedesktop Desktop Entry "<name>.desktop" in the
// desktop folder.

// What the launcher starts and how it looks.
struct ShortcutRequest {
    QString name;
    QString targetPath;
    QString arguments;   // appended to the command as given
    QString icon;        // an icon file's path or a theme icon name; empty: see iconFor
    QString description; // the Comment
};

// The icon for a target without an extension when no icon is given: the generic program icon of
// the icon theme.
inline constexpr QStringView kGenericProgramIcon = u"application-x-executable";

// The launcher file for `name`: the name's file name without its extension when it holds a path
// separator, then ".desktop" unless the name already holds ".desktop" in any letter case.
QString launcherPath(const QString& desktopFolder, const QString& name);

// The target path as one argument of an Exec key: quoted when it holds a character the Desktop
// Entry specification reserves, with '"', '`', '$' and '\' escaped inside the quotes, and '%'
// doubled. (The string escaping of the whole value is done by desktopEntryText.)
QString execArgument(const QString& path);

// The text of the launcher for `request`, with `workingFolder` as its Path. Lines:
// [Desktop Entry], Type=Application, Name, Comment, Exec, Path, Icon, Terminal=false.
QString desktopEntryText(const ShortcutRequest& request, const QString& workingFolder);

// Writes the launcher into `desktopFolder`, creating the folder when it is missing, replacing a
// launcher of the same name, and makes it executable. False, with `error` (when given) saying
// why, when the target path has fewer than two "/"-separated parts, the desktop folder is not
// given or cannot be made, or the file cannot be written.
bool createShortcut(const QString& desktopFolder, const ShortcutRequest& request,
                    QString* error = nullptr);
