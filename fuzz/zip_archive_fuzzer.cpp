// Archive bytes through the package walk, read from memory: the directory scan with its entry-name
// check, then, for archives it lets through, the whole unpacking into a target folder inside a
// temporary folder. Nothing may land
// beside the target folder, no link may appear in it, and every name the scan lets through must
// stay inside it. The input also goes through the name check on its own, as one entry name.

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include "fuzz_support.h"
#include "installer/archive_extractor.h"
#include "installer/archive_scan.h"
#include "installer/entry_path.h"
#include "installer/memory_zip.h"

namespace {

QTemporaryDir* workFolder = nullptr;

QString targetFolder() {
    return workFolder->filePath(QStringLiteral("target"));
}

void checkName(const QString& name) {
    const std::optional<QString> relative = safeEntryPath(name);
    if (!relative)
        return;
    fuzzCheck(!relative->isEmpty() && !relative->startsWith(u'/'));
    fuzzCheck(!relative->split(u'/').contains(QStringLiteral("..")));
    fuzzCheck(liesInside(targetFolder(), targetFolder() + u'/' + *relative));
}

// True when the scan lets the archive through, so that unpacking it goes past the checks.
bool scanPasses(QByteArrayView archive) {
    const MemoryZip zip(archive);
    if (!zip.handle())
        return false;
    const ArchiveScan found = scanArchive(zip.handle());
    for (const EntryRecord& record : found.entries)
        checkName(record.name);
    return found.problem == EntryProblem::None;
}

// Only the target folder beside it, and no link below it.
void checkWorkFolder() {
    const QStringList beside =
        QDir(workFolder->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    fuzzCheck(beside.isEmpty() || beside == QStringList{QStringLiteral("target")});
    QDirIterator it(targetFolder(),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        fuzzCheck(!QFileInfo(it.next()).isSymLink());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startQuietQt();
    workFolder = new QTemporaryDir;
    return workFolder->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView archive = fuzzView(data, size);
    checkName(QString::fromUtf8(archive.first(std::min<qsizetype>(archive.size(), 256))));
    // An archive the scan refuses is refused by the unpacking before anything is written; only
    // the others are worth the folder work.
    if (!scanPasses(archive))
        return 0;
    extractArchiveBytes(archive, targetFolder());
    checkWorkFolder();
    QDir(targetFolder()).removeRecursively();
    return 0;
}
