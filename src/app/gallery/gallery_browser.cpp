#include "app/gallery/gallery_browser.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/captions.h"
#include "app/settings/gallery_failure_text.h"
#include "core/booth_settings.h"
#include "core/number_text.h"
#include "imaging/user_thumbnail.h"
#include "platform/message_service.h"
#include "widgets/picture_box.h"

GalleryBrowser::GalleryBrowser(const GalleryStripControls& controls,
                               const AppEnvironment& environment, GalleryPager& pager,
                               QObject* parent)
    : QObject(parent), controls_(controls), environment_(environment), pager_(pager),
      reads_(controls.window, pager) {
    pager_.setThumbnailMaker(userThumbnailOf);
    pager_.setThumbnailCheck(isUsableUserThumbnail);
    connectControls();
}

template <class Action> void GalleryBrowser::exclusively(Action action) {
    if (busy_)
        return;
    busy_ = true;
    reads_.startOperation();
    const QString pageStart = pager_.pageStart();
    action();
    busy_ = false;
    if (!reads_.endOperation())
        return;
    // The strip still shows the page it showed: the position and the buttons follow it again.
    pager_.setPageStart(pageStart);
    updateUserGalleryButtons();
    environment_.messages->information(controls_.window, QStringLiteral("提示"),
                                       galleryFailureText(GalleryFailure::Busy));
}

void GalleryBrowser::findPageStart(int page) {
    reads_.findPageStart(page);
}

void GalleryBrowser::connectControls() {
    const GalleryStripControls& c = controls_;
    for (QRadioButton* radio : {c.singleLayer, c.doubleLayer, c.user})
        connect(radio, &QRadioButton::clicked, this,
                [this] { exclusively([this] { selectGalleryType(); }); });
    connect(c.categories, &QComboBox::activated, this,
            [this](int index) { exclusively([this, index] { selectCategory(index); }); });
    const std::pair<QPushButton*, void (GalleryBrowser::*)()> actions[] = {
        {c.first, &GalleryBrowser::showFirstPage}, {c.previous, &GalleryBrowser::showPreviousPage},
        {c.next, &GalleryBrowser::showNextPage},   {c.last, &GalleryBrowser::showLastPage},
        {c.jump, &GalleryBrowser::jumpToPage},
    };
    for (const auto& [button, action] : actions)
        connect(button, &QPushButton::clicked, this,
                [this, action] { exclusively([this, action] { (this->*action)(); }); });
}

GalleryType GalleryBrowser::galleryType() const {
    if (controls_.doubleLayer->isChecked())
        return GalleryType::DoubleLayer;
    if (controls_.user->isChecked())
        return GalleryType::User;
    return GalleryType::SingleLayer;
}

int GalleryBrowser::categoryIndex() const {
    const QVariant value = controls_.categories->currentData();
    return value.isValid() ? value.toInt() : 0;
}

void GalleryBrowser::selectGalleryType() {
    const bool doubleLayer = galleryType() == GalleryType::DoubleLayer;
    controls_.layerButton->setText(doubleLayer ? captions::kSubjectBelow : captions::kSubjectAbove);
    controls_.layerButton->setEnabled(doubleLayer);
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
    return type == GalleryType::DoubleLayer ? 2 : type == GalleryType::User ? 3 : 1;
}

} // namespace

void GalleryBrowser::restoreLastCategory() {
    const BoothSettings settings(environment_.runFile(BoothSettings::kFileName));
    const int type = settings.lastGalleryType();
    const int index = settings.lastCategory();
    QRadioButton* radio = type == 1   ? controls_.singleLayer
                          : type == 2 ? controls_.doubleLayer
                          : type == 3 ? controls_.user
                                      : nullptr;
    if (!radio || index < 1)
        return;
    radio->setChecked(true);
    selectGalleryType();
    if (index >= controls_.categories->count())
        return;
    controls_.categories->setCurrentIndex(index);
    exclusively([this, index] { selectCategory(index); });
}

void GalleryBrowser::rememberCategory(int index) {
    BoothSettings settings(environment_.runFile(BoothSettings::kFileName));
    const int type = storedType(galleryType());
    if (settings.lastGalleryType() != type || settings.lastCategory() != index)
        settings.setLastCategory(type, index);
}

void GalleryBrowser::selectCategory(int index) {
    resetBorders();
    pager_.resetPosition();
    const GalleryType type = galleryType();
    if (type != GalleryType::User) {
        setPagingButtons(false, false, true, true);
        controls_.jump->setEnabled(true);
    } else {
        emptySlots();
    }
    if (index >= 1) {
        rememberCategory(index);
        // Rows of the file shown before never stay beside the new file's rows.
        if (type != GalleryType::User)
            emptySlots();
        reads_.openGallery(environment_.runFile(galleryFileName(type, index)));
        refreshPageCount();
        showGalleryPage(1);
    }
    if (type == GalleryType::User) {
        if (controls_.totalPages->text() == QStringLiteral("0"))
            controls_.currentPage->setText(QStringLiteral("0"));
        updateUserGalleryButtons();
    }
}

