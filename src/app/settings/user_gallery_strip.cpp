/*
 * Connects the shared page strip to the user gallery and remembers which picture was clicked.
 * Paging actions pass through a guard that refuses them while a change is being written; thumbnail
 * clicks check the same lock themselves. The selection is kept as a name, which the panel uses for
 * deletion.
 */
#include "app/settings/user_gallery_strip.h"

#include "app/settings/gallery_failure_text.h"
#include "imaging/user_thumbnail.h"
#include "platform/message_service.h"
#include "widgets/picture_box.h"

namespace {

// The user gallery's only category: its pictures are read with this category's key.
constexpr int kUserCategory = 1;

} // namespace

UserGalleryStrip::UserGalleryStrip(const PageStripControls& controls,
                                   const AppEnvironment& environment, GalleryPager& pager,
                                   QObject* parent)
    : QObject(parent), environment_(environment), window_(controls.window), pager_(pager) {
    // The reader uses pages_, which is assigned only once the constructor returns, so PageStrip
    // must not call it while being built.
    pages_ = new PageStrip(
        controls, PageStrip::Rules::UserGallery, pager, *environment.messages,
        [this] { return pages_->reads().readPage(GalleryType::User, kUserCategory); }, this);
    // Each action is bracketed as one operation, so a busy gallery gives a single message at the
    // end however many reads it made.
    pages_->setGuard([this](const std::function<void()>& action) {
        if (locked_)
            return;
        UnblockedPagerReads& reads = pages_->reads();
        reads.startOperation();
        action();
        if (reads.endOperation())
            environment_.messages->information(window_, QStringLiteral("提示"),
                                               galleryFailureText(GalleryFailure::Busy));
    });
    pager_.setThumbnailMaker(userThumbnailOf);
    pager_.setThumbnailCheck(isUsableUserThumbnail);
    connectThumbnails(controls);
}

void UserGalleryStrip::connectThumbnails(const PageStripControls& controls) {
    // Slots count from 1, the array from 0: slot 1 is thumbnails.at(0).
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        PictureBox* box = controls.thumbnails.at(slot - 1);
        connect(box, &PictureBox::mouseReleased, this,
                [this, box, slot](Qt::MouseButton button, const QPoint& position) {
                    if (!locked_ && button == Qt::LeftButton && box->rect().contains(position))
                        selectUserThumbnail(slot);
                });
    }
}

void UserGalleryStrip::selectUserThumbnail(int slot) {
    pages_->raiseSlot(slot);
    selectedName_ = pages_->nameInSlot(slot);
}
