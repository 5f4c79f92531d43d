#pragma once

#include "gallery/gallery_connection.h"

// One write transaction on a gallery connection: begun when made, rolled back when it goes out of
// scope uncommitted, so a change of several statements lands whole or not at all (a kill or a
// full disk mid-way leaves the file as it was). The write lock is taken at the start, so the
// reads inside see what the writes will change.
class GalleryTransaction {
public:
    explicit GalleryTransaction(GalleryConnection& connection);
    ~GalleryTransaction();
    GalleryTransaction(const GalleryTransaction&) = delete;
    GalleryTransaction& operator=(const GalleryTransaction&) = delete;

    // False when the transaction could not start (no file open, file locked or read-only).
    bool isActive() const { return active_; }
    // Why the start or the commit failed.
    GalleryFailure failure() const { return failure_; }
    // True when everything done inside is now in the file.
    bool commit();

private:
    GalleryConnection& connection_;
    bool active_ = false;
    GalleryFailure failure_ = GalleryFailure::None;
};
