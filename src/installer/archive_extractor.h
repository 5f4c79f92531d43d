#pragma once

#include <functional>

#include <QString>

// Unpacking the package archive into the install folder (`extractArchive`), read with
// minizip's unzip layer over zlib. Window-free: the installer window is one user of it.

// Receives each percentage as it is reached; returning true stops the unpacking after the current
// entry.
using ExtractionProgress = std::function<bool(int percentage)>;

// Why an unpacking ended early.
enum class ExtractionError {
    None,
    MissingPath,        // the archive path or the target folder is empty
    PackageMissing,     // no file at the archive path
    FolderNotCreatable, // the target folder, or one of its levels, cannot be created
    NotZipArchive,      // no ZIP local header at the start, or minizip cannot read the directory
    EntryFailed,        // an entry was refused or could not be written; see EntryProblem
};

// Why one entry was not unpacked.
enum class EntryProblem {
    None,
    UnsafeName,         // absolute, a drive letter, a ".." component, or lands outside the folder
    Encrypted,          // minizip would read an encrypted entry as garbage
    SymbolicLink,       // a link entry, or an existing link on the way to the output path
    FolderNotCreatable, // a folder of the entry's path cannot be created
    ReadFailed,         // damaged data (inflate error, CRC mismatch, unreadable directory record)
    WriteFailed,        // the output file cannot be replaced or written
};

struct ExtractionResult {
    ExtractionError error = ExtractionError::None;
    EntryProblem entryProblem = EntryProblem::None;
    QString entryName; // the stored name of the failed entry
    QString detail;    // the system's reason, when there is one
    qint64 entryCount = 0;
    bool stopped = false; // the progress handler asked to stop

    bool succeeded() const { return error == ExtractionError::None; }
    // The result: 1 when it ran to the end or was stopped, -1 on failure.
    int code() const { return succeeded() ? 1 : -1; }
};

// The percentage for `done` of `total` entries: the integer part of (done / total) x 100 computed
// in double precision, so 29 of 100 gives 28. An empty archive is complete: 100.
int progressPercentage(qint64 done, qint64 total);

// Creates `path` level by level: every prefix of the path, split at "/", that does not exist is
// made in turn. True when the whole path then is a folder.
bool createFolderLevels(const QString& path);

// Unpacks every entry of the archive into `targetFolder`, creating the folder with all missing
// levels first, and reports progress:
// - after entry i of N the percentage for i of N, then 100 once the last entry is done (N + 1
//   reports in all);
// - a failure before the entries are counted reports 0 once;
// - a failed entry reports nothing more: the unpacking stops there, so the installer never looks
//   finished after a failure.
// Existing files are replaced, read-only ones included, and end up writable; permission bits
// stored by a Unix archiver (the program's executable bit) are restored. Nothing is ever written
// outside the target folder, through a symbolic link below it, or from an encrypted entry.
ExtractionResult extractArchive(const QString& archivePath, const QString& targetFolder,
                                const ExtractionProgress& progress = {});
