#pragma once

#include <functional>

#include <QByteArrayView>
#include <QString>
#include <QStringList>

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
    NoSpace,            // the entries' declared sizes add up to more than the disk has free
    StagingFailed,      // the staging folder inside the target folder cannot be made
    EntryFailed,        // an entry was refused or could not be unpacked or put in place
};

// Why one entry was not installed.
enum class EntryProblem {
    None,
    UnsafeName,         // absolute, a drive letter, a ".." component, or lands outside the folder
    InvalidName,        // a NUL byte inside the stored name
    Encrypted,          // minizip would read an encrypted entry as garbage
    SymbolicLink,       // a link entry, or an existing link on the way to the output path
    Overlapping,        // its data overlap another entry's (one stored copy unpacked many times)
    FolderNotCreatable, // a folder of the entry's path cannot be created
    ReadFailed,         // the data cannot be read or inflated
    Damaged,            // the data inflate to another size than declared or fail the CRC
    WriteFailed,        // the output file cannot be written or put in place
};

struct ExtractionResult {
    ExtractionError error = ExtractionError::None;
    EntryProblem entryProblem = EntryProblem::None;
    QString entryName; // the stored name of the failed entry
    QString detail;    // the system's reason, when there is one
    qint64 entryCount = 0;
    qint64 bytesNeeded = 0;    // the sum of the declared sizes (NoSpace)
    qint64 bytesAvailable = 0; // free on the target's disk (NoSpace)
    bool stopped = false;      // the progress handler asked to stop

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

// Installs every entry of the archive into `targetFolder`, all or nothing:
// - the target folder is created with all missing levels; the central directory is checked
//   whole first (names, links, encryption, overlapping data, free space for the declared sizes);
// - the entries are unpacked into a staging folder inside the target folder (the same disk), each
//   checked to inflate to exactly its declared size and CRC; only when every entry is good are the
//   files moved into place, each replacing an earlier one of the same path. Should a move fail,
//   the moves made are undone. On any failure or stop the target folder holds what it held before
//   (apart from missing levels of the target folder itself, which stay created);
// - `keptFiles` are relative paths ("Lumivex/yhtk.dll") of files that hold the user's own data:
//   they are written only when missing, never replacing an existing file;
// - files get rw-r--r--, or rwxr-xr-x when the entry's Unix mode has the owner's execute bit.
// Progress: after entry i of N is unpacked the percentage for i of N, then 100 once the files are
// in place (N + 1 reports in all). A failure before the first entry is unpacked reports 0 once; a
// later failure reports nothing more, so 100 always means installed. Nothing is ever written
// outside the target folder, through a symbolic link below it, or from an encrypted entry.
ExtractionResult extractArchive(const QString& archivePath, const QString& targetFolder,
                                const ExtractionProgress& progress = {},
                                const QStringList& keptFiles = {});

// The same for an archive held in memory (checks, staging and results alike); the bytes are read
// where they are, never copied to a file.
ExtractionResult extractArchiveBytes(QByteArrayView archive, const QString& targetFolder,
                                     const ExtractionProgress& progress = {},
                                     const QStringList& keptFiles = {});
