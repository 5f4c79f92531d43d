#include "app/settings/user_gallery_strip.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/settings/gallery_failure_text.h"
#include "core/number_text.h"
#include "imaging/user_thumbnail.h"
#include "platform/message_service.h"
#include "widgets/picture_box.h"

namespace {

// The user gallery's only category: its pictures are read with this category's key.
constexpr int kUserCategory = 1;

} // namespace

UserGalleryStrip::UserGalleryStrip(const UserGalleryStripControls& controls,
                                   const AppEnvironment& environment, GalleryPager& pager,
                                   QObject* parent)
    : QObject(parent), controls_(controls), environment_(environment), pager_(pager),
      reads_(controls.window, pager) {
    pager_.setThumbnailMaker(userThumbnailOf);
    pager_.setThumbnailCheck(isUsableUserThumbnail);
    connectControls();
}

void UserGalleryStrip::connectControls() {
    const UserGalleryStripControls& c = controls_;
    const std::pair<QPushButton*, void (UserGalleryStrip::*)()> actions[] = {
        {c.first, &UserGalleryStrip::showUserFirstPage},
        {c.previous, &UserGalleryStrip::showUserPreviousPage},
        {c.next, &UserGalleryStrip::showUserNextPage},
        {c.last, &UserGalleryStrip::showUserLastPage},
        {c.jump, &UserGalleryStrip::jumpToUserPage},
    };
    for (const auto& [button, action] : actions)
        connect(button, &QPushButton::clicked, this, [this, action] {
            if (locked_)
                return;
            reads_.startOperation();
            (this->*action)();
            if (reads_.endOperation())
                environment_.messages->information(controls_.window, QStringLiteral("提示"),
                                                   galleryFailureText(GalleryFailure::Busy));
        });
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        PictureBox* box = c.thumbnails.at(slot - 1);
        connect(box, &PictureBox::mouseReleased, this,
                [this, box, slot](Qt::MouseButton button, const QPoint& position) {
                    if (!locked_ && button == Qt::LeftButton && box->rect().contains(position))
                        selectUserThumbnail(slot);
                });
    }
}

void UserGalleryStrip::refreshUserPageCount() {
    if (reads_.refreshPageCount())
        controls_.totalPages->setText(QString::number(pager_.totalPages()));
}

// Slots past the last row read keep what they showed.
void UserGalleryStrip::showUserPage(int page) {
    controls_.currentPage->setText(QString::number(page));
    const int read = reads_.readPage(GalleryType::User, kUserCategory);
    for (int slot = 1; slot <= read; ++slot) {
        const GalleryRow& row = pager_.row(slot);
        controls_.names.at(slot - 1)->setText(row.name);
        controls_.thumbnails.at(slot - 1)->setPicture(row.shownPicture());
    }
    if (controls_.totalPages->text() == QStringLiteral("0")) {
        controls_.currentPage->setText(QStringLiteral("0"));
        controls_.previous->setEnabled(false);
    }
}

void UserGalleryStrip::showUserFirstPage() {
    pager_.resetPosition();
    resetBorders();
    if (pager_.totalPages() > 1) {
        setPagingButtons(false, false, true, true);
    } else {
        setPagingButtons(false, false, false, false);
        controls_.jump->setEnabled(false);
    }
    showUserPage(1);
}

void UserGalleryStrip::showUserPreviousPage() {
    const int page = currentPage();
    findUserPageStart(page - 1);
    resetBorders();
    controls_.next->setEnabled(true);
    controls_.last->setEnabled(true);
    showUserPage(page <= 1 ? 1 : page - 1);
    const QString shown = controls_.currentPage->text();
    if (shown == QStringLiteral("1") || shown == QStringLiteral("0")) {
        controls_.previous->setEnabled(false);
        controls_.first->setEnabled(false);
    }
}

void UserGalleryStrip::showUserNextPage() {
    const int page = currentPage();
    findUserPageStart(page + 1);
    resetBorders();
    controls_.previous->setEnabled(true);
    controls_.first->setEnabled(true);
    const int total = pager_.totalPages();
    if (total - page == 1) {
        showUserLastPage();
        return;
    }
    if (page > 0 && page < total)
        showUserPage(page + 1);
    if (currentPage() == total) {
        controls_.next->setEnabled(false);
        controls_.last->setEnabled(false);
    }
}

void UserGalleryStrip::showUserLastPage() {
    const int total = pager_.totalPages();
    findUserPageStart(total);
    resetBorders();
    if (total > 1) {
        setPagingButtons(true, true, false, false);
    } else {
        controls_.previous->setEnabled(false);
        controls_.next->setEnabled(false);
        controls_.last->setEnabled(false);
        controls_.jump->setEnabled(false);
    }
    emptySlots(); // the last page may hold fewer than five rows
    showUserPage(total);
}

void UserGalleryStrip::jumpToUserPage() {
    const int page = numberFromText(controls_.jumpPage->text());
    const int total = pager_.totalPages();
    if (page <= 0 || page > total) {
        environment_.messages->information(controls_.window, QStringLiteral("提示"),
                                           QStringLiteral("没有输入数值或输入的数值超出范围"));
        return;
    }
    resetBorders();
    if (page == 1) {
        showUserFirstPage();
        return;
    }
    findUserPageStart(page);
    if (page == total) {
        setPagingButtons(true, true, false, false);
        emptySlots();
    } else {
        setPagingButtons(true, true, true, true);
    }
    showUserPage(page);
}

void UserGalleryStrip::updateUserPagingButtons() {
    if (numberFromText(controls_.totalPages->text()) < 2) {
        setPagingButtons(false, false, false, false);
        controls_.jump->setEnabled(false);
    } else {
        controls_.jump->setEnabled(true);
    }
}

void UserGalleryStrip::selectUserThumbnail(int slot) {
    for (int n = 1; n <= kSlotCount; ++n)
        controls_.thumbnails.at(n - 1)->setBorderStyle(n == slot ? PictureBox::Raised3D
                                                                 : PictureBox::SingleLine);
    selectedName_ = controls_.names.at(slot - 1)->text();
}

void UserGalleryStrip::emptySlots() {
    for (PictureBox* slot : controls_.thumbnails)
        slot->setPicture({});
    for (QLabel* name : controls_.names)
        name->clear();
    pager_.clearRows();
}

void UserGalleryStrip::resetBorders() {
    for (PictureBox* slot : controls_.thumbnails)
        slot->setBorderStyle(PictureBox::SingleLine);
}

int UserGalleryStrip::currentPage() const {
    return numberFromText(controls_.currentPage->text());
}

void UserGalleryStrip::showNoPages() {
    controls_.totalPages->setText(QStringLiteral("0"));
    controls_.currentPage->setText(QStringLiteral("0"));
}

void UserGalleryStrip::setPagingButtons(bool first, bool previous, bool next, bool last) {
    controls_.first->setEnabled(first);
    controls_.previous->setEnabled(previous);
    controls_.next->setEnabled(next);
    controls_.last->setEnabled(last);
}
