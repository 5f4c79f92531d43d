/*
 * Turns a choice of gallery type or category into an opened gallery file, a page count and a
 * filled strip. Clicks on the type buttons, the category list and the paging buttons run through
 * exclusively(), which brackets the work as one read operation, so a lock met anywhere in it is
 * reported once, at the end. selectCategory() opens the file, counts its pages and shows page 1.
 * The type and category are asked of BoothModes whenever they are needed, and the position in the
 * gallery lives in the pager.
 */
#include "app/gallery/gallery_browser.h"

#include <QComboBox>
#include <QRadioButton>

#include "app/booth_modes.h"
#include "app/settings/gallery_failure_text.h"
#include "core/booth_settings.h"
#include "imaging/user_thumbnail.h"
#include "platform/message_service.h"

GalleryBrowser::GalleryBrowser(const GalleryStripControls& controls, BoothModes& modes,
                               const AppEnvironment& environment, GalleryPager& pager,
                               QObject* parent)
    : QObject(parent), controls_(controls), modes_(modes), environment_(environment),
      pager_(pager) {
    // The reader looks up the type and category at each read, so it follows the current choice. It
    // may use pages_ although the pointer is being assigned here, because the strip's constructor
    // only stores the reader.
    pages_ = new PageStrip(
        controls.pages, PageStrip::Rules::Gallery, pager, *environment.messages,
        [this] { return pages_->reads().readPage(galleryType(), categoryIndex()); }, this);
    pages_->setGuard([this](const std::function<void()>& action) { exclusively(action); });
    pager_.setThumbnailMaker(userThumbnailOf);
    pager_.setThumbnailCheck(isUsableUserThumbnail);
    connectControls();
}

void GalleryBrowser::exclusively(const std::function<void()>& action) {
    if (busy_)
        return;
    busy_ = true;
    UnblockedPagerReads& reads = pages_->reads();
    reads.startOperation();
    // Taken before the action, since paging moves the pager before it knows whether the page can
    // be read.
    const QString pageStart = pager_.pageStart();
    action();
    busy_ = false;
    if (!reads.endOperation())
        return;
    // The strip still shows the page it showed: the position and the buttons follow it again.
    pager_.setPageStart(pageStart);
    // The action may already have switched buttons for the page it wanted, so they are set again
    // from the numbers still shown.
    updateUserGalleryButtons();
    environment_.messages->information(controls_.window, QStringLiteral("提示"),
                                       galleryFailureText(GalleryFailure::Busy));
}

void GalleryBrowser::connectControls() {
    const GalleryStripControls& c = controls_;
    for (QRadioButton* radio : {c.singleLayer, c.doubleLayer, c.user})
        connect(radio, &QRadioButton::clicked, this,
                [this] { exclusively([this] { selectGalleryType(); }); });
    connect(c.categories, &QComboBox::activated, this,
            [this](int index) { exclusively([this, index] { selectCategory(index); }); });
}

GalleryType GalleryBrowser::galleryType() const {
    return modes_.galleryType();
}

int GalleryBrowser::categoryIndex() const {
    return modes_.categoryIndex();
}

// Only the layer choices and the category list change here; no gallery file is opened until a
// category is selected.
void GalleryBrowser::selectGalleryType() {
    const bool doubleLayer = galleryType() == GalleryType::DoubleLayer;
    modes_.setSubjectBelowOverlay(doubleLayer);
    modes_.offerOverlayLayer(doubleLayer);
    fillCategoryList();
}

void GalleryBrowser::fillCategoryList() {
    QComboBox* list = controls_.categories;
    const QSignalBlocker quiet(list); // filling the list chooses nothing
    list->clear();
    const QStringList texts = galleryCategoryTexts(galleryType());
    for (int i = 0; i < texts.size(); ++i)
        list->addItem(texts[i], i);
    if (list->currentIndex() < 0)
        list->setCurrentIndex(0);
}

