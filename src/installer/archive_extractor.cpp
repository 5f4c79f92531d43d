/*
 * Installs a ZIP archive from a file or from memory into a folder. Both entry points check their
 * arguments, create the target folder and test the signature, then hand an open minizip handle to
 * extractOpenArchive. That scans the whole directory, compares the declared sizes with the free
 * space, unpacks entry by entry into a StagedInstall and commits only after the last one. Failures
 * travel back in an ExtractionResult, and those found before unpacking starts go through failEarly
 * so that progress is reported once.
 */
#include "installer/archive_extractor.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <unzip.h>

#include "installer/archive_scan.h"
#include "installer/memory_zip.h"
#include "installer/staged_install.h"

namespace {

constexpr unsigned kReadChunk = 256 * 1024;
constexpr QFileDevice::Permissions kPlainFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions kProgramFile =
    kPlainFile | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

struct ZipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using ZipFile = std::unique_ptr<void, ZipCloser>;

// Writes all of `data`. A short write (a disk filling up in the middle of a chunk) is retried, so
// that the write that fails is the one that carries the system's reason.
bool writeAll(QFile& output, const char* data, qint64 size) {
    // The pointer and the remaining size move together, so a retry continues right after the bytes
    // already taken. A return of 0 counts as failure too, or the loop could spin forever.
    while (size > 0) {
        const qint64 written = output.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// Unpacks entries into their staging places, checking each against its declared size and CRC.
class EntryUnpacker {
public:
    // One buffer serves all entries of an archive, which spares an allocation of kReadChunk bytes
    // for each.
    EntryUnpacker() : buffer_(kReadChunk) {}

    EntryProblem unpack(unzFile zip, const EntryRecord& record, StagedInstall& staging,
                        QString& detail);

private:
    EntryProblem copyContent(unzFile zip, const EntryRecord& record, QFile& output,
                             QString& detail);

    std::vector<char> buffer_;
};

// The zip must already stand on the entry that `record` describes; the caller moves it. `detail`
// is filled only when opening, writing or setting permissions on the output fails.
EntryProblem EntryUnpacker::unpack(unzFile zip, const EntryRecord& record, StagedInstall& staging,
                                   QString& detail) {
    QString path;
    if (!staging.prepare(record.relative, record.directory, path))
        return EntryProblem::FolderNotCreatable;
    if (record.directory)
        return EntryProblem::None;
    QFile output(path);
    // Unbuffered, so that a full disk shows up in the write call that hit it, where writeAll can
    // see it, and not in a later flush.
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        detail = output.errorString();
        return EntryProblem::WriteFailed;
    }
    EntryProblem problem = copyContent(zip, record, output, detail);
    // Permissions are set only once the content has proved good, and a failure to set them counts
    // as a failed write.
    if (problem == EntryProblem::None &&
        !output.setPermissions(record.executable ? kProgramFile : kPlainFile)) {
        detail = output.errorString();
        problem = EntryProblem::WriteFailed;
    }
    return problem;
}

// Good only when the data inflate to exactly the declared size with the declared CRC; writing
// stops as soon as the data run past the declared size. minizip checks the CRC on closing only
// when the whole declared size was read, which the size check makes sure of.
EntryProblem EntryUnpacker::copyContent(unzFile zip, const EntryRecord& record, QFile& output,
                                        QString& detail) {
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return EntryProblem::ReadFailed;
    EntryProblem problem = EntryProblem::None;
    quint64 written = 0;
    for (;;) {
        const int read = unzReadCurrentFile(zip, buffer_.data(), kReadChunk);
        if (read < 0) {
            problem = EntryProblem::ReadFailed;
            break;
        }
        if (read == 0)
            break;
        // Counted before writing, so a chunk that crosses the declared size never reaches the
        // file. An entry declared as 300,000 bytes arrives as 262,144 and then 37,856, and the
        // next read returns 0 and ends the loop.
        written += static_cast<quint64>(read);
        if (written > record.declaredSize) {
            problem = EntryProblem::Damaged;
            break;
        }
        if (!writeAll(output, buffer_.data(), read)) {
            detail = output.errorString();
            problem = EntryProblem::WriteFailed;
            break;
        }
    }
    // Closed after a failed read or write as well, since the entry was opened above. The CRC
    // verdict matters only if nothing failed earlier, so the first problem found is the one
    // reported.
    const bool crcMatches = unzCloseCurrentFile(zip) == UNZ_OK;
    if (problem == EntryProblem::None && (written != record.declaredSize || !crcMatches))
        problem = EntryProblem::Damaged;
    return problem;
}

// Why the target's disk cannot take `needed` bytes, or nothing when it can (or does not say).
bool lacksSpace(const QString& folder, quint64 needed, ExtractionResult& result) {
    const QStorageInfo disk(folder);
    // An unknown amount of free space becomes -1, which lets the unpacking go ahead; a disk that
    // is really full then fails in writeAll.
    const qint64 available = disk.isValid() ? disk.bytesAvailable() : -1;
    if (available < 0 || needed <= static_cast<quint64>(available))
        return false;
    // The sum is unsigned, so it is capped at INT64_MAX to keep the reported figure from turning
    // negative.
    result.bytesNeeded = static_cast<qint64>(qMin<quint64>(needed, INT64_MAX));
    result.bytesAvailable = available;
    return true;
}

void failEntry(ExtractionResult& result, EntryProblem problem, const QString& name) {
    result.error = ExtractionError::EntryFailed;
    result.entryProblem = problem;
    result.entryName = name;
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
    // Searching from index 1 skips a leading slash, so no empty level is tried. For "/opt/a/b" the
    // loop makes "/opt" and "/opt/a", and the full path is left to the step after it.
    for (qsizetype end = path.indexOf(u'/', 1); end > 0; end = path.indexOf(u'/', end + 1)) {
        const QString level = path.left(end);
        if (!QFileInfo::exists(level) && !dir.mkdir(level))
            return false;
    }
    if (!QFileInfo::exists(path) && !dir.mkdir(path))
        return false;
    // Existence alone was tested above, so a plain file standing at the path is caught here.
    return QFileInfo(path).isDir();
}

namespace {

using Report = std::function<bool(int)>;

// The handler's answer is ignored because the run is ending anyway. An error already set, as
// failEntry does after a bad scan, is kept over the one passed in.
ExtractionResult failEarly(ExtractionResult result, ExtractionError error, const Report& report) {
    report(0);
    if (result.error == ExtractionError::None)
        result.error = error;
    return result;
}

bool hasZipSignature(QByteArrayView head) {
    return head.startsWith(QByteArrayView("PK\x03\x04", 4));
}

// The unpacking of an archive minizip has open, once the target folder exists.
ExtractionResult extractOpenArchive(unzFile zip, const QString& targetFolder, const Report& report,
                                    const QStringList& keptFiles) {
    ExtractionResult result;
    unz_global_info64 global{};
    if (!zip || unzGetGlobalInfo64(zip, &global) != UNZ_OK)
        return failEarly(result, ExtractionError::NotZipArchive, report);

    const ArchiveScan scan = scanArchive(zip);
    result.entryCount = static_cast<qint64>(scan.entries.size());
    if (scan.problem != EntryProblem::None) {
        failEntry(result, scan.problem, scan.failedName);
        return failEarly(result, ExtractionError::EntryFailed, report);
    }
    // Needs the target folder to exist, since its disk is looked up by that path; both callers
    // create it first.
    if (lacksSpace(targetFolder, scan.declaredTotal, result))
        return failEarly(result, ExtractionError::NoSpace, report);
    StagedInstall staging(targetFolder);
    if (!staging.ok()) {
        result.detail = staging.errorString();
        return failEarly(result, ExtractionError::StagingFailed, report);
    }

    EntryUnpacker unpacker;
    // The zip's cursor and the scan's list are walked side by side, so scan.entries must hold the
    // entries in directory order, one for each. A failed step of the cursor surfaces as ReadFailed
    // on the next entry.
    int status = unzGoToFirstFile(zip);
    for (qint64 index = 0; index < result.entryCount; ++index) {
        const EntryRecord& record = scan.entries[static_cast<size_t>(index)];
        const EntryProblem problem = status == UNZ_OK
                                         ? unpacker.unpack(zip, record, staging, result.detail)
                                         : EntryProblem::ReadFailed;
        if (problem != EntryProblem::None) {
            failEntry(result, problem, record.name);
            return result;
        }
        // Uses the index before it is advanced, so four entries report 0, 25, 50 and 75. The 100
        // is held back until the commit has succeeded.
        if (report(progressPercentage(index, result.entryCount))) {
            result.stopped = true; // nothing is put in place
            return result;
        }
        status = unzGoToNextFile(zip);
    }

    const StagedInstall::Failure failure = staging.commit(keptFiles);
    if (failure.problem != EntryProblem::None) {
        // commit names a failure by its relative path, while results carry the stored name, so it
        // is mapped back. Searching from the end picks the last entry when several share a path;
        // with no match the relative path itself is shown.
        const auto failed = std::find_if(
            scan.entries.rbegin(), scan.entries.rend(),
            [&](const EntryRecord& record) { return record.relative == failure.relative; });
        failEntry(result, failure.problem,
                  failed != scan.entries.rend() ? failed->name : failure.relative);
        result.detail = failure.detail;
        return result;
    }
    // The return value is dropped because the files are already in place and there is nothing left
    // to stop.
    report(progressPercentage(result.entryCount, result.entryCount));
    return result;
}

// Captures `progress` by reference, so the returned function must not outlive the caller's
// argument; both entry points use it only during their own call. Without a handler it returns
// false, meaning carry on.
Report reporter(const ExtractionProgress& progress) {
    return [&progress](int percentage) { return progress && progress(percentage); };
}

} // namespace

ExtractionResult extractArchive(const QString& archivePath, const QString& targetFolder,
                                const ExtractionProgress& progress, const QStringList& keptFiles) {
    const Report report = reporter(progress);
    if (archivePath.isEmpty() || targetFolder.isEmpty())
        return failEarly({}, ExtractionError::MissingPath, report);
    if (!QFileInfo::exists(archivePath))
        return failEarly({}, ExtractionError::PackageMissing, report);
    if (!createFolderLevels(targetFolder))
        return failEarly({}, ExtractionError::FolderNotCreatable, report);
    QFile file(archivePath);
    // Only the first four bytes are read here; minizip opens the archive again by its path.
    if (!file.open(QIODevice::ReadOnly) || !hasZipSignature(file.read(4)))
        return failEarly({}, ExtractionError::NotZipArchive, report);
    const ZipFile zip(unzOpen64(QFile::encodeName(archivePath).constData()));
    return extractOpenArchive(zip.get(), targetFolder, report, keptFiles);
}

ExtractionResult extractArchiveBytes(QByteArrayView archive, const QString& targetFolder,
                                     const ExtractionProgress& progress,
                                     const QStringList& keptFiles) {
    const Report report = reporter(progress);
    if (targetFolder.isEmpty())
        return failEarly({}, ExtractionError::MissingPath, report);
    if (!createFolderLevels(targetFolder))
        return failEarly({}, ExtractionError::FolderNotCreatable, report);
    if (!hasZipSignature(archive))
        return failEarly({}, ExtractionError::NotZipArchive, report);
    // Must stay alive until extractOpenArchive returns, as that works through its handle. A null
    // handle is answered there with NotZipArchive.
    const MemoryZip zip(archive);
    return extractOpenArchive(zip.handle(), targetFolder, report, keptFiles);
}
