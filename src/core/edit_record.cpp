/*
 * Saves how a picture was made as a small JSON record and reads it back, and works out the paths
 * that tie record, picture and source file together. Writing goes through toJson() and an atomic
 * file write. Reading checks size, syntax and version first, then fromJson() passes the numbers
 * through NumberReader, and one bad number rejects the whole record. A new field has to be added
 * to both toJson() and fromJson().
 */
#include "core/edit_record.h"

#include <algorithm>
#include <cmath>

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/atomic_file.h"

namespace {

// Records with another version, or with none (which reads as 0), are refused, so raising this
// number makes existing records unreadable.
constexpr int kVersion = 1;
constexpr qint64 kMaxRecordBytes = 64 * 1024;
// Far beyond any value the booth writes, yet far from the int limits, so placement arithmetic on
// them (offsets plus the start corner, doubled for the output) cannot overflow.
constexpr qint64 kMaxPlacement = 1'000'000;
constexpr qint64 kMaxSetting = 1'000'000;
// Row IDs exactly representable in a JSON number.
constexpr qint64 kMaxRowId = qint64{1} << 53;

QJsonObject toJson(const EditRecord& r) {
    // The key colour is widened to qint64 because QJsonValue has no constructor for an unsigned
    // 32-bit number.
    QJsonObject o{{"version", kVersion},
                  {"sourceFile", r.sourceFile},
                  {"keyColour", static_cast<qint64>(r.keyColour)},
                  {"tolerance", r.tolerance},
                  {"zoomStep", r.zoomStep},
                  {"moveStep", r.moveStep},
                  {"offsetX", r.offsetX},
                  {"offsetY", r.offsetY},
                  {"widthDelta", r.widthDelta},
                  {"heightDelta", r.heightDelta},
                  {"overlayInFront", r.overlayInFront}};
    o.insert("pictureFile", r.pictureFile);
    // Without a gallery row the key is left out, and fromJson() takes a missing or empty object as
    // no background.
    if (r.background)
        o.insert("background", QJsonObject{{"type", r.background->type},
                                           {"category", r.background->category},
                                           {"id", r.background->id}});
    return o;
}

// Whole numbers only, inside [low, high]; a missing one reads as 0. Anything else (a fraction, a
// text, a number far outside what the booth ever writes) makes the record unreadable, so no
// hand-edited value reaches the placement arithmetic.
class NumberReader {
public:
    explicit NumberReader(const QJsonObject& object) : object_(object) {}

    qint64 read(const char* key, qint64 low, qint64 high) {
        const QJsonValue value = object_.value(QLatin1StringView(key));
        // The 0 for a missing number is moved into the range, so a gallery row without a type gets
        // 1, the lowest allowed.
        if (value.isUndefined())
            return std::clamp<qint64>(0, low, high);
        const double number = value.toDouble(std::nan(""));
        // The range tests are negated so that NaN, for which every comparison is false, fails
        // them. A colour of 16777216 is one too high, and 2.5 differs from its floor of 2; both
        // are refused.
        if (!value.isDouble() || !(number >= static_cast<double>(low)) ||
            !(number <= static_cast<double>(high)) || std::floor(number) != number) {
            // The failure is remembered, so a caller can read all its fields and ask sound() once
            // at the end; the returned `low` only fills the field.
            sound_ = false;
            return low;
        }
        return static_cast<qint64>(number);
    }
    bool sound() const { return sound_; }

private:
    // Held by reference, so the JSON object must outlive the reader.
    const QJsonObject& object_;
    bool sound_ = true;
};

std::optional<EditRecord> fromJson(const QJsonObject& o) {
    EditRecord r;
    r.pictureFile = o.value("pictureFile").toString();
    r.sourceFile = o.value("sourceFile").toString();
    NumberReader numbers(o);
    r.keyColour = static_cast<quint32>(numbers.read("keyColour", 0, 0xFFFFFF));
    r.tolerance = static_cast<int>(numbers.read("tolerance", -kMaxSetting, kMaxSetting));
    r.zoomStep = static_cast<int>(numbers.read("zoomStep", -kMaxSetting, kMaxSetting));
    r.moveStep = static_cast<int>(numbers.read("moveStep", -kMaxSetting, kMaxSetting));
    r.offsetX = static_cast<int>(numbers.read("offsetX", -kMaxPlacement, kMaxPlacement));
    r.offsetY = static_cast<int>(numbers.read("offsetY", -kMaxPlacement, kMaxPlacement));
    r.widthDelta = static_cast<int>(numbers.read("widthDelta", -kMaxPlacement, kMaxPlacement));
    r.heightDelta = static_cast<int>(numbers.read("heightDelta", -kMaxPlacement, kMaxPlacement));
    r.overlayInFront = o.value("overlayInFront").toBool();
    const QJsonObject row = o.value("background").toObject();
    if (!row.isEmpty()) {
        NumberReader rowNumbers(row);
        r.background =
            EditRecord::GalleryRow{static_cast<int>(rowNumbers.read("type", 1, 3)),
                                   static_cast<int>(rowNumbers.read("category", 0, kMaxSetting)),
                                   rowNumbers.read("id", 0, kMaxRowId)};
        // The row has a reader of its own, so its soundness is checked separately; a bad row
        // rejects the record instead of dropping the background.
        if (!rowNumbers.sound())
            return std::nullopt;
    }
    if (!numbers.sound())
        return std::nullopt;
    return r;
}

} // namespace

bool writeEditRecord(const QString& path, const EditRecord& record) {
    const QByteArray text = QJsonDocument(toJson(record)).toJson();
    return writeFileAtomically(path, text);
}

std::optional<EditRecord> readEditRecord(const QString& path) {
    // A missing or oversized file gives no bytes, which fail to parse as JSON below, so it needs
    // no test of its own.
    const std::vector<std::uint8_t> bytes = readWholeFile(path, kMaxRecordBytes);
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                           static_cast<qsizetype>(bytes.size())),
                                &error);
    if (error.error != QJsonParseError::NoError || !document.isObject() ||
        document.object().value("version").toInt() != kVersion)
        return std::nullopt;
    return fromJson(document.object());
}

QString editRecordPath(const QString& picturePath) {
    const QFileInfo picture(picturePath);
    // Only the last suffix is replaced: "shot.1.jpg" gives "shot.1.lumivex" in the same folder.
    return picture.dir().filePath(picture.completeBaseName() + QStringLiteral(".lumivex"));
}

QString sourceFileBeside(const QString& recordPath, const QString& sourceFile) {
    // Only a plain file name is accepted, so the path cannot leave the record's folder; QChar() is
    // the null character, which would end the name early in system calls.
    if (sourceFile.isEmpty() || sourceFile == u"." || sourceFile == u".." ||
        sourceFile.contains(u'/') || sourceFile.contains(u'\\') || sourceFile.contains(QChar()))
        return {};
    const QString path = QFileInfo(recordPath).dir().filePath(sourceFile);
    // A symbolic link is refused because it could lead out of the folder. A file that does not
    // exist still gives its path, so the caller has to handle a failed open.
    return QFileInfo(path).isSymLink() ? QString() : path;
}
