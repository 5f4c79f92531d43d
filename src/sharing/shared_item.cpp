#include "sharing/shared_item.h"

QString extensionOfMime(const QByteArray& mimeType) {
    if (mimeType == "image/png")
        return QStringLiteral("png");
    if (mimeType == "image/gif")
        return QStringLiteral("gif");
    return QStringLiteral("jpg");
}

QString kindName(SharedKind kind) {
    switch (kind) {
    case SharedKind::Picture:
        return QStringLiteral("照片");
    case SharedKind::IdSheet:
        return QStringLiteral("证件照");
    case SharedKind::StickerSheet:
        return QStringLiteral("大头贴");
    case SharedKind::Shot:
        return QStringLiteral("拍摄");
    }
    return {};
}
