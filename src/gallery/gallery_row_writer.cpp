/*
 * Enciphers a row's two pictures, each under the key of its own column, and inserts them with the
 * name through a single bound statement.
 */
#include "gallery/gallery_row_writer.h"

#include "gallery/gallery_connection.h"
#include "gallery/picture_cipher.h"

bool writeGalleryRow(GalleryConnection& connection, QStringView keyMaterial, GalleryType type,
                     int category, const QString& name, QByteArrayView picture,
                     QByteArrayView foreground) {
    const QString pictureKey = galleryKey(keyMaterial, type, category, GalleryColumn::Picture);
    const QString foregroundKey =
        galleryKey(keyMaterial, type, category, GalleryColumn::Foreground);
    // Empty bytes bind as a zero-length value, not NULL.
    const QByteArray pictureValue = encipherPicture(picture, pictureKey);
    // An empty key also gives an empty value, so foreground bytes passed for a gallery without
    // that key are not stored.
    const QByteArray foregroundValue = encipherPicture(foreground, foregroundKey);
    return connection.runStatement(
        QStringLiteral("insert into tpsj(mingcheng,tupian,tupian2) values (?,?,?)"),
        {name, pictureValue, foregroundValue});
}
