/*
 * Turns the result of each pager read into a GalleryFailure and passes it through run(), which
 * remembers in lockedOut_ that a lock won even after the waiting retry.
 */
#include "app/gallery/unblocked_pager_reads.h"

#include "app/gallery/gallery_without_blocking.h"

bool UnblockedPagerReads::run(const std::function<GalleryFailure()>& read) {
    // Outside an operation an old flag does not hold reads back.
    if (inOperation_ && lockedOut_)
        return false;
    const GalleryFailure failure = runWithoutBlocking(window_, pager_.connection(), read);
    // Other failures return false without setting the flag, so later reads in the operation are
    // still tried.
    if (failure == GalleryFailure::Busy)
        lockedOut_ = true;
    return failure == GalleryFailure::None;
}

bool UnblockedPagerReads::openGallery(const QString& path) {
    return run([this, &path] {
        GalleryConnection& connection = pager_.connection();
        return connection.openGallery(path) ? GalleryFailure::None : connection.lastFailure();
    });
}

bool UnblockedPagerReads::refreshPageCount() {
    return run([this] {
        return pager_.refreshPageCount() ? GalleryFailure::None : pager_.connection().lastFailure();
    });
}

// A page that reads no row either failed or is empty: the connection tells which.
int UnblockedPagerReads::readPage(GalleryType type, int category) {
    // Filled through the capture, since run() reports only success; it stays 0 when the read is
    // skipped.
    int read = 0;
    run([&] {
        read = pager_.readPage(type, category);
        return read == 0 ? pager_.connection().lastFailure() : GalleryFailure::None;
    });
    return read;
}

bool UnblockedPagerReads::findPageStart(int page) {
    return run([this, page] {
        return pager_.findPageStart(page) ? GalleryFailure::None
                                          : pager_.connection().lastFailure();
    });
}
