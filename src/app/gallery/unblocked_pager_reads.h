#pragma once

#include <functional>
#include <utility>

#include <QString>

#include "gallery/gallery_files.h"
#include "gallery/gallery_pager.h"

class QWidget;

// The pager's reads as a window makes them: none waits on the window thread for another
// program's lock on the gallery file (runWithoutBlocking, with the progress dialog over `window`).
// Within an operation (an operator's click), once the lock has stopped one read the later reads
// are not tried, and endOperation() says whether the lock stopped any.
class UnblockedPagerReads {
public:
    UnblockedPagerReads(QWidget* window, GalleryPager& pager) : window_(window), pager_(pager) {}

    void startOperation() {
        inOperation_ = true;
        lockedOut_ = false;
    }
    // Whether another program's lock stopped a read since startOperation().
    bool lockedOut() const { return lockedOut_; }
    // The same, ending the operation.
    bool endOperation() {
        inOperation_ = false;
        return std::exchange(lockedOut_, false);
    }

    bool openGallery(const QString& path);
    bool refreshPageCount();
    int readPage(GalleryType type, int category);
    bool findPageStart(int page);

private:
    // Runs `read`, which returns the failure that stopped it (None when it worked).
    bool run(const std::function<GalleryFailure()>& read);

    QWidget* window_;
    GalleryPager& pager_;
    bool inOperation_ = false;
    bool lockedOut_ = false;
};
