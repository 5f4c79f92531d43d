#pragma once

#include <array>

#include <QObject>
#include <QString>

#include "app/app_environment.h"
#include "app/gallery/unblocked_pager_reads.h"
#include "gallery/gallery_files.h"
#include "gallery/gallery_pager.h"

class PictureBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The gallery strip of the main window.
struct GalleryStripControls {
    QWidget* window = nullptr;               // parent of the messages
    QRadioButton* singleLayer = nullptr;     // 单选框_单层图库
    QRadioButton* doubleLayer = nullptr;     // 单选框_双层图库
    QRadioButton* user = nullptr;            // 单选框_用户图库
    QComboBox* categories = nullptr;         // 组合框_图库选择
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
    QPushButton* layerButton = nullptr;      // 按钮_下层: enabled for double-layer galleries
};

// The gallery strip: gallery type and category, the page count, the five thumbnail slots and the
// paging buttons, over the window's gallery pager (which holds its gallery connection).
//
// Pages are read synchronously on the window thread and no events run while a page is read, so a
// click can only arrive between two whole operations; an operation that is somehow started while
// another runs (a nested call) is refused, so the slots and labels always describe one page.
class GalleryBrowser : public QObject {
    Q_OBJECT
public:
    static constexpr int kSlotCount = GalleryPager::kPageSize;

    GalleryBrowser(const GalleryStripControls& controls, const AppEnvironment& environment,
                   GalleryPager& pager, QObject* parent);

    void selectGalleryType();
    void fillCategoryList();
    // Shows the gallery type and category chosen last (kept in the settings file), if any.
    void restoreLastCategory();
    void selectCategory(int index);
    void refreshPageCount();
    void showGalleryPage(int page);
    void findPageStart(int page);
    void showFirstPage();
    void showPreviousPage();
    void showNextPage();
    void showLastPage();
    void jumpToPage();
    void updateUserGalleryButtons();

    // All five thumbnails back to the single-line frame.
    void resetBorders();
    void emptySlots();

    GalleryType galleryType() const;
    // The index of the chosen category item (0 for the heading).
    int categoryIndex() const;

    // True while 单选框_用户图库 is selected.
    bool showsUserGallery() const { return galleryType() == GalleryType::User; }
    // The window's gallery connection.
    GalleryConnection& connection() { return pager_.connection(); }
    // Redraws the strip after the user gallery was changed elsewhere: the page shown, or the new
    // last page when it is gone, with no thumbnail marked as chosen.
    void refreshUserGallery();

private:
    void connectControls();
    // Runs one operation unless another is running; says so when another program's lock kept
    // the gallery file from being read.
    template <class Action> void exclusively(Action action);
    int currentPage() const;
    void rememberCategory(int index);
    void setPagingButtons(bool first, bool previous, bool next, bool last);

    GalleryStripControls controls_;
    const AppEnvironment& environment_;
    GalleryPager& pager_;
    UnblockedPagerReads reads_;
    bool busy_ = false;
};
