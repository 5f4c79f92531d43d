#include "app/gallery/background_selector.h"

#include <QRadioButton>

#include "widgets/animation_box_widget.h"
#include "widgets/canvas_widget.h"
#include "app/captions.h"
#include "app/composition/composition_controller.h"
#include "app/gallery/gallery_browser.h"
#include "app/main_window.h"
#include "widgets/picture_box.h"
#include "imaging/picture_handle.h"
#include "ui_main_window.h"

namespace {

// The background layer's size: user-gallery pictures are drawn squeezed to it.
constexpr int kLayerWidth = 512;
constexpr int kLayerHeight = 384;

} // namespace

BackgroundSelector::BackgroundSelector(MainWindow& window, GalleryBrowser& browser)
    : QObject(&window), window_(window), browser_(browser) {
    for (int slot = 1; slot <= GalleryBrowser::kSlotCount; ++slot)
        connect(browser.slotPicture(slot), &PictureBox::mouseReleased, this,
                [this, slot](Qt::MouseButton button) {
                    if (button == Qt::LeftButton)
                        selectBackground(slot);
                });
}

void BackgroundSelector::selectBackground(int slot) {
    Ui::MainWindow& ui = window_.ui();
    ui.动画框2->setVisible(ui.按钮_下层->text() == captions::kSubjectBelow);
    window_.state().backgroundPicture = browser_.slotPicture(slot)->picture();
    for (int other = 1; other <= GalleryBrowser::kSlotCount; ++other)
        browser_.slotPicture(other)->setBorderStyle(other == slot ? PictureBox::Raised3D
                                                                  : PictureBox::SingleLine);
    setBackgroundLayer(slot);
    window_.state().overlayPicture = browser_.slotOverlay(slot);
    showForegroundPreview();
    window_.composition().composeWithCurrentMask();
    if (ui.单选框_蒙版模式->isChecked())
        ui.画板4_预览->setVisible(true);
    resetViewMode();
}

// Gallery pictures are the background as they are; user pictures are first squeezed to the layer
// (a picture that does not load draws nothing, so the layer keeps what it showed).
void BackgroundSelector::setBackgroundLayer(int slot) {
    Canvas& layer = window_.ui().画板1_背景->canvas();
    const std::vector<std::uint8_t>& bytes = browser_.slotPicture(slot)->picture();
    if (browser_.galleryType() != GalleryType::User) {
        layer.setBackgroundPicture(bytes);
        return;
    }
    PictureHandle picture = loadPicture(bytes);
    if (picture)
        layer.drawPicture(picture, 0, 0, kLayerWidth, kLayerHeight);
    layer.setBackgroundPicture(layer.image());
    releasePicture(picture);
}

void BackgroundSelector::showForegroundPreview() {
    AnimationBox& box = window_.ui().动画框_png->box();
    if (previewObject_ != 0)
        box.deleteObject(previewObject_);
    previewObject_ = box.createObject(0, 0);
    box.setObjectPicture(previewObject_, window_.state().overlayPicture);
    box.setObjectScale(previewObject_, kPreviewScale, kPreviewScale);
}

// Only the radio states: the view-mode actions do not run.
void BackgroundSelector::resetViewMode() {
    Ui::MainWindow& ui = window_.ui();
    ui.单选框_单色模式->setChecked(false);
    ui.单选框_蒙版模式->setChecked(false);
    ui.单选框_正常模式->setChecked(true);
}
