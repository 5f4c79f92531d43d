#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

// The program's settings: "key=value" lines in the [pzsz] section of an INI file, read and written
// the way the Windows profile functions the format comes from do (see IniDocument).
//
// A file that is missing, unreadable, not a plain file, or larger than kMaxFileBytes reads as empty
// values, so the program starts on its defaults. Garbage lines are ignored on reading and kept on
// writing.
class SettingsFile {
public:
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;
    static constexpr qsizetype kMaxValueBytes = 10239;

    explicit SettingsFile(QString path);

    // The value stored for `key`, blanks around it trimmed and cut to at most kMaxValueBytes of
    // UTF-8 (never inside a character); empty when the file, the section or the key is missing.
    QString read(QStringView key) const;

    // Stores "key=value" in the [pzsz] section, replacing the key's earlier value and keeping every
    // other line; the file is replaced atomically. A file too large to read is first renamed to
    // "<name>.bak" (or .bak2, .bak3, ...) and a new file started, so nothing is lost. Returns
    // false, leaving the file as it was, when the key or value cannot be stored (see IniDocument),
    // the file would grow beyond kMaxFileBytes, the existing file cannot be read or is not a plain
    // file, or saving fails.
    bool write(QStringView key, QStringView value);

    const QString& path() const { return path_; }

private:
    QString path_;
};

// The settings file "pzsz.ini" in the program's folder.
QString settingsFilePath();
QString readSetting(QStringView key);
// Failures are logged; the program carries on with the value in memory.
void writeSetting(QStringView key, QStringView value);
