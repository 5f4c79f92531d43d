/*
 * Loads the whole INI file again for each read or write and lets IniDocument find or change the
 * key, so nothing is cached between calls. load() sorts the outcome into a FileState that the
 * callers act on: a read takes anything but Loaded as empty, while a write starts from empty text
 * for Missing, moves a TooLarge file aside and refuses an Unusable one.
 */
#include "core/settings_file.h"

#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/ini_document.h"

namespace {

constexpr QStringView kSection = u"pzsz";

enum class FileState { Missing, Loaded, TooLarge, Unusable };

struct LoadedFile {
    FileState state;
    QByteArray bytes;
};

LoadedFile load(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return {FileState::Missing, {}};
    }
    if (!info.isFile()) {
        return {FileState::Unusable, {}}; // a folder, a pipe or a device: never wait on one
    }
    if (info.size() > SettingsFile::kMaxFileBytes) {
        return {FileState::TooLarge, {}};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {FileState::Unusable, {}};
    }
    // Asking for one byte more than the limit shows growth: 1048577 bytes back means too large.
    // Without it a grown file would pass as complete and be saved back cut short.
    QByteArray bytes = file.read(SettingsFile::kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        return {FileState::Unusable, {}};
    }
    if (bytes.size() > SettingsFile::kMaxFileBytes) {
        return {FileState::TooLarge, {}}; // it grew after the size was checked
    }
    return {FileState::Loaded, std::move(bytes)};
}

// At most `limit` bytes of UTF-8, never cutting a character in two.
QByteArray cutAtCharacter(QByteArray bytes, qsizetype limit) {
    if (bytes.size() <= limit) {
        return bytes;
    }
    qsizetype end = limit;
    // With "ab中" (5 bytes) and a limit of 4, bytes 4 and 3 are continuation bytes, so end steps
    // back to 2 and "ab" remains.
    while (end > 0 && (static_cast<uchar>(bytes[end]) & 0xC0) == 0x80) {
        --end; // bytes[end] continues the character before it
    }
    bytes.truncate(end);
    return bytes;
}

// Keeps a file too large to read under the first free name "<path>.bak", "<path>.bak2", ...
bool moveAside(const QString& path) {
    for (int n = 1; n < 100; ++n) {
        const QString backup =
            path + QStringLiteral(".bak") + (n == 1 ? QString() : QString::number(n));
        // exists() follows links and is false for a dangling one, so isSymLink() is asked too.
        if (!QFileInfo(backup).exists() && !QFileInfo(backup).isSymLink()) {
            return QFile::rename(path, backup);
        }
    }
    return false;
}

bool save(const QString& path, const QByteArray& text) {
    QSaveFile file(path);
    // QSaveFile replaces the target at commit(), so a failed open or a short write leaves the old
    // file in place.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

} // namespace

SettingsFile::SettingsFile(QString path) : path_(std::move(path)) {}

QString SettingsFile::read(QStringView key) const {
    if (!IniDocument::isKeyName(key)) {
        return {};
    }
    const LoadedFile file = load(path_);
    if (file.state != FileState::Loaded) {
        return {};
    }
    const std::optional<QByteArray> value = IniDocument(file.bytes).value(kSection, key);
    return value ? QString::fromUtf8(cutAtCharacter(*value, kMaxValueBytes)) : QString();
}

bool SettingsFile::write(QStringView key, QStringView value) {
    if (!IniDocument::isKeyName(key) || !IniDocument::isValueText(value)) {
        return false;
    }
    const LoadedFile file = load(path_);
    if (file.state == FileState::Unusable) {
        return false; // never replace what could not be read
    }
    // Missing and TooLarge carry no bytes, so the document starts empty and setValue adds the
    // section header.
    IniDocument document(file.bytes);
    document.setValue(kSection, key, value);
    const QByteArray text = document.text();
    if (text.size() > kMaxFileBytes) {
        return false; // it could not be read back
    }
    // The old file is moved only after the new text has passed the size check, so a refused value
    // leaves it under its name.
    if (file.state == FileState::TooLarge && !moveAside(path_)) {
        return false;
    }
    return save(path_, text);
}

QString settingsFilePath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pzsz.ini"));
}

QString readSetting(QStringView key) {
    return SettingsFile(settingsFilePath()).read(key);
}

void writeSetting(QStringView key, QStringView value) {
    SettingsFile file(settingsFilePath());
    if (!file.write(key, value)) {
        qWarning("Could not store the setting %s in %s", qUtf8Printable(key.toString()),
                 qUtf8Printable(file.path()));
    }
}
