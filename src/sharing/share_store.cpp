#include "sharing/share_store.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QScopeGuard>

#include "core/atomic_file.h"
#include "sharing/share_index.h"
#include "sharing/share_token.h"

namespace {

constexpr qsizetype kLargestPicture = qsizetype{200} << 20;
constexpr int kThumbnailSide = 480;
constexpr int kStoredJpegQuality = 92;

QByteArray mimeOfBytes(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return "image/jpeg";
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return "image/png";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return "image/gif";
    return {};
}

QByteArray encodedAs(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, format, quality) ? bytes : QByteArray();
}

QImage decodedScaled(const QByteArray& bytes, int longestSide) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && std::max(size.width(), size.height()) > longestSide)
        reader.setScaledSize(size.scaled(longestSide, longestSide, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace

ShareStore::ShareStore(QString folder) : folder_(std::move(folder)) {}

// The index is read when first needed: a booth that never shares never reads it.
std::shared_ptr<const ShareCatalogue> ShareStore::catalogue() const {
    std::lock_guard lock(catalogueLock_);
    if (!catalogue_)
        catalogue_ = std::make_shared<const ShareCatalogue>(
            readShareIndex(QDir(folder_).filePath(kIndexName.toString())));
    return catalogue_;
}

void ShareStore::publish(std::vector<SharedItem> items) {
    auto next = std::make_shared<const ShareCatalogue>(std::move(items));
    std::lock_guard lock(catalogueLock_);
    catalogue_ = std::move(next);
}

QString ShareStore::pathOf(const QString& fileName) const {
    return QDir(folder_).filePath(fileName);
}

void ShareStore::removeFiles(const SharedItem& item) const {
    QFile::remove(pathOf(item.fileName));
    if (!item.thumbnailName.isEmpty())
        QFile::remove(pathOf(item.thumbnailName));
}

std::optional<SharedItem> ShareStore::share(const QByteArray& encoded, SharedKind kind,
                                            const QString& group, QString* error) {
    return add(reserve(kind, group), encoded, error);
}

SharedItem ShareStore::reserve(SharedKind kind, const QString& group) {
    SharedItem item;
    item.kind = kind;
    item.group = group.left(64);
    std::lock_guard lock(changing_);
    do {
        item.token = newShareToken();
        item.code = newShortCode();
    } while (!item.token.isEmpty() && taken(item));
    reservedCodes_.insert(item.code);
    return item;
}

bool ShareStore::taken(const SharedItem& item) const {
    const auto now = catalogue();
    return now->withToken(item.token) || now->withCode(item.code) ||
           reservedCodes_.count(item.code);
}

std::optional<SharedItem> ShareStore::add(SharedItem item, const QByteArray& encoded,
                                          QString* error) {
    // The code is free again whatever happens: shared, it is in the catalogue from now on.
    const auto release = qScopeGuard([this, code = item.code] {
        std::lock_guard lock(changing_);
        reservedCodes_.erase(code);
    });
    const auto fail = [error](const QString& why) -> std::optional<SharedItem> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!hasTokenShape(item.token))
        return fail(QStringLiteral("无法生成分享链接（系统随机数不可用）"));
    if (encoded.isEmpty() || encoded.size() > kLargestPicture)
        return fail(QStringLiteral("图片是空的或太大"));
    QByteArray bytes = encoded;
    item.mimeType = mimeOfBytes(bytes);
    if (item.mimeType.isEmpty()) {
        bytes = encodedAs(QImage::fromData(encoded), "JPEG", kStoredJpegQuality);
        item.mimeType = "image/jpeg";
        if (bytes.isEmpty())
            return fail(QStringLiteral("无法读取这张图片"));
    }
    if (!QDir().mkpath(folder_))
        return fail(QStringLiteral("无法建立分享文件夹 %1").arg(QDir::toNativeSeparators(folder_)));
    item.sharedAt = QDateTime::currentMSecsSinceEpoch();
    const QString stem = QStringLiteral("%1-%2").arg(item.sharedAt).arg(item.code);
    item.fileName = stem + u'.' + extensionOfMime(item.mimeType);
    if (!writeFileAtomically(pathOf(item.fileName), bytes))
        return fail(QStringLiteral("无法写入分享的图片（磁盘已满或没有权限）"));
    const QString thumbnailName = stem + QStringLiteral("-t.jpg");
    const QByteArray thumbnail = encodedAs(decodedScaled(bytes, kThumbnailSide), "JPEG", 80);
    if (!thumbnail.isEmpty() && writeFileAtomically(pathOf(thumbnailName), thumbnail))
        item.thumbnailName = thumbnailName;

    std::lock_guard lock(changing_);
    std::vector<SharedItem> items = catalogue()->items();
    items.push_back(item);
    if (!writeIndex(items, error)) {
        removeFiles(item);
        return std::nullopt;
    }
    publish(std::move(items));
    return item;
}

bool ShareStore::withdraw(const QByteArray& token) {
    return withdraw(std::vector<QByteArray>{token});
}

bool ShareStore::withdraw(const std::vector<QByteArray>& tokens) {
    std::lock_guard lock(changing_);
    const auto now = catalogue();
    std::vector<SharedItem> items = now->items();
    bool changed = false;
    bool known = true;
    for (const QByteArray& token : tokens) {
        const SharedItem* found = now->withToken(token);
        known = known && found;
        if (!found || found->withdrawn)
            continue;
        SharedItem& item = items[std::size_t(found - now->items().data())];
        item.withdrawn = true;
        removeFiles(item);
        changed = true;
    }
    if (!changed)
        return known;
    // The files are gone either way; an index that could not be written keeps the old entries,
    // whose links then find no file and answer as withdrawn too.
    const bool written = writeIndex(items, nullptr);
    publish(std::move(items));
    return written && known;
}

bool ShareStore::writeIndex(const std::vector<SharedItem>& items, QString* error) {
    if (writeShareIndex(pathOf(kIndexName.toString()), items))
        return true;
    if (error)
        *error = QStringLiteral("无法写入分享索引（磁盘已满或没有权限）");
    return false;
}
