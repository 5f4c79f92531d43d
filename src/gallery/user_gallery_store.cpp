/*
 * Makes each change to the user gallery inside a GalleryTransaction that is committed last, so
 * every earlier return leaves the rollback to its destructor. Picture rows and thumbnails change
 * together: the deletions share changeWhole, which takes the statement and the thumbnail clean-up
 * to run after it, while adding a picture has its own sequence of count, insert and thumbnail.
 */
#include "gallery/user_gallery_store.h"

#include "gallery/gallery_transaction.h"
#include "gallery/picture_thumbnails.h"

namespace {

// The failure of a step, or of the transaction when the step's own result says nothing.
GalleryFailure failureOf(const GalleryConnection& connection) {
    // None here would read as success to the caller, so it becomes Other.
    const GalleryFailure failure = connection.lastFailure();
    return failure == GalleryFailure::None ? GalleryFailure::Other : failure;
}

// Runs one statement and the thumbnails' follow-up inside one transaction.
GalleryFailure changeWhole(GalleryConnection& connection, const QString& statement,
                           const QVariantList& params, bool (*thumbnails)(GalleryConnection&)) {
    GalleryTransaction transaction(connection);
    if (!transaction.isActive())
        return transaction.failure();
    // The statement goes first because dropStrayThumbnails finds its thumbnails by the rows
    // already gone.
    if (!connection.runStatement(statement, params) || !thumbnails(connection))
        return failureOf(connection);
    return transaction.commit() ? GalleryFailure::None : transaction.failure();
}

// -1 when the count cannot be read.
qint64 rowsNamed(GalleryConnection& connection, const QString& name) {
    const int recordset =
        connection.runQuery(QStringLiteral("select count(*) from tpsj where mingcheng=?"), {name});
    if (recordset == 0)
        return -1;
    const qint64 count = columnInteger(connection.readColumn(recordset, 1));
    connection.closeRecordset(recordset);
    return count;
}

} // namespace

AddOutcome addNamedPicture(GalleryConnection& connection, const QString& name,
                           const QByteArray& value, const QByteArray& thumbnail) {
    GalleryTransaction transaction(connection);
    if (!transaction.isActive())
        return {AddOutcome::Failed, transaction.failure()};
    // The write lock is already held, so no other connection can add the name between this count
    // and the insert.
    const qint64 existing = rowsNamed(connection, name);
    if (existing < 0)
        return {AddOutcome::Failed, failureOf(connection)};
    if (existing > 0)
        return {AddOutcome::Duplicate};
    if (!connection.runStatement(QStringLiteral("insert into tpsj(mingcheng,tupian) values (?,?)"),
                                 {name, value}))
        return {AddOutcome::Failed, failureOf(connection)};
    // lastInsertId is read before storeThumbnail runs its own insert, so it still names the new
    // picture row. A failure here takes the picture back out too.
    if (!thumbnail.isEmpty() && !storeThumbnail(connection, connection.lastInsertId(), thumbnail))
        return {AddOutcome::Failed, failureOf(connection)};
    if (!transaction.commit())
        return {AddOutcome::Failed, transaction.failure()};
    return {AddOutcome::Added};
}

GalleryFailure deleteNamedPictures(GalleryConnection& connection, const QString& name) {
    return changeWhole(connection, QStringLiteral("delete from tpsj where mingcheng=?"), {name},
                       dropStrayThumbnails);
}

GalleryFailure deleteAllPictures(GalleryConnection& connection) {
    return changeWhole(connection, QStringLiteral("delete from tpsj"), {}, dropAllThumbnails);
}
