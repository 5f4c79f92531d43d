#include "gallery/picture_thumbnails.h"

#include "gallery/gallery_connection.h"

bool hasThumbnailTable(GalleryConnection& connection) {
    const int recordset = connection.runQuery(
        QStringLiteral("select count(*) from sqlite_master where type='table' and name=?"),
        {QString::fromLatin1(kThumbnailTable)});
    const bool found = recordset != 0 && columnInteger(connection.readColumn(recordset, 1)) > 0;
    connection.closeRecordset(recordset);
    return found;
}

bool storeThumbnail(GalleryConnection& connection, qint64 id, const QByteArray& value) {
    return connection.runStatement(
               QStringLiteral("create table if not exists tpsj_slt(ID INTEGER PRIMARY KEY, "
                              "tupian BLOB, yuanchang INTEGER)")) &&
           connection.runStatement(
               QStringLiteral("insert or replace into tpsj_slt(ID,tupian,yuanchang) "
                              "select ID,?,length(tupian) from tpsj where ID=?"),
               {value, id});
}

bool dropStrayThumbnails(GalleryConnection& connection) {
    return !hasThumbnailTable(connection) ||
           connection.runStatement(
               QStringLiteral("delete from tpsj_slt where ID not in (select ID from tpsj)"));
}

bool dropAllThumbnails(GalleryConnection& connection) {
    return !hasThumbnailTable(connection) ||
           connection.runStatement(QStringLiteral("delete from tpsj_slt"));
}
