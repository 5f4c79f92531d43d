/*
 * Ties a transaction to a scope: the constructor begins it, commit ends it, and the destructor
 * rolls back while active_ is still set.
 */
#include "gallery/gallery_transaction.h"

GalleryTransaction::GalleryTransaction(GalleryConnection& connection) : connection_(connection) {
    active_ = connection_.runStatement(QStringLiteral("begin immediate"));
    failure_ = connection_.lastFailure();
}

GalleryTransaction::~GalleryTransaction() {
    if (active_)
        connection_.runStatement(QStringLiteral("rollback"));
}

bool GalleryTransaction::commit() {
    if (!active_)
        return false;
    if (!connection_.runStatement(QStringLiteral("commit"))) {
        failure_ = connection_.lastFailure();
        return false; // still active: the destructor rolls back
    }
    // Keeps the destructor from rolling back; a second commit returns false.
    active_ = false;
    return true;
}
