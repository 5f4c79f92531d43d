#include "installer/archive_extractor.h"

#include <memory>
#include <optional>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <unzip.h>

#include "installer/entry_path.h"

namespace {

// Attribute bits of a ZIP central directory record.
constexpr unsigned long kDosDirectory = 0x10;
constexpr unsigned long kEncryptedFlag = 0x1;
constexpr unsigned long kMadeByUnix = 3;
constexpr unsigned long kMadeByMacOsX = 19;
constexpr unsigned kFileTypeMask = 0170000;
constexpr unsigned kSymbolicLinkType = 0120000;
constexpr unsigned kDirectoryType = 0040000;
// Files written from archives that carry no Unix permissions: rw-r--r--.
constexpr unsigned kDefaultFileMode = 0644;

constexpr int kLongestEntryName = 0xFFFF;
constexpr unsigned kReadChunk = 256 * 1024;

struct ZipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using ZipFile = std::unique_ptr<void, ZipCloser>;

bool hasZipSignature(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("PK\x03\x04", 4);
}

QFileDevice::Permissions permissionsFromMode(unsigned mode) {
    struct Bit {
        unsigned mode;
        QFileDevice::Permission permission;
    };
    static constexpr Bit kBits[] = {
        {0400, QFileDevice::ReadOwner},  {0200, QFileDevice::WriteOwner},
        {0100, QFileDevice::ExeOwner},   {0040, QFileDevice::ReadGroup},
        {0020, QFileDevice::WriteGroup}, {0010, QFileDevice::ExeGroup},
        {0004, QFileDevice::ReadOther},  {0002, QFileDevice::WriteOther},
        {0001, QFileDevice::ExeOther},
    };
    QFileDevice::Permissions permissions;
    for (const Bit& bit : kBits) {
        if (mode & bit.mode)
            permissions |= bit.permission;
    }
    return permissions;
}

// One central directory record, decoded.
struct EntryRecord {
    QString name;
    bool encrypted = false;
    bool directory = false;
    bool symbolicLink = false;
    std::optional<unsigned> unixMode; // permission bits, when a Unix archiver stored them
};

std::optional<EntryRecord> readEntryRecord(unzFile zip, std::vector<char>& nameBuffer) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nameBuffer.data(), nameBuffer.size(), nullptr, 0,
                                nullptr, 0) != UNZ_OK)
        return std::nullopt;
    EntryRecord record;
    const auto nameLength = qMin<qsizetype>(info.size_filename, kLongestEntryName);
    record.name = QString::fromUtf8(nameBuffer.data(), nameLength);
    record.encrypted = (info.flag & kEncryptedFlag) != 0;
    const unsigned long madeBy = info.version >> 8;
    unsigned fileType = 0;
    if (madeBy == kMadeByUnix || madeBy == kMadeByMacOsX) {
        const auto mode = static_cast<unsigned>(info.external_fa >> 16);
        fileType = mode & kFileTypeMask;
        if (mode != 0)
            record.unixMode = mode & 0777;
    }
    record.symbolicLink = fileType == kSymbolicLinkType;
    // Unix archivers (libarchive, Info-ZIP) leave the DOS bits clear and mark folders by type and
    // by the trailing separator of the name.
    record.directory = (info.external_fa & kDosDirectory) != 0 || fileType == kDirectoryType ||
                       record.name.endsWith(u'/') || record.name.endsWith(u'\\');
    return record;
}

// Writes entries below one target folder, remembering the folders it already checked.
class EntryWriter {
public:
    explicit EntryWriter(const QString& targetFolder)
        : target_(targetFolder.endsWith(u'/') ? targetFolder : targetFolder + u'/'),
          buffer_(kReadChunk) {}

    EntryProblem write(unzFile zip, const EntryRecord& record, QString& detail);

private:
    EntryProblem makeFolders(const QString& relativeFolder);
    EntryProblem clearOutputPlace(const QString& path, QString& detail);
    EntryProblem copyContent(unzFile zip, QFile& output, QString& detail);

    QString target_;
    QSet<QString> checkedFolders_;
    std::vector<char> buffer_;
};

EntryProblem EntryWriter::write(unzFile zip, const EntryRecord& record, QString& detail) {
    const std::optional<QString> relative = safeEntryPath(record.name);
    if (!relative || !liesInside(target_, target_ + *relative))
        return EntryProblem::UnsafeName;
    if (record.symbolicLink)
        return EntryProblem::SymbolicLink;
    if (record.directory)
        return makeFolders(*relative);
    if (record.encrypted)
        return EntryProblem::Encrypted;

    const qsizetype slash = relative->lastIndexOf(u'/');
    if (slash > 0) {
        if (const EntryProblem problem = makeFolders(relative->left(slash));
            problem != EntryProblem::None)
            return problem;
    }
    const QString path = target_ + *relative;
    if (const EntryProblem problem = clearOutputPlace(path, detail); problem != EntryProblem::None)
        return problem;

    // A new file only: should a link appear at the path after the check, opening fails.
    QFile output(path);
    if (!output.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        detail = output.errorString();
        return EntryProblem::WriteFailed;
    }
    EntryProblem problem = copyContent(zip, output, detail);
    if (problem == EntryProblem::None && !output.setPermissions(permissionsFromMode(
                                             record.unixMode.value_or(kDefaultFileMode) | 0600))) {
        detail = output.errorString();
        problem = EntryProblem::WriteFailed;
    }
    output.close();
    if (problem != EntryProblem::None)
        output.remove();
    return problem;
}

