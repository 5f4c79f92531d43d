#pragma once

#include <array>
#include <functional>

#include <QObject>
#include <QString>

#include "app/gallery/unblocked_pager_reads.h"
#include "gallery/gallery_pager.h"

class MessageService;
class PictureBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Five thumbnail slots with their names, the paging buttons and the two page labels.
struct PageStripControls {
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

// The strip's controls as both window forms name them.
template <class Form> PageStripControls pageStripControlsOf(QWidget* window, const Form& ui) {
    return {window,
            {ui.图片框1, ui.图片框2, ui.图片框3, ui.图片框4, ui.图片框5},
            {ui.标签1, ui.标签2, ui.标签3, ui.标签4, ui.标签5},
            ui.按钮_回首页,
            ui.按钮_上一页,
            ui.按钮_下一页,
            ui.按钮_到尾页,
            ui.按钮_跳转到,
            ui.编辑框_跳转,
            ui.透明标签_当前,
            ui.透明标签_总页};
}

// A strip of gallery pages over a pager: the slots, the paging buttons and the page shown, kept
// as numbers and shown in the labels. The main strip pages every gallery with the gallery rules;
// the settings window's strip pages only the user gallery, whose buttons also follow the page
// count (none with fewer than two pages) and which shows page 0 of 0 when it is empty.
class PageStrip : public QObject {
    Q_OBJECT
public:
    enum class Rules { Gallery, UserGallery };
    static constexpr int kSlotCount = GalleryPager::kPageSize;

    // Reads the page the pager stands on into its rows; returns how many were read.
    using PageReader = std::function<int()>;
    // Runs a paging click's work; the owner may refuse it or report on it afterwards.
    using Guard = std::function<void(const std::function<void()>&)>;

    PageStrip(const PageStripControls& controls, Rules rules, GalleryPager& pager,
              MessageService& messages, PageReader reader, QObject* parent);

    // Wraps each paging click; without one the click's work just runs.
    void setGuard(Guard guard) { guard_ = std::move(guard); }
    UnblockedPagerReads& reads() { return reads_; }

    // The page shown and the page count shown.
    int currentPage() const { return page_; }
    int shownPageCount() const { return total_; }
    void showPageNumbers(int page, int total);

    void refreshPageCount();
    // Reads the page and fills the slots; rows past the last one read keep what their slots
    // showed. While another program's lock keeps the page from being read, the page shown stays,
    // and so does its number.
    void showPage(int page);
    void showFirstPage();
    void showPreviousPage();
    void showNextPage();
    void showLastPage();
    void jumpToPage();
    // The buttons that lead to another page, and none with fewer than two pages.
    void followPageCount();
    // With fewer than two pages none; otherwise the buttons stay as they are and jumping is on.
    void followPageCountKeepingButtons();

    void findPageStart(int page) { reads_.findPageStart(page); }
    void emptySlots();
    // All five thumbnails back to the single-line frame, or only `slot` raised.
    void resetBorders();
    void raiseSlot(int slot);
    QString nameInSlot(int slot) const;
    void setPagingButtons(bool first, bool previous, bool next, bool last);
    void setJumpEnabled(bool enabled);

private:
    void connectButtons();

    PageStripControls controls_;
    Rules rules_;
    GalleryPager& pager_;
    MessageService& messages_;
    PageReader reader_;
    UnblockedPagerReads reads_;
    Guard guard_;
    int page_ = 0;
    int total_ = 0;
};
