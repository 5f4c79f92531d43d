/*
 * Keeps the table of small picture copies in step with the picture rows. The functions open no
 * transaction of their own, and storeThumbnail runs several statements, so a caller that needs all
 * or nothing wraps the call in one.
 */
#include "gallery/picture_thumbnails.h"

#include "gallery/gallery_connection.h"

bool hasThumbnailTable(GalleryConnection& connection) {
    const int recordset = connection.runQuery(
        QStringLiteral("select count(*) from sqlite_master where type='table' and name=?"),
        {QString::fromLatin1(kThumbnailTable)});
    // A query that fails counts as no table.
    const bool found = recordset != 0 && columnInteger(connection.readColumn(recordset, 1)) > 0;
    connection.closeRecordset(recordset);
    return found;
}

namespace {

// A table made before thumbnails carried a digest gets the column; its thumbnails read as having
// none until they are made again.
bool hasDigestColumn(GalleryConnection& connection) {
    // With limit 0 no row is read; the query only tests that the column can be named.
    const int recordset =
        connection.runQuery(QStringLiteral("select zhaiyao from tpsj_slt limit 0"));
    connection.closeRecordset(recordset);
    return recordset != 0 ||
           connection.runStatement(QStringLiteral("alter table tpsj_slt add column zhaiyao BLOB"));
}

} // namespace

bool storeThumbnail(GalleryConnection& connection, qint64 id, const QByteArray& value) {
    // For a missing row the select yields nothing, so the insert succeeds without storing. Length
    // and digest come from the stored picture in the same statement, not from the caller.
    return connection.runStatement(
               QStringLiteral("create table if not exists tpsj_slt(ID INTEGER PRIMARY KEY, "
                              "tupian BLOB, yuanchang INTEGER, zhaiyao BLOB)")) &&
           hasDigestColumn(connection) &&
           connection.runStatement(
               QStringLiteral("insert or replace into tpsj_slt(ID,tupian,yuanchang,zhaiyao) "
                              "select ID,?,length(tupian),picture_digest(tupian) from tpsj "
                              "where ID=?"),
               {value, id});
}

bool dropStrayThumbnails(GalleryConnection& connection) {
    // Without the table the delete would fail, so it is not attempted.
    return !hasThumbnailTable(connection) ||
           connection.runStatement(
               QStringLiteral("delete from tpsj_slt where ID not in (select ID from tpsj)"));
}

bool dropAllThumbnails(GalleryConnection& connection) {
    return !hasThumbnailTable(connection) ||
           connection.runStatement(QStringLiteral("delete from tpsj_slt"));
}