// Creates the folders of `relativeFolder` below the target one level at a time, refusing to go
// through a symbolic link.
EntryProblem EntryWriter::makeFolders(const QString& relativeFolder) {
    if (checkedFolders_.contains(relativeFolder))
        return EntryProblem::None;
    qsizetype end = 0;
    while (end != relativeFolder.size()) {
        end = relativeFolder.indexOf(u'/', end + 1);
        if (end < 0)
            end = relativeFolder.size();
        const QString level = relativeFolder.left(end);
        if (checkedFolders_.contains(level))
            continue;
        const QString path = target_ + level;
        const QFileInfo info(path);
        if (info.isSymLink())
            return EntryProblem::SymbolicLink;
        if (!info.isDir() && !QDir().mkdir(path))
            return EntryProblem::FolderNotCreatable;
        checkedFolders_.insert(level);
    }
    return EntryProblem::None;
}

// Makes room for a new file: an earlier file there is made writable (so read-only files can be
// replaced) and removed; a link or a folder in its place is refused.
EntryProblem EntryWriter::clearOutputPlace(const QString& path, QString& detail) {
    const QFileInfo existing(path);
    if (existing.isSymLink())
        return EntryProblem::SymbolicLink;
    if (!existing.exists())
        return EntryProblem::None;
    if (existing.isDir()) {
        detail = QStringLiteral("已有同名的文件夹");
        return EntryProblem::WriteFailed;
    }
    QFile earlier(path);
    earlier.setPermissions(earlier.permissions() | QFileDevice::WriteOwner);
    if (!earlier.remove()) {
        detail = earlier.errorString();
        return EntryProblem::WriteFailed;
    }
    return EntryProblem::None;
}

EntryProblem EntryWriter::copyContent(unzFile zip, QFile& output, QString& detail) {
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return EntryProblem::ReadFailed;
    EntryProblem problem = EntryProblem::None;
    for (;;) {
        const int read = unzReadCurrentFile(zip, buffer_.data(), kReadChunk);
        if (read < 0) {
            problem = EntryProblem::ReadFailed;
            break;
        }
        if (read == 0)
            break;
        if (output.write(buffer_.data(), read) != read) {
            detail = output.errorString();
            problem = EntryProblem::WriteFailed;
            break;
        }
    }
    // Checks the CRC when the whole entry was read.
    if (unzCloseCurrentFile(zip) != UNZ_OK && problem == EntryProblem::None)
        problem = EntryProblem::ReadFailed;
    return problem;
}

} // namespace

int progressPercentage(qint64 done, qint64 total) {
    if (total <= 0)
        return 100;
    return static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * 100.0);
}

bool createFolderLevels(const QString& path) {
    if (path.isEmpty())
        return false;
    QDir dir;
    for (qsizetype end = path.indexOf(u'/', 1); end > 0; end = path.indexOf(u'/', end + 1)) {
        const QString level = path.left(end);
        if (!QFileInfo::exists(level) && !dir.mkdir(level))
            return false;
    }
    if (!QFileInfo::exists(path) && !dir.mkdir(path))
        return false;
    return QFileInfo(path).isDir();
}

ExtractionResult extractArchive(const QString& archivePath, const QString& targetFolder,
                                const ExtractionProgress& progress) {
    const auto report = [&progress](int percentage) { return progress && progress(percentage); };
    ExtractionResult result;
    const auto failEarly = [&](ExtractionError error) {
        report(0);
        result.error = error;
        return result;
    };

    if (archivePath.isEmpty() || targetFolder.isEmpty())
        return failEarly(ExtractionError::MissingPath);
    if (!QFileInfo::exists(archivePath))
        return failEarly(ExtractionError::PackageMissing);
    if (!createFolderLevels(targetFolder))
        return failEarly(ExtractionError::FolderNotCreatable);
    if (!hasZipSignature(archivePath))
        return failEarly(ExtractionError::NotZipArchive);
    const ZipFile zip(unzOpen64(QFile::encodeName(archivePath).constData()));
    unz_global_info64 global{};
    if (!zip || unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK)
        return failEarly(ExtractionError::NotZipArchive);
    result.entryCount = static_cast<qint64>(global.number_entry);

    EntryWriter writer(targetFolder);
    std::vector<char> nameBuffer(kLongestEntryName + 1);
    int status = unzGoToFirstFile(zip.get());
    for (qint64 index = 0;; ++index) {
        if (status == UNZ_END_OF_LIST_OF_FILE) {
            report(progressPercentage(result.entryCount, result.entryCount));
            return result;
        }
        const std::optional<EntryRecord> record =
            status == UNZ_OK ? readEntryRecord(zip.get(), nameBuffer) : std::nullopt;
        const EntryProblem problem =
            record ? writer.write(zip.get(), *record, result.detail) : EntryProblem::ReadFailed;
        if (problem != EntryProblem::None) {
            result.error = ExtractionError::EntryFailed;
            result.entryProblem = problem;
            result.entryName = record ? record->name : QString();
            return result;
        }
        if (report(progressPercentage(index, result.entryCount))) {
            result.stopped = true;
            return result;
        }
        status = unzGoToNextFile(zip.get());
    }
}
