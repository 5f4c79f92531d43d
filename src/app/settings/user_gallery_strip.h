#pragma once

#include <array>

#include <QObject>
#include <QString>

#include "app/app_environment.h"
#include "app/gallery/unblocked_pager_reads.h"
#include "gallery/gallery_pager.h"

class PictureBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The thumbnails and paging controls of the settings window's user gallery.
struct UserGalleryStripControls {
    QWidget* window = nullptr;               // parent of the messages
    std::array<PictureBox*, 5> thumbnails{}; // 图片框1 to 图片框5
    std::array<QLabel*, 5> names{};          // 标签1 to 标签5
    QPushButton* first = nullptr;            // 按钮_回首页
    QPushButton* previous = nullptr;         // 按钮_上一页
    QPushButton* next = nullptr;             // 按钮_下一页
    QPushButton* last = nullptr;             // 按钮_到尾页
    QPushButton* jump = nullptr;             // 按钮_跳转到
    QLineEdit* jumpPage = nullptr;           // 编辑框_跳转
    QLabel* currentPage = nullptr;           // 透明标签_当前
    QLabel* totalPages = nullptr;            // 透明标签_总页
};

// The user gallery five pictures a page, over the settings window's own pager (and through it
// its own gallery connection), with the main strip's paging rules and the user gallery's button
// rules; a click on a thumbnail chooses its picture by name.
class UserGalleryStrip : public QObject {
    Q_OBJECT
public:
    static constexpr int kSlotCount = GalleryPager::kPageSize;

    UserGalleryStrip(const UserGalleryStripControls& controls, const AppEnvironment& environment,
                     GalleryPager& pager, QObject* parent);

    void refreshUserPageCount();
    void showUserPage(int page);
    void findUserPageStart(int page) { reads_.findPageStart(page); }
    void showUserFirstPage();
    void showUserPreviousPage();
    void showUserNextPage();
    void showUserLastPage();
    void jumpToUserPage();
    void updateUserPagingButtons();
    void selectUserThumbnail(int slot);

    void emptySlots();
    void resetBorders();
    int currentPage() const;
    int totalPages() const { return pager_.totalPages(); }
    // Both page labels back to "0".
    void showNoPages();

    // The name of the thumbnail clicked last; empty for none.
    const QString& selectedName() const { return selectedName_; }
    void forgetSelection() { selectedName_.clear(); }

    // While set, paging and choosing are refused (a change is being written).
    void setLocked(bool locked) { locked_ = locked; }

private:
    void connectControls();
    void setPagingButtons(bool first, bool previous, bool next, bool last);

    UserGalleryStripControls controls_;
    const AppEnvironment& environment_;
    GalleryPager& pager_;
    UnblockedPagerReads reads_;
    QString selectedName_;
    bool locked_ = false;
};
