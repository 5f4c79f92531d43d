#pragma once

#include <QObject>
#include <QString>

#include "app/app_environment.h"
#include "app/gallery/page_strip.h"
#include "gallery/gallery_pager.h"

// The user gallery five pictures a page, over the settings window's own pager (and through it
// its own gallery connection), with the main strip's paging rules and the user gallery's button
// rules; a click on a thumbnail chooses its picture by name.
class UserGalleryStrip : public QObject {
    Q_OBJECT
public:
    static constexpr int kSlotCount = GalleryPager::kPageSize;

    UserGalleryStrip(const PageStripControls& controls, const AppEnvironment& environment,
                     GalleryPager& pager, QObject* parent);

    void refreshUserPageCount() { pages_->refreshPageCount(); }
    void showUserPage(int page) { pages_->showPage(page); }
    void showUserFirstPage() { pages_->showFirstPage(); }
    void showUserLastPage() { pages_->showLastPage(); }
    void updateUserPagingButtons() { pages_->followPageCountKeepingButtons(); }
    void selectUserThumbnail(int slot);

    void emptySlots() { pages_->emptySlots(); }
    void resetBorders() { pages_->resetBorders(); }
    int currentPage() const { return pages_->currentPage(); }
    int totalPages() const { return pager_.totalPages(); }
    // Both page labels back to "0".
    void showNoPages() { pages_->showPageNumbers(0, 0); }

    // The name of the thumbnail clicked last; empty for none.
    const QString& selectedName() const { return selectedName_; }
    void forgetSelection() { selectedName_.clear(); }

    // While set, paging and choosing are refused (a change is being written).
    void setLocked(bool locked) { locked_ = locked; }

private:
    void connectThumbnails(const PageStripControls& controls);

    const AppEnvironment& environment_;
    QWidget* window_;
    GalleryPager& pager_;
    PageStrip* pages_ = nullptr; // a child
    QString selectedName_;
    bool locked_ = false;
};