namespace {

// The gallery type as the settings file keeps it.
int storedType(GalleryType type) {
    // restoreLastCategory() reverses this mapping, so the two must change together.
    return type == GalleryType::DoubleLayer ? 2 : type == GalleryType::User ? 3 : 1;
}

} // namespace

void GalleryBrowser::restoreLastCategory() {
    const BoothSettings settings(environment_.runFile(BoothSettings::kFileName));
    const int type = settings.lastGalleryType();
    const int index = settings.lastCategory();
    // Index 0 is the heading, so a stored choice counts only from 1 up.
    if (type < 1 || type > 3 || index < 1)
        return;
    modes_.setGalleryType(type == 2   ? GalleryType::DoubleLayer
                          : type == 3 ? GalleryType::User
                                      : GalleryType::SingleLayer);
    // Reads the type back from modes_, so the type has to be set first.
    selectGalleryType();
    // The stored index may lie past the end of the list: with five items 4 is accepted and 5 is
    // not. The restored type stays selected either way.
    if (index >= controls_.categories->count())
        return;
    // QComboBox::activated is sent only for a user's choice, so the category must be selected
    // explicitly afterwards.
    controls_.categories->setCurrentIndex(index);
    exclusively([this, index] { selectCategory(index); });
}

void GalleryBrowser::rememberCategory(int index) {
    BoothSettings settings(environment_.runFile(BoothSettings::kFileName));
    const int type = storedType(galleryType());
    // Choosing the same category again writes nothing.
    if (settings.lastGalleryType() != type || settings.lastCategory() != index)
        settings.setLastCategory(type, index);
}

void GalleryBrowser::selectCategory(int index) {
    PageStrip& pages = *pages_;
    pages.resetBorders();
    pager_.resetPosition();
    const GalleryType type = galleryType();
    if (type != GalleryType::User) {
        pages.setPagingButtons(false, false, true, true);
        pages.setJumpEnabled(true);
    } else {
        pages.emptySlots();
    }
    // The heading opens no file; it only resets the frames, the position and the buttons, and
    // empties the slots for the user gallery.
    if (index >= 1) {
        rememberCategory(index);
        // Rows of the file shown before never stay beside the new file's rows.
        if (type != GalleryType::User)
            pages.emptySlots();
        pages.reads().openGallery(environment_.runFile(galleryFileName(type, index)));
        // Counted before the page is shown, because showPage() writes the total next to the page
        // number.
        refreshPageCount();
        pages.showPage(1);
    }
    if (type == GalleryType::User) {
        // The main strip uses the plain gallery rules, so showPage(1) has just written page 1 of 0
        // for an empty user gallery; this makes it 0 of 0.
        if (pages.shownPageCount() == 0)
            pages.showPageNumbers(0, 0);
        updateUserGalleryButtons();
    }
}

void GalleryBrowser::refreshUserGallery() {
    exclusively([this] {
        PageStrip& pages = *pages_;
        // A gallery file the settings window made after the strip chose the gallery opens now.
        const int category = categoryIndex();
        if (!pager_.connection().isOpen() && category >= 1)
            pages.reads().openGallery(
                environment_.runFile(galleryFileName(GalleryType::User, category)));
        // Compared with the old count, before it is refreshed. If the last page held three rows
        // and now holds two, the third slot would otherwise keep its old picture, since showPage()
        // fills only the slots it has rows for.
        if (pages.currentPage() == pages.shownPageCount())
            pages.emptySlots();
        refreshPageCount();
        pages.showPage(pages.currentPage());
        // With page 4 of 4 shown and its last row deleted, the total is now 3 and the strip falls
        // back to page 3.
        if (pager_.totalPages() < pages.currentPage())
            pages.showLastPage();
        // A gallery that was empty shows its first page once it has one.
        if (pages.shownPageCount() == 1 || (pages.currentPage() < 1 && pager_.totalPages() >= 1))
            pages.showFirstPage();
        pages.resetBorders();
        updateUserGalleryButtons();
    });
}
