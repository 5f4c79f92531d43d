#pragma once

#include <array>

#include <QObject>
#include <QString>

#include "app/app_environment.h"
#include "app/gallery/page_strip.h"
#include "gallery/gallery_files.h"
#include "gallery/gallery_pager.h"

class BoothModes;
class QComboBox;
class QRadioButton;
class QWidget;

// The gallery strip of the main window: its gallery type and category choices and its pages.
struct GalleryStripControls {
    QWidget* window = nullptr;           // parent of the messages
    QRadioButton* singleLayer = nullptr; // 单选框_单层图库
    QRadioButton* doubleLayer = nullptr; // 单选框_双层图库
    QRadioButton* user = nullptr;        // 单选框_用户图库
    QComboBox* categories = nullptr;     // 组合框_图库选择
    PageStripControls pages;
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

    // The layer button follows the gallery type through `modes`.
    GalleryBrowser(const GalleryStripControls& controls, BoothModes& modes,
                   const AppEnvironment& environment, GalleryPager& pager, QObject* parent);

    void selectGalleryType();
    void fillCategoryList();
    // Shows the gallery type and category chosen last (kept in the settings file), if any.
    void restoreLastCategory();
    void selectCategory(int index);
    void refreshPageCount() { pages_->refreshPageCount(); }
    void updateUserGalleryButtons() { pages_->followPageCount(); }
    PageStrip& pages() { return *pages_; }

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
    void exclusively(const std::function<void()>& action);
    void rememberCategory(int index);

    GalleryStripControls controls_;
    BoothModes& modes_;
    const AppEnvironment& environment_;
    GalleryPager& pager_;
    PageStrip* pages_ = nullptr; // a child
    bool busy_ = false;
};
