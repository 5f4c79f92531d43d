/*
 * Saves the list of shared items as JSON and reads it back. Writing turns each item into an object
 * under "pictures" and replaces the file atomically. Reading treats the file as untrusted:
 * itemFrom fills in defaults for missing or mistyped values, then plausible decides whether the
 * entry is kept, so one bad entry costs only itself. List order carries meaning, with the newest
 * items at the end.
 */
#include "sharing/share_index.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/atomic_file.h"
#include "sharing/share_token.h"

namespace {

constexpr qint64 kLargestIndex = qint64{64} << 20;

// Without separators or a leading dot, a name from the index cannot be a path or "..", and so
// cannot point out of its folder.
bool plainFileName(const QString& name) {
    return !name.isEmpty() && name.size() <= 64 && !name.contains(u'/') && !name.contains(u'\\') &&
           !name.startsWith(u'.');
}

// The code must equal its own typedShortCode form, so one that this function would alter is
// dropped.
bool plausible(const SharedItem& item) {
    return hasTokenShape(item.token) && typedShortCode(item.code) == item.code &&
           plainFileName(item.fileName) &&
           (item.thumbnailName.isEmpty() || plainFileName(item.thumbnailName)) &&
           (item.mimeType == "image/jpeg" || item.mimeType == "image/png" ||
            item.mimeType == "image/gif") &&
           item.group.size() <= 64;
}

// The kind is stored as its number, so reordering SharedKind would change what existing indexes
// mean.
QJsonObject toJson(const SharedItem& item) {
    return {{"token", QString::fromLatin1(item.token)},
            {"code", item.code},
            {"file", item.fileName},
            {"thumbnail", item.thumbnailName},
            {"type", QString::fromLatin1(item.mimeType)},
            {"kind", static_cast<int>(item.kind)},
            {"group", item.group},
            {"time", item.sharedAt},
            {"withdrawn", item.withdrawn}};
}

SharedItem itemFrom(const QJsonObject& o) {
    SharedItem item;
    item.token = o["token"].toString().toLatin1();
    item.code = o["code"].toString();
    item.fileName = o["file"].toString();
    item.thumbnailName = o["thumbnail"].toString();
    item.mimeType = o["type"].toString().toLatin1();
    // A missing kind becomes -1 and, like a number beyond Shot, falls back to Picture. A kind
    // added after Shot needs this bound moved.
    const int kind = o["kind"].toInt(-1);
    item.kind = kind >= 0 && kind <= static_cast<int>(SharedKind::Shot)
                    ? static_cast<SharedKind>(kind)
                    : SharedKind::Picture;
    item.group = o["group"].toString();
    item.sharedAt = o["time"].toInteger();
    item.withdrawn = o["withdrawn"].toBool();
    return item;
}

} // namespace

std::vector<SharedItem> readShareIndex(const QString& path) {
    // Bytes that are not valid JSON parse to an empty document and end as an empty list, not as an
    // error.
    const std::vector<std::uint8_t> bytes = readWholeFile(path, kLargestIndex);
    const QJsonArray entries =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                           static_cast<qsizetype>(bytes.size())))
            .object()["pictures"]
            .toArray();
    std::vector<SharedItem> items;
    for (const QJsonValue& value : entries) {
        SharedItem item = itemFrom(value.toObject());
        if (plausible(item))
            items.push_back(std::move(item));
    }
    // The newest are kept when an index has grown past what is read.
    if (items.size() > kMostSharedItems)
        items.erase(items.begin(), items.end() - std::ptrdiff_t(kMostSharedItems));
    return items;
}

// Items are not checked with plausible here; one that fails it is written but dropped at the next
// read.
bool writeShareIndex(const QString& path, const std::vector<SharedItem>& items) {
    QJsonArray entries;
    for (const SharedItem& item : items)
        entries.append(toJson(item));
    const QByteArray bytes = QJsonDocument(QJsonObject{{"pictures", entries}}).toJson();
    return writeFileAtomically(path, bytes);
}
