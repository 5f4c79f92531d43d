// Edit-record files through the reader: whatever the bytes, it gives a record or nothing; a record
// it gives is written and read back unchanged, and its placement goes through the arithmetic that
// places the subject on the layers.

#include <QFile>
#include <QTemporaryDir>

#include "core/edit_record.h"
#include "fuzz_support.h"
#include "imaging/subject_state.h"

namespace {

// Two records are equal when every listed field is; a field missing from this list could be lost
// in the round trip unnoticed.
bool sameRecord(const EditRecord& a, const EditRecord& b) {
    // Presence is compared first, so b.background is dereferenced only when both hold a value. Two
    // empty ones count as equal.
    const bool sameRow = a.background.has_value() == b.background.has_value() &&
                         (!a.background || (a.background->type == b.background->type &&
                                            a.background->category == b.background->category &&
                                            a.background->id == b.background->id));
    return sameRow && a.sourceFile == b.sourceFile && a.keyColour == b.keyColour &&
           a.tolerance == b.tolerance && a.zoomStep == b.zoomStep && a.moveStep == b.moveStep &&
           a.offsetX == b.offsetX && a.offsetY == b.offsetY && a.widthDelta == b.widthDelta &&
           a.heightDelta == b.heightDelta && a.overlayInFront == b.overlayInFront;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startQuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One folder serves all runs of the process, and each run overwrites the same two files.
    static const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture.lumivex"));
    {
        // The block closes the file, so its buffered bytes are on disk before readEditRecord opens
        // the path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const std::optional<EditRecord> record = readEditRecord(path);
    if (!record)
        return 0;
    const QString copy = folder.filePath(QStringLiteral("copy.lumivex"));
    // Whatever the reader accepts the writer must accept too, or the run aborts.
    fuzzCheck(writeEditRecord(copy, *record));
    const std::optional<EditRecord> again = readEditRecord(copy);
    fuzzCheck(again && sameRecord(*record, *again));

    // The size is fixed, so only the four placement values vary with the input. The rectangles are
    // dropped: running the arithmetic on extreme values is the test.
    SubjectState subject;
    subject.subjectWidth = 2000;
    subject.subjectHeight = 1500;
    subject.setPlacement(
        {record->offsetX, record->offsetY, record->widthDelta, record->heightDelta});
    subject.workingRect();
    subject.outputRect();
    return 0;
}
