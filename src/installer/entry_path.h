#pragma once

#include <optional>

#include <QString>
#include <QStringView>

// The place an archive entry may be written to, as a path relative to the target folder with "/"
// separators, or nothing when the name must never be written: empty, absolute ("/x", "\x",
// "\\host"), with a drive letter ("C:x", "C:\x") or with a ".." component, with "/" or "\" as
// separators.
// "." components and repeated separators are dropped; a name left with no component is refused.
std::optional<QString> safeEntryPath(QStringView entryName);

// True when `path` (cleaned) lies strictly inside `folder` (cleaned).
bool liesInside(const QString& folder, const QString& path);
