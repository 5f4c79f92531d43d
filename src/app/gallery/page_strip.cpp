/*
 * Pages through a gallery and keeps the slots, the page labels and the paging buttons in step. A
 * click runs, through the guard if there is one, a method that moves the pager to a page's start,
 * sets the buttons and calls showPage(), which has the reader fill the pager's rows and copies
 * them into the slots. page_ and total_ are the numbers last shown; the pager keeps its own total,
 * which refreshPageCount() copies over.
 */
#include "app/gallery/page_strip.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/number_text.h"
#include "platform/message_service.h"
#include "widgets/picture_box.h"

// The page and total start from the text already in the labels, so numbers and labels agree before
// the first read.
PageStrip::PageStrip(const PageStripControls& controls, Rules rules, GalleryPager& pager,
                     MessageService& messages, PageReader reader, QObject* parent)
    : QObject(parent), controls_(controls), rules_(rules), pager_(pager), messages_(messages),
      reader_(std::move(reader)), reads_(controls.window, pager),
      page_(numberFromText(controls.currentPage->text())),
      total_(numberFromText(controls.totalPages->text())) {
    connectButtons();
}

void PageStrip::connectButtons() {
    const std::pair<QPushButton*, void (PageStrip::*)()> actions[] = {
        {controls_.first, &PageStrip::showFirstPage},
        {controls_.previous, &PageStrip::showPreviousPage},
        {controls_.next, &PageStrip::showNextPage},
        {controls_.last, &PageStrip::showLastPage},
        {controls_.jump, &PageStrip::jumpToPage},
    };
    for (const auto& [button, action] : actions)
        connect(button, &QPushButton::clicked, this, [this, action] {
            // The guard is looked up at the click, so setGuard() may be called after the buttons
            // are connected.
            const auto work = [this, action] { (this->*action)(); };
            if (guard_)
                guard_(work);
            else
                work();
        });
}

void PageStrip::showPageNumbers(int page, int total) {
    page_ = page;
    total_ = total;
    controls_.currentPage->setText(QString::number(page_));
    controls_.totalPages->setText(QString::number(total_));
}

void PageStrip::refreshPageCount() {
    // After a failed count the labels keep their old numbers.
    if (reads_.refreshPageCount())
        showPageNumbers(page_, pager_.totalPages());
}

void PageStrip::showPage(int page) {
    const int read = reader_();
    // A result of 0 can mean an empty page or a lock; the flag tells them apart before any slot or
    // label changes.
    if (reads_.lockedOut())
        return;
    for (int slot = 1; slot <= read; ++slot) {
        const GalleryRow& row = pager_.row(slot);
        controls_.names.at(slot - 1)->setText(row.name);
        controls_.thumbnails.at(slot - 1)->setPicture(row.shownPicture());
    }
    // An empty user gallery shows page 0 of 0.
    if (rules_ == Rules::UserGallery && total_ == 0) {
        page = 0;
        controls_.previous->setEnabled(false);
    }
    showPageNumbers(page, total_);
}

void PageStrip::showFirstPage() {
    pager_.resetPosition();
    resetBorders();
    // With one page or none there is nowhere to go, so jumping is switched off as well.
    if (rules_ == Rules::UserGallery && pager_.totalPages() <= 1) {
        setPagingButtons(false, false, false, false);
        setJumpEnabled(false);
    } else {
        setPagingButtons(false, false, true, true);
    }
    showPage(1);
}

void PageStrip::showPreviousPage() {
    // Copied because showPage() changes page_.
    const int page = page_;
    findPageStart(page - 1);
    resetBorders();
    controls_.next->setEnabled(true);
    controls_.last->setEnabled(true);
    showPage(page <= 1 ? 1 : page - 1);
    // Tests the page really shown: going from 2 to 1 turns these buttons off, but if a lock
    // stopped the read, page_ is still 2 and they stay on.
    if (page_ <= 1) {
        controls_.previous->setEnabled(false);
        controls_.first->setEnabled(false);
    }
}

