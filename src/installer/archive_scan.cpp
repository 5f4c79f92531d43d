/*
 * Walks the central directory of an open ZIP once and turns it into a list of checked entries, or
 * into a reason to refuse the archive. scanArchive drives the walk; readRecord decodes the record
 * minizip stands on and, for a file, has dataExtent open it briefly to find where its bytes lie.
 * Extents are compared only after the walk, since an overlap takes two files. Look at the problem
 * before using the entries: those accepted before a refusal stay in the list.
 */
#include "installer/archive_scan.h"

#include <algorithm>
#include <cstring>
#include <optional>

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
constexpr unsigned kOwnerExecute = 0100;

constexpr int kLongestEntryName = 0xFFFF;
constexpr quint64 kLocalHeaderSize = 30;

// Where one file's stored bytes lie in the archive.
struct DataExtent {
    quint64 begin = 0; // its local header
    quint64 end = 0;   // just past its compressed data
    // Index into ArchiveScan::entries, which also counts folders; filled in by scanArchive, not by
    // dataExtent.
    size_t entry = 0;
};

struct RecordRead {
    EntryRecord record;
    EntryProblem problem = EntryProblem::None;
    // Without a problem, an empty extent means the record is a folder.
    std::optional<DataExtent> extent;
};

// The file type and permission bits, when a Unix archiver stored them.
unsigned unixMode(const unz_file_info64& info) {
    // The upper byte names the system that made the entry. For the two Unix-like ones the mode
    // sits in the upper 16 bits: 0x81ED0000 gives 0100755, a regular file its owner may execute.
    const unsigned long madeBy = info.version >> 8;
    if (madeBy != kMadeByUnix && madeBy != kMadeByMacOsX)
        return 0;
    return static_cast<unsigned>(info.external_fa >> 16);
}

// The data position is known only once minizip has read the local header, so the file is opened,
// and the extra field measured before closing. With an 8-byte name, a 28-byte extra field and data
// at 66, the header takes 30 + 8 + 28 = 66 bytes and begins at 0; 100 compressed bytes end at 166.
std::optional<DataExtent> dataExtent(unzFile zip, const unz_file_info64& info) {
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return std::nullopt;
    const quint64 data = unzGetCurrentFileZStreamPos64(zip);
    const int localExtra = unzGetLocalExtrafield(zip, nullptr, 0);
    unzCloseCurrentFile(zip);
    const quint64 header = kLocalHeaderSize + info.size_filename + std::max(localExtra, 0);
    if (data < header)
        return std::nullopt;
    return DataExtent{data - header, data + info.compressed_size, 0};
}

RecordRead readRecord(unzFile zip, std::vector<char>& nameBuffer) {
    RecordRead read;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nameBuffer.data(), nameBuffer.size(), nullptr, 0,
                                nullptr, 0) != UNZ_OK) {
        read.problem = EntryProblem::ReadFailed;
        return read;
    }
    EntryRecord& record = read.record;
    const size_t nameLength = std::min<size_t>(info.size_filename, kLongestEntryName);
    // Set ahead of the checks below, so that their refusals can name the entry.
    record.name = QString::fromUtf8(nameBuffer.data(), static_cast<qsizetype>(nameLength));
    // minizip hands the name over as a C string: a NUL inside would cut it short.
    if (strnlen(nameBuffer.data(), nameLength) != nameLength) {
        read.problem = EntryProblem::InvalidName;
        return read;
    }
    const unsigned mode = unixMode(info);
    const unsigned fileType = mode & kFileTypeMask;
    const std::optional<QString> relative = safeEntryPath(record.name);
    if (!relative) {
        read.problem = EntryProblem::UnsafeName;
        return read;
    }
    record.relative = *relative;
    // Tested before the folder rule, which would otherwise accept a link whose name ends in a
    // separator.
    if (fileType == kSymbolicLinkType) {
        read.problem = EntryProblem::SymbolicLink;
        return read;
    }
    // Unix archivers (libarchive, Info-ZIP) leave the DOS bits clear and mark folders by type and
    // by the trailing separator of the name.
    record.directory = (info.external_fa & kDosDirectory) != 0 || fileType == kDirectoryType ||
                       record.name.endsWith(u'/') || record.name.endsWith(u'\\');
    if (record.directory)
        return read;
    if (info.flag & kEncryptedFlag) {
        read.problem = EntryProblem::Encrypted;
        return read;
    }
    record.executable = (mode & kOwnerExecute) != 0;
    record.declaredSize = info.uncompressed_size;
    read.extent = dataExtent(zip, info);
    if (!read.extent)
        read.problem = EntryProblem::ReadFailed;
    return read;
}

// The later of two files whose stored bytes overlap, or nothing.
std::optional<size_t> firstOverlap(std::vector<DataExtent> extents) {
    std::sort(extents.begin(), extents.end(), [](const DataExtent& a, const DataExtent& b) {
        return a.begin != b.begin ? a.begin < b.begin : a.entry < b.entry;
    });
    std::optional<size_t> overlapping;
    for (size_t i = 1; i < extents.size(); ++i) {
        // Strictly less: a file starting exactly where the previous one ends does not overlap it.
        if (extents[i].begin < extents[i - 1].end) {
            const size_t later = std::max(extents[i].entry, extents[i - 1].entry);
            overlapping = overlapping ? std::min(*overlapping, later) : later;
        }
        // Carries the furthest end along. With 0-100, 10-20 and 50-60, the third is compared with
        // 100, not 20, and so is found inside the first.
        extents[i].end = std::max(extents[i].end, extents[i - 1].end);
    }
    return overlapping;
}

} // namespace

ArchiveScan scanArchive(unzFile zip) {
    ArchiveScan scan;
    std::vector<DataExtent> extents;
    std::vector<char> nameBuffer(kLongestEntryName + 1);
    int status = unzGoToFirstFile(zip);
    for (; status == UNZ_OK; status = unzGoToNextFile(zip)) {
        RecordRead read = readRecord(zip, nameBuffer);
        if (read.problem != EntryProblem::None) {
            scan.problem = read.problem;
            scan.failedName = read.record.name;
            return scan;
        }
        if (read.extent) {
            // The record is appended below, so the current size is the index it will get.
            read.extent->entry = scan.entries.size();
            extents.push_back(*read.extent);
            scan.declaredTotal += read.record.declaredSize;
        }
        scan.entries.push_back(std::move(read.record));
    }
    // The walk must stop at the end of the list; another status means records were left unread,
    // with no name to report.
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        scan.problem = EntryProblem::ReadFailed;
        return scan;
    }
    if (const std::optional<size_t> overlapping = firstOverlap(std::move(extents))) {
        scan.problem = EntryProblem::Overlapping;
        scan.failedName = scan.entries[*overlapping].name;
    }
    return scan;
}
