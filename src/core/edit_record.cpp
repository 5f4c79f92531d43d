#include "core/edit_record.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/atomic_file.h"

namespace {

constexpr int kVersion = 1;
constexpr qint64 kMaxRecordBytes = 64 * 1024;

QJsonObject toJson(const EditRecord& r) {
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
    if (r.background)
        o.insert("background", QJsonObject{{"type", r.background->type},
                                           {"category", r.background->category},
                                           {"id", r.background->id}});
    return o;
}

// Numbers outside the int range (a hand-edited file) are cut to it by QJsonValue::toInt's default.
EditRecord fromJson(const QJsonObject& o) {
    EditRecord r;
    r.pictureFile = o.value("pictureFile").toString();
    r.sourceFile = o.value("sourceFile").toString();
    r.keyColour = static_cast<quint32>(o.value("keyColour").toInteger() & 0xFFFFFF);
    r.tolerance = o.value("tolerance").toInt();
    r.zoomStep = o.value("zoomStep").toInt();
    r.moveStep = o.value("moveStep").toInt();
    r.offsetX = o.value("offsetX").toInt();
    r.offsetY = o.value("offsetY").toInt();
    r.widthDelta = o.value("widthDelta").toInt();
    r.heightDelta = o.value("heightDelta").toInt();
    r.overlayInFront = o.value("overlayInFront").toBool();
    const QJsonObject row = o.value("background").toObject();
    if (!row.isEmpty())
        r.background = EditRecord::GalleryRow{
            row.value("type").toInt(), row.value("category").toInt(), row.value("id").toInteger()};
    return r;
}

} // namespace

bool writeEditRecord(const QString& path, const EditRecord& record) {
    const QByteArray text = QJsonDocument(toJson(record)).toJson();
    return writeFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()),
                                               static_cast<std::size_t>(text.size())));
}

std::optional<EditRecord> readEditRecord(const QString& path) {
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
    return picture.dir().filePath(picture.completeBaseName() + QStringLiteral(".lumivex"));
}