void PageStrip::showNextPage() {
    const int page = page_;
    findPageStart(page + 1);
    resetBorders();
    controls_.previous->setEnabled(true);
    controls_.first->setEnabled(true);
    const int total = pager_.totalPages();
    // From page 6 of 7 the next page is the last, which showLastPage() handles because it empties
    // the slots of a possibly short page first.
    if (total - page == 1) {
        showLastPage();
        return;
    }
    // From page 0, or with the last page already shown, no page is read.
    if (page > 0 && page < total)
        showPage(page + 1);
    if (page_ == total) {
        controls_.next->setEnabled(false);
        controls_.last->setEnabled(false);
    }
}

void PageStrip::showLastPage() {
    const int total = pager_.totalPages();
    findPageStart(total);
    resetBorders();
    if (rules_ == Rules::UserGallery && total <= 1) {
        // The first-page button keeps its state.
        controls_.previous->setEnabled(false);
        controls_.next->setEnabled(false);
        controls_.last->setEnabled(false);
        setJumpEnabled(false);
    } else {
        setPagingButtons(true, true, false, false);
    }
    emptySlots(); // the last page may hold fewer than five rows
    showPage(total);
}

void PageStrip::jumpToPage() {
    const int page = numberFromText(controls_.jumpPage->text());
    const int total = pager_.totalPages();
    // Refused before anything moves: with four pages, both 0 and 5 end here.
    if (page <= 0 || page > total) {
        messages_.information(controls_.window, QStringLiteral("提示"),
                              QStringLiteral("没有输入数值或输入的数值超出范围"));
        return;
    }
    resetBorders();
    // The first page has its own button rules, so it is left to showFirstPage().
    if (page == 1) {
        showFirstPage();
        return;
    }
    findPageStart(page);
    if (page == total) {
        setPagingButtons(true, true, false, false);
        emptySlots();
    } else {
        setPagingButtons(true, true, true, true);
    }
    showPage(page);
}

void PageStrip::followPageCount() {
    // Works from the numbers shown, not the pager's total. On page 1 of 3 only next and last are
    // enabled, on page 3 of 3 only first and previous, on page 2 all four.
    if (total_ < 2) {
        setPagingButtons(false, false, false, false);
        setJumpEnabled(false);
        return;
    }
    setPagingButtons(page_ > 1, page_ > 1, page_ < total_, page_ < total_);
    setJumpEnabled(true);
}

void PageStrip::followPageCountKeepingButtons() {
    if (total_ < 2)
        setPagingButtons(false, false, false, false);
    setJumpEnabled(total_ >= 2);
}

void PageStrip::emptySlots() {
    for (PictureBox* slot : controls_.thumbnails)
        slot->setPicture({});
    for (QLabel* name : controls_.names)
        name->clear();
    // The pager's rows go too, so no old row remains behind an emptied slot.
    pager_.clearRows();
}

void PageStrip::resetBorders() {
    // Slots count from 1, so 0 matches none and all get the single-line frame.
    raiseSlot(0);
}

void PageStrip::raiseSlot(int slot) {
    for (int n = 1; n <= kSlotCount; ++n)
        controls_.thumbnails.at(n - 1)->setBorderStyle(n == slot ? PictureBox::Raised3D
                                                                 : PictureBox::SingleLine);
}

QString PageStrip::nameInSlot(int slot) const {
    return controls_.names.at(slot - 1)->text();
}

void PageStrip::setPagingButtons(bool first, bool previous, bool next, bool last) {
    controls_.first->setEnabled(first);
    controls_.previous->setEnabled(previous);
    controls_.next->setEnabled(next);
    controls_.last->setEnabled(last);
}

void PageStrip::setJumpEnabled(bool enabled) {
    controls_.jump->setEnabled(enabled);
}
