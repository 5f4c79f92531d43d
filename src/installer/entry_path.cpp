/*
 * Decides by text alone, without touching the disk or resolving links, where an entry may land and
 * whether a path stays below a folder.
 */
#include "installer/entry_path.h"

#include <QDir>
#include <QStringList>

namespace {

bool startsWithDriveLetter(QStringView name) {
    return name.size() >= 2 && name[1] == u':' &&
           ((name[0] >= u'A' && name[0] <= u'Z') || (name[0] >= u'a' && name[0] <= u'z'));
}

} // namespace

std::optional<QString> safeEntryPath(QStringView entryName) {
    QString name = entryName.toString();
    name.replace(u'\\', u'/');
    if (name.isEmpty() || name.startsWith(u'/') || startsWithDriveLetter(name))
        return std::nullopt;
    QStringList kept;
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
        // Refused even where it would cancel out, as in a/../b.
        if (part == u"..")
            return std::nullopt;
        if (part != u".")
            kept.append(part);
    }
    if (kept.isEmpty())
        return std::nullopt;
    return kept.join(u'/');
}

bool liesInside(const QString& folder, const QString& path) {
    QString base = QDir::cleanPath(folder);
    // The closing separator keeps /opt/app2 from counting as inside /opt/app.
    if (!base.endsWith(u'/'))
        base += u'/';
    const QString cleaned = QDir::cleanPath(path);
    return cleaned.size() > base.size() && cleaned.startsWith(base);
}
