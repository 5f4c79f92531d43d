#include "app/gallery/background_selector.h"

#include "app/booth_modes.h"
#include "app/booth_state.h"
#include "app/composition/booth_composition.h"
#include "app/gallery/gallery_without_blocking.h"
#include "gallery/gallery_pager.h"
#include "imaging/codecs/picture_decoder.h"
#include "imaging/picture_handle.h"
#include "widgets/animation_box_widget.h"
#include "widgets/canvas_widget.h"
#include "widgets/picture_box.h"

namespace {

// The background layer's size: user-gallery pictures are drawn squeezed to it.
constexpr int kLayerWidth = 512;
constexpr int kLayerHeight = 384;

} // namespace

BackgroundSelector::BackgroundSelector(const BackgroundControls& controls, BoothModes& modes,
                                       GalleryPager& pager, BoothState& state,
                                       BoothComposition& composition, QObject* parent)
    : QObject(parent), controls_(controls), modes_(modes), pager_(pager), state_(state),
      composition_(composition) {
    for (int slot = 1; slot <= static_cast<int>(controls_.thumbnails.size()); ++slot)
        connect(controls_.thumbnails.at(slot - 1), &PictureBox::mouseReleased, this,
                [this, slot](Qt::MouseButton button) {
                    if (button == Qt::LeftButton)
                        selectBackground(slot);
                });
}

void BackgroundSelector::selectBackground(int slot) {
    const GalleryType type = modes_.galleryType();
    const int category = modes_.categoryIndex();
    // A slot showing a stored thumbnail: the background is made from the picture itself, and the
    // slot holds it for the finished picture. While another program keeps the file locked, the
    // background stays as it was.
    const GalleryRow* read = nullptr;
    const GalleryFailure failure =
        runWithoutBlocking(controls_.thumbnails.front()->window(), pager_.connection(), [&] {
            read = &pager_.readWholePicture(slot, type, category);
            return !read->thumbnail.empty() && read->picture.empty()
                       ? pager_.connection().lastFailure()
                       : GalleryFailure::None;
        });
    if (failure == GalleryFailure::Busy)
        return;
    const GalleryRow& row = *read;
    for (int other = 1; other <= static_cast<int>(controls_.thumbnails.size()); ++other)
        controls_.thumbnails.at(other - 1)->setBorderStyle(other == slot ? PictureBox::Raised3D
                                                                         : PictureBox::SingleLine);
    if (!row.thumbnail.empty() && !row.picture.empty())
        controls_.thumbnails.at(slot - 1)->setOriginalPicture(row.picture);
    applyBackground(row, type == GalleryType::User);
    state_.backgroundRow.reset();
    if (row.id > 0)
        state_.backgroundRow = BoothState::GalleryRowRef{type, category, row.id};
}

void BackgroundSelector::applyBackground(const GalleryRow& row, bool userPicture) {
    controls_.overlay->setVisible(modes_.subjectBelowOverlay());
    state_.backgroundPicture = row.picture;
    state_.backgroundIsUserPicture = userPicture;
    setBackgroundLayer(row.picture, userPicture);
    state_.overlayPicture = decodePicture(row.overlay, PngPolicy::Accept);
    showForegroundPreview();
    composition_.composeWithCurrentMask();
    if (modes_.view() == WorkingView::Mask)
        controls_.preview->setVisible(true);
    // Only the radio states: the views' own actions do not run.
    modes_.setView(WorkingView::Normal);
    emit backgroundApplied();
}

// Gallery pictures are the background as they are; user pictures are first squeezed to the layer.
// Where no picture shows (an empty slot, a picture that does not load) the plain colour does, as
// in the finished picture.
void BackgroundSelector::setBackgroundLayer(const std::vector<std::uint8_t>& bytes,
                                            bool userPicture) {
    Canvas& layer = controls_.background->canvas();
    layer.setBackgroundColour(composition_.settings().plainColour);
    if (!userPicture) {
        layer.setBackgroundPicture(bytes);
        return;
    }
    layer.setBackgroundPicture(std::vector<std::uint8_t>{});
    PictureHandle picture = loadPicture(bytes);
    if (!picture)
        return;
    layer.drawPicture(picture, 0, 0, kLayerWidth, kLayerHeight);
    layer.setBackgroundPicture(layer.image());
    releasePicture(picture);
}

void BackgroundSelector::showForegroundPreview() {
    AnimationBox& box = controls_.foregroundPreview->box();
    if (previewObject_ != 0)
        box.deleteObject(previewObject_);
    previewObject_ = box.createObject(0, 0);
    box.setObjectImage(previewObject_, state_.overlayPicture);
    box.setObjectScale(previewObject_, kPreviewScale, kPreviewScale);
}
