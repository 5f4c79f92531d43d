/*
 * Builds small ZIP archives through minizip, damages their bytes afterwards, and reads folders
 * back for comparison. An archive goes to disk through writeZip, comes back as bytes with
 * fileBytes, is edited in memory by ZipPatcher and is stored again with writeFileBytes. The
 * patcher finds its records once, in its constructor, and its edits overwrite bytes in place, so
 * the positions it holds stay valid from one edit to the next.
 */
#include "zip_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <zip.h>
#include <zlib.h>

namespace {

// The high byte of a record's "made by" field names the system, 3 for Unix, and the low byte the
// ZIP version, 20 for 2.0.
constexpr unsigned long kMadeByUnix = 3 << 8;
constexpr unsigned long kZipVersion = 20;

bool addEntry(zipFile zip, const ZipFixtureEntry& entry) {
    zip_fileinfo info{};
    info.tmz_date = {0, 0, 12, 1, 0, 2024};
    info.external_fa = entry.dosAttributes;
    unsigned long madeBy = kZipVersion;
    if (entry.unixMode) {
        // The mode fills the upper 16 bits beside the DOS byte: 0100755 is 0x81ED, which gives
        // 0x81ED0000.
        info.external_fa |= static_cast<unsigned long>(*entry.unixMode) << 16;
        madeBy |= kMadeByUnix;
    }
    // The checksum is needed before any data is written because minizip puts part of it into the
    // encryption header of an entry with a password.
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(entry.content.constData()),
                           static_cast<uInt>(entry.content.size()));
    const char* password = entry.password.isEmpty() ? nullptr : entry.password.constData();
    if (zipOpenNewFileInZip4_64(zip, entry.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                entry.stored ? 0 : Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS,
                                DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, password, crc, madeBy, 0,
                                0) != ZIP_OK)
        return false;
    const bool written = entry.content.isEmpty() ||
                         zipWriteInFileInZip(zip, entry.content.constData(),
                                             static_cast<unsigned>(entry.content.size())) == ZIP_OK;
    // The entry is closed even after a failed write, since the close call stands first in the
    // condition.
    return zipCloseFileInZip(zip) == ZIP_OK && written;
}

} // namespace

bool writeZip(const QString& path, const std::vector<ZipFixtureEntry>& entries) {
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool written = true;
    for (const ZipFixtureEntry& entry : entries)
        written = written && addEntry(zip, entry);
    // After a failed entry the remaining ones are skipped, yet the archive is still closed so that
    // its handle is released.
    return zipClose(zip, nullptr) == ZIP_OK && written;
}

std::vector<ZipFixtureEntry> numberedEntries(int count) {
    std::vector<ZipFixtureEntry> entries;
    for (int i = 0; i < count; ++i) {
        ZipFixtureEntry entry;
        // Numbers are padded to three digits, so up to 1000 entries sort by name in archive order.
        entry.name = QStringLiteral("entry%1.txt").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
        entry.content = QByteArray("content of entry ") + QByteArray::number(i);
        entries.push_back(entry);
    }
    return entries;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

ZipPatcher::ZipPatcher(QByteArray archive) : bytes_(std::move(archive)) {
    const auto u16 = [this](qsizetype at) {
        return static_cast<quint16>(quint8(bytes_[at]) | quint8(bytes_[at + 1]) << 8);
    };
    const auto u32 = [&](qsizetype at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    // The end record sits at the tail of the archive, hence the search from the back. It holds the
    // entry count at offset 10 and the start of the central directory at 16.
    const qsizetype end = bytes_.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return;
    qsizetype central = u32(end + 16);
    for (int i = 0; i < u16(end + 10); ++i) {
        records_.push_back({static_cast<qsizetype>(u32(central + 42)), central});
        // A central record is 46 fixed bytes followed by name, extra field and comment, whose
        // lengths stand at 28, 30 and 32. A 9-byte name with neither of the others moves on by 55.
        central += 46 + u16(central + 28) + u16(central + 30) + u16(central + 32);
    }
}

void ZipPatcher::set32(qsizetype at, quint32 value) {
    // ZIP numbers are little-endian: 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        bytes_[at + i] = static_cast<char>(value >> (8 * i));
}

void ZipPatcher::setCrc(int entry, quint32 crc) {
    // Fields up to the name lengths lie two bytes later in the central record, which has the extra
    // "made by" field in front.
    set32(records_[entry].local + 14, crc);
    set32(records_[entry].central + 16, crc);
}

void ZipPatcher::setUncompressedSize(int entry, quint32 size) {
    set32(records_[entry].local + 22, size);
    set32(records_[entry].central + 24, size);
}

void ZipPatcher::setNameByte(int entry, int at, char byte) {
    bytes_[records_[entry].local + 30 + at] = byte;
    bytes_[records_[entry].central + 46 + at] = byte;
}

void ZipPatcher::pointAt(int entry, int target) {
    // The stored local position of the entry is left as it was, so later edits of it still reach
    // its own header.
    set32(records_[entry].central + 42, static_cast<quint32>(records_[target].local));
}

QMap<QString, QString> folderSnapshot(const QString& folder) {
    QMap<QString, QString> snapshot;
    for (const QString& name : treeOf(folder)) {
        const QString path = folder + u'/' + name;
        const QFileInfo info(path);
        // A folder maps to an empty string, while a file has at least its permissions and a blank,
        // so an empty file differs from a folder. A file holding "abc" that its owner may write
        // and others read gives "6644 YWJj".
        snapshot.insert(name, info.isDir() ? QString()
                                           : QString::number(info.permissions(), 16) + u' ' +
                                                 QString::fromLatin1(fileBytes(path).toBase64()));
    }
    return snapshot;
}

QStringList treeOf(const QString& folder) {
    QStringList tree;
    const QDir base(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString name = base.relativeFilePath(path);
        // Links are tested first because isDir() follows them and would mark a link to a folder as
        // a folder.
        if (info.isSymLink())
            name += u'@';
        else if (info.isDir())
            name += u'/';
        tree.append(name);
    }
    // The iterator promises no order, so sorting makes two listings comparable.
    tree.sort();
    return tree;
}