void GalleryBrowser::refreshPageCount() {
    if (reads_.refreshPageCount())
        controls_.totalPages->setText(QString::number(pager_.totalPages()));
}

// Rows past the last one read keep what their slots showed.
void GalleryBrowser::showGalleryPage(int page) {
    const int read = reads_.readPage(galleryType(), categoryIndex());
    if (reads_.lockedOut())
        return; // the page shown stays, and so does its number
    controls_.currentPage->setText(QString::number(page));
    for (int slot = 1; slot <= read; ++slot) {
        const GalleryRow& row = pager_.row(slot);
        controls_.names.at(slot - 1)->setText(row.name);
        controls_.thumbnails.at(slot - 1)->setPicture(row.shownPicture());
    }
}

void GalleryBrowser::showFirstPage() {
    pager_.resetPosition();
    resetBorders();
    setPagingButtons(false, false, true, true);
    showGalleryPage(1);
}

void GalleryBrowser::showPreviousPage() {
    const int page = currentPage();
    findPageStart(page - 1);
    resetBorders();
    controls_.next->setEnabled(true);
    controls_.last->setEnabled(true);
    showGalleryPage(page <= 1 ? 1 : page - 1);
    if (currentPage() == 1) {
        controls_.previous->setEnabled(false);
        controls_.first->setEnabled(false);
    }
}

void GalleryBrowser::showNextPage() {
    const int page = currentPage();
    findPageStart(page + 1);
    resetBorders();
    controls_.previous->setEnabled(true);
    controls_.first->setEnabled(true);
    const int totalPages = pager_.totalPages();
    if (totalPages - page == 1) {
        showLastPage();
        return;
    }
    if (page > 0 && page < totalPages)
        showGalleryPage(page + 1);
    if (currentPage() == totalPages) {
        controls_.next->setEnabled(false);
        controls_.last->setEnabled(false);
    }
}

void GalleryBrowser::showLastPage() {
    findPageStart(pager_.totalPages());
    resetBorders();
    setPagingButtons(true, true, false, false);
    emptySlots(); // the last page may hold fewer than five rows
    showGalleryPage(pager_.totalPages());
}

void GalleryBrowser::jumpToPage() {
    const int page = numberFromText(controls_.jumpPage->text());
    if (page <= 0 || page > pager_.totalPages()) {
        environment_.messages->information(controls_.window, QStringLiteral("提示"),
                                           QStringLiteral("没有输入数值或输入的数值超出范围"));
        return;
    }
    resetBorders();
    if (page == 1) {
        showFirstPage();
        return;
    }
    findPageStart(page);
    if (page == pager_.totalPages()) {
        setPagingButtons(true, true, false, false);
        emptySlots();
    } else {
        setPagingButtons(true, true, true, true);
    }
    showGalleryPage(page);
}

// The paging buttons of the user gallery follow the page shown and the page count: none with
// fewer than two pages, otherwise those that lead to another page.
void GalleryBrowser::updateUserGalleryButtons() {
    const int page = numberFromText(controls_.currentPage->text());
    const int total = numberFromText(controls_.totalPages->text());
    if (total < 2) {
        setPagingButtons(false, false, false, false);
        controls_.jump->setEnabled(false);
        return;
    }
    setPagingButtons(page > 1, page > 1, page < total, page < total);
    controls_.jump->setEnabled(true);
}

void GalleryBrowser::refreshUserGallery() {
    exclusively([this] {
        // A gallery file the settings window made after the strip chose the gallery opens now.
        const int category = categoryIndex();
        if (!pager_.connection().isOpen() && category >= 1)
            reads_.openGallery(environment_.runFile(galleryFileName(GalleryType::User, category)));
        if (controls_.currentPage->text() == controls_.totalPages->text())
            emptySlots();
        refreshPageCount();
        showGalleryPage(currentPage());
        if (pager_.totalPages() < currentPage())
            showLastPage();
        // A gallery that was empty shows its first page once it has one.
        if (controls_.totalPages->text() == QStringLiteral("1") ||
            (currentPage() < 1 && pager_.totalPages() >= 1))
            showFirstPage();
        resetBorders();
        updateUserGalleryButtons();
    });
}

void GalleryBrowser::resetBorders() {
    for (PictureBox* slot : controls_.thumbnails)
        slot->setBorderStyle(PictureBox::SingleLine);
}

void GalleryBrowser::emptySlots() {
    for (PictureBox* slot : controls_.thumbnails)
        slot->setPicture({});
    for (QLabel* name : controls_.names)
        name->clear();
    pager_.clearRows();
}

int GalleryBrowser::currentPage() const {
    return numberFromText(controls_.currentPage->text());
}

void GalleryBrowser::setPagingButtons(bool first, bool previous, bool next, bool last) {
    controls_.first->setEnabled(first);
    controls_.previous->setEnabled(previous);
    controls_.next->setEnabled(next);
    controls_.last->setEnabled(last);
}
