#pragma once

#include <vector>

#include <QString>

#include <unzip.h>

#include "installer/archive_extractor.h"

// The central directory of an archive read whole before anything is unpacked, so that a package
// with one bad entry is refused before any file is written.

// One central directory record, decoded and checked.
struct EntryRecord {
    QString name;     // the stored name
    QString relative; // where it lands below the target folder ("/"-separated)
    bool directory = false;
    bool executable = false;  // the Unix mode carries the owner's execute bit
    quint64 declaredSize = 0; // the uncompressed size the directory declares
};

struct ArchiveScan {
    std::vector<EntryRecord> entries; // in archive order
    quint64 declaredTotal = 0;        // the sum of the declared sizes of the files
    EntryProblem problem = EntryProblem::None;
    QString failedName; // the stored name of the first refused entry
};

// Reads every record of the open archive. Refuses, naming the entry: an unreadable record, a NUL
// inside a name, an unsafe name, a link, an encrypted file, and a file whose stored data (from its
// local header to the end of its compressed data) overlap another file's.
ArchiveScan scanArchive(unzFile zip);
