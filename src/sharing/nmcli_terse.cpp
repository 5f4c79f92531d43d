/*
 * Splits nmcli output into lines, and terse lines into unescaped fields.
 */
#include "sharing/nmcli_terse.h"

QStringList nmcliTerseFields(const QString& line) {
    QStringList fields;
    QString field;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'\\' && i + 1 < line.size()) {
            // The skipped backslash makes the next character plain text: "a\:b:c" gives "a:b" and
            // "c". A lone backslash at the end is kept.
            field += line[++i];
        } else if (c == u':') {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no colon after it, so even an empty line gives one empty field.
    fields.append(field);
    return fields;
}

QStringList nmcliLines(const QByteArray& output) {
    QStringList lines;
    for (const QString& line : QString::fromUtf8(output).split(u'\n')) {
        QString clean = line;
        if (clean.endsWith(u'\r'))
            clean.chop(1);
        if (!clean.isEmpty())
            lines.append(clean);
    }
    return lines;
}
