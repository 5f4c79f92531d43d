#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QMap>
#include <QString>

// ZIP archives written in code for the tests with minizip's zip layer, so that odd entries
// (unsafe names, links, encrypted or damaged data) can be made exactly; nothing binary is
// committed.

struct ZipFixtureEntry {
    QByteArray name;
    QByteArray content;
    // The Unix mode with its file type (0100755, 0120777, 040755); when given the entry says it
    // was made on Unix and carries the mode in the high half of its external attributes.
    std::optional<unsigned> unixMode;
    unsigned long dosAttributes = 0; // the low byte of the external attributes (0x10: folder)
    QByteArray password;             // encrypts the entry (traditional PKWARE encryption)
    bool stored = false;             // no compression
};

// A plain entry, as an archiver without Unix permissions writes it.
inline ZipFixtureEntry zipEntry(const char* name, const QByteArray& content) {
    ZipFixtureEntry entry;
    entry.name = name;
    entry.content = content;
    return entry;
}

// An entry made on Unix with `mode` (file type and permissions).
inline ZipFixtureEntry unixZipEntry(const char* name, const QByteArray& content, unsigned mode) {
    ZipFixtureEntry entry = zipEntry(name, content);
    entry.unixMode = mode;
    return entry;
}

// Writes `entries` in order into a new archive at `path`. False when minizip fails.
bool writeZip(const QString& path, const std::vector<ZipFixtureEntry>& entries);

// `count` small files "entry000.txt", "entry001.txt" ... with distinct contents.
std::vector<ZipFixtureEntry> numberedEntries(int count);

// The whole content of a file, or an empty array.
QByteArray fileBytes(const QString& path);
// Writes a file whole; false on failure.
bool writeFileBytes(const QString& path, const QByteArray& bytes);
// Every file, folder and link below `folder` as relative paths, sorted ("a/", "a/b.txt", "link@").
QStringList treeOf(const QString& folder);

// Raw edits of a written archive, for the damage minizip refuses to write. Entries are numbered in
// archive order; each edit changes the local header and the central record alike, so that the two
// still agree.
class ZipPatcher {
public:
    explicit ZipPatcher(QByteArray archive);

    // False when the archive's central directory could not be found.
    bool ok() const { return !records_.empty(); }
    const QByteArray& bytes() const { return bytes_; }

    void setCrc(int entry, quint32 crc);
    void setUncompressedSize(int entry, quint32 size);
    // Replaces byte `at` of the entry's stored name.
    void setNameByte(int entry, int at, char byte);
    // Makes the central record of `entry` point at the local header of `target`.
    void pointAt(int entry, int target);

private:
    struct Places {
        qsizetype local;
        qsizetype central;
    };
    void set32(qsizetype at, quint32 value);

    QByteArray bytes_;
    std::vector<Places> records_;
};

// Every file below `folder` with its bytes and permissions, and every folder (as "name/"), for
// checking that a folder is exactly as it was.
QMap<QString, QString> folderSnapshot(const QString& folder);
