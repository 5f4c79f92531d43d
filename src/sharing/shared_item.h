#pragma once

#include <QByteArray>
#include <QString>

// What a shared picture is: the finished picture, a sheet or a camera shot.
enum class SharedKind { Picture, IdSheet, StickerSheet, Shot };

// One picture guests can fetch. Its files live in the share folder under names the booth chose;
// nothing of a request ever becomes one of them.
struct SharedItem {
    QByteArray token;      // the secret part of the link
    QString code;          // the short code a guest can type
    QString fileName;      // the picture, in the share folder
    QString thumbnailName; // a small JPEG of it, in the share folder; empty when none
    QByteArray mimeType;   // image/jpeg, image/png or image/gif
    SharedKind kind = SharedKind::Picture;
    QString group;          // the pictures of one subject share it
    qint64 sharedAt = 0;    // milliseconds since the epoch
    bool withdrawn = false; // the operator took it back: its files are gone, its link says so
};

// The file extension guests' downloads get for the type.
QString extensionOfMime(const QByteArray& mimeType);
// The kind's name on the guest page ("照片", "证件照", "大头贴", "拍摄").
QString kindName(SharedKind kind);
