/*
 * Translates "description|pattern" text into QFileDialog's form by taking the parts in pairs and
 * joining the resulting entries with ";;".
 */
#include "platform/file_filter.h"

#include <QStringList>

namespace {

// Qt separates the patterns of one entry with spaces, the "|" form with semicolons.
QString qtPatterns(QStringView patterns) {
    // Stray blanks and empty pieces vanish: "*.jpg; *.bmp;" becomes "*.jpg *.bmp".
    QStringList parts;
    for (QStringView part : patterns.split(u';', Qt::SkipEmptyParts)) {
        part = part.trimmed();
        if (!part.isEmpty())
            parts.append(part.toString());
    }
    return parts.join(u' ');
}

QString qtEntry(QStringView description, QStringView patterns) {
    const QString qtForm = qtPatterns(patterns);
    const QString shown = description.trimmed().toString();
    // Without a description the patterns alone, in parentheses, make the entry.
    if (shown.isEmpty())
        return qtForm.isEmpty() ? QString() : QStringLiteral("(%1)").arg(qtForm);
    if (shown.endsWith(u'(' + qtForm + u')'))
        return shown;
    return QStringLiteral("%1 (%2)").arg(shown, qtForm);
}

} // namespace

QString qtFileFilter(QStringView filter) {
    const QList<QStringView> parts = filter.split(u'|');
    QStringList entries;
    // The bound needs a complete pair, so in "A|*.a|B" the last part is never read as a
    // description.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i + 1].trimmed().isEmpty())
            continue;
        const QString entry = qtEntry(parts[i], parts[i + 1]);
        if (!entry.isEmpty())
            entries.append(entry);
    }
    return entries.join(QStringLiteral(";;"));
}
