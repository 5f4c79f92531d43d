#pragma once

#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

// Reads a Desktop Entry the way a desktop does, to check what the installer wrote: the keys of the
// [Desktop Entry] group with the string escapes undone, and the Exec value split into arguments
// with the quoting undone.
struct DesktopEntry {
    QStringList groups;
    QMap<QString, QString> values; // of [Desktop Entry]

    static DesktopEntry read(const QString& path) {
        DesktopEntry entry;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return entry;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (const QString& line : lines) {
            if (line.startsWith(u'[')) {
                entry.groups.append(line);
                continue;
            }
            const qsizetype equals = line.indexOf(u'=');
            if (equals > 0 && entry.groups.size() == 1)
                entry.values.insert(line.left(equals), unescapeString(line.mid(equals + 1)));
        }
        return entry;
    }

    static QString unescapeString(const QString& value) {
        QString plain;
        for (qsizetype i = 0; i < value.size(); ++i) {
            if (value[i] != u'\\' || i + 1 == value.size()) {
                plain += value[i];
                continue;
            }
            const QChar next = value[++i];
            plain += next == u's'   ? QChar(u' ')
                     : next == u'n' ? QChar(u'\n')
                     : next == u't' ? QChar(u'\t')
                     : next == u'r' ? QChar(u'\r')
                                    : next;
        }
        return plain;
    }

    // The arguments of an Exec value (already string-unescaped), with "%%" read as "%".
    static QStringList execArguments(const QString& exec) {
        QStringList arguments;
        QString current;
        bool quoted = false;
        bool inArgument = false;
        for (qsizetype i = 0; i < exec.size(); ++i) {
            const QChar c = exec[i];
            if (c == u'%' && i + 1 < exec.size() && exec[i + 1] == u'%') {
                current += c;
                inArgument = true;
                ++i;
            } else if (quoted) {
                if (c == u'\\' && i + 1 < exec.size())
                    current += exec[++i];
                else if (c == u'"')
                    quoted = false;
                else
                    current += c;
            } else if (c == u'"') {
                quoted = inArgument = true;
            } else if (c == u' ') {
                if (inArgument)
                    arguments.append(current);
                current.clear();
                inArgument = false;
            } else {
                current += c;
                inArgument = true;
            }
        }
        if (inArgument)
            arguments.append(current);
        return arguments;
    }
};
