/*
 * Translates between the booth's modes and the widgets that show them. Nothing is cached: a getter
 * parses a caption, a radio state or a box's text at the moment of the call, so a change by the
 * operator and one by a setter read alike. compositionSettings gathers these readings and the
 * booth state into one value for a composition.
 */
#include "app/booth_modes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "app/booth_state.h"
#include "core/number_text.h"
#include "widgets/colour_picker.h"

namespace {

// These captions are the stored state as well as labels. Getters compare the whole text, so a
// reworded button changes the mode: an unknown layer caption reads as above, an unknown camera
// caption as idle.
const QString kSubjectBelow = QStringLiteral("下层");
const QString kSubjectAbove = QStringLiteral("上层");
const QString kRetouchOff = QStringLiteral("手动修补关");
const QString kRetouchOn = QStringLiteral("手动修补开");
const QString kCameraIdle = QStringLiteral("视频预览");
const QString kCameraLive = QStringLiteral("拍摄");

void setAdjustment(QScrollBar* bar, QLineEdit* box, int value) {
    // With the bar's signals blocked its handlers don't run, so the box has to be filled here. It
    // takes the value read back from the bar, which clamps to its range: 150 on a bar ending at
    // 100 shows 100.
    const QSignalBlocker quiet(bar);
    bar->setValue(value);
    box->setText(QString::number(bar->value()));
}

} // namespace

bool BoothModes::subjectBelowOverlay() const {
    return controls_.layerButton->text() == kSubjectBelow;
}

void BoothModes::setSubjectBelowOverlay(bool below) {
    controls_.layerButton->setText(below ? kSubjectBelow : kSubjectAbove);
}

void BoothModes::offerOverlayLayer(bool offered) {
    controls_.layerButton->setEnabled(offered);
}

bool BoothModes::overlayLayerOffered() const {
    return controls_.layerButton->isEnabled();
}

// Any caption but "手动修补关" counts as on, as the composition has always read it.
bool BoothModes::retouching() const {
    return controls_.retouchButton->text() != kRetouchOff;
}

void BoothModes::setRetouching(bool on) {
    controls_.retouchButton->setText(on ? kRetouchOn : kRetouchOff);
}

bool BoothModes::cameraLive() const {
    return controls_.cameraButton->text() == kCameraLive;
}

void BoothModes::setCameraLive(bool live) {
    controls_.cameraButton->setText(live ? kCameraLive : kCameraIdle);
}

WorkingView BoothModes::view() const {
    if (controls_.maskView->isChecked())
        return WorkingView::Mask;
    if (controls_.plainView->isChecked())
        return WorkingView::Plain;
    return WorkingView::Normal;
}

void BoothModes::setView(WorkingView view) {
    controls_.plainView->setChecked(view == WorkingView::Plain);
    controls_.maskView->setChecked(view == WorkingView::Mask);
    controls_.normalView->setChecked(view == WorkingView::Normal);
}

GalleryType BoothModes::galleryType() const {
    if (controls_.doubleLayer->isChecked())
        return GalleryType::DoubleLayer;
    if (controls_.userGallery->isChecked())
        return GalleryType::User;
    return GalleryType::SingleLayer;
}

void BoothModes::setGalleryType(GalleryType type) {
    // Only the chosen button is set; clearing the others is left to the radio buttons'
    // exclusivity.
    QRadioButton* radio = type == GalleryType::DoubleLayer ? controls_.doubleLayer
                          : type == GalleryType::User      ? controls_.userGallery
                                                           : controls_.singleLayer;
    radio->setChecked(true);
}

int BoothModes::categoryIndex() const {
    const QVariant value = controls_.categories->currentData();
    return value.isValid() ? value.toInt() : 0;
}

int BoothModes::tolerance() const {
    // The number comes from the box, not the bar, so text typed there counts even if the bar
    // stands elsewhere.
    return numberFromText(controls_.bars.toleranceBox->text());
}

int BoothModes::zoomStep() const {
    return numberFromText(controls_.bars.zoomBox->text());
}

int BoothModes::moveStep() const {
    return numberFromText(controls_.bars.moveBox->text());
}

void BoothModes::setAdjustments(int tolerance, int zoomStep, int moveStep) {
    const AdjustmentBars& b = controls_.bars;
    setAdjustment(b.toleranceBar, b.toleranceBox, tolerance);
    setAdjustment(b.zoomBar, b.zoomBox, zoomStep);
    setAdjustment(b.moveBar, b.moveBox, moveStep);
}

Colour BoothModes::keyColour() const {
    return controls_.keyColour->colour();
}

Colour BoothModes::plainColour() const {
    return controls_.plainColour->colour();
}

CompositionSettings BoothModes::compositionSettings(BoothState& state) const {
    CompositionSettings s;
    // This is the colour the picker shows now, while the matte options below carry the committed
    // one from the state; the two can differ while a colour is being looked for.
    s.keyColour = keyColour();
    s.tolerance = tolerance();
    s.plainColour = plainColour();
    s.subjectBelowOverlay = subjectBelowOverlay();
    s.retouchMode = retouching();
    s.overlayPicture = state.overlayPicture;
    if (state.refinedMatte) {
        // The settings point into the state instead of copying the matte, so the state must
        // outlive them. The tolerance is clamped only for the matte: 150 stays 150 in s.tolerance
        // but becomes 100 in the options.
        s.matte = &state.matte;
        s.matteOptions = state.matteOptions(s.tolerance);
    }
    return s;
}
