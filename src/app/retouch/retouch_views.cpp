/*
 * Switches the composition area between the composite, the mask and the subject over a plain
 * colour by showing and hiding layers and recomposing. The single-colour view takes the background
 * picture off its layer and keeps it in savedBackground_, from where the normal view puts it back.
 * While retouching, pointer moves over the overlay hide it and moves over the frame bring it back.
 */
#include "app/retouch/retouch_views.h"

#include <QEvent>
#include <QRadioButton>

#include "app/booth_modes.h"
#include "app/composition/booth_composition.h"
#include "widgets/animation_box_widget.h"
#include "widgets/canvas_widget.h"
#include "widgets/colour_picker.h"
#include "widgets/picture_box.h"

RetouchViews::RetouchViews(const ViewControls& controls, BoothModes& modes,
                           BoothComposition& composition, QObject* parent)
    : QObject(parent), controls_(controls), modes_(modes), composition_(composition) {
    connect(controls_.normal, &QRadioButton::clicked, this, &RetouchViews::showNormalView);
    connect(controls_.mask, &QRadioButton::clicked, this, &RetouchViews::showMaskView);
    connect(controls_.plain, &QRadioButton::clicked, this, &RetouchViews::showSingleColourView);
    connect(controls_.plainColour, &ColourPicker::colourChosen, this,
            &RetouchViews::changePlainColour);
    connect(controls_.overlay, &AnimationBoxWidget::mouseMoved, this,
            &RetouchViews::hideOverlayForBrush);
    // The frame reports every pointer move over the margin, button held or not.
    controls_.frame->setMouseTracking(true);
    controls_.frame->installEventFilter(this);
}

void RetouchViews::showNormalView() {
    Canvas& background = controls_.background->canvas();
    // The saved picture returns only to an empty layer, so a picture set there meanwhile is not
    // overwritten. The copy stays after the restore, which is why choosing another background has
    // to call forgetSavedBackground.
    if (background.backgroundPicture().empty() && !savedBackground_.empty())
        background.setBackgroundPicture(savedBackground_);
    // Must come before the overlay check below, which reads the flag this sets.
    followDoubleLayer(true);
    controls_.maskLayer->show();
    composition_.composeWithCurrentMask();
    controls_.preview->show();
    if (modes_.subjectBelowOverlay())
        controls_.overlay->show();
}

void RetouchViews::showMaskView() {
    // The background layer is left alone: coming from the single-colour view it stays plain until
    // the normal view is shown.
    followDoubleLayer(true);
    controls_.maskLayer->show();
    controls_.preview->hide();
    controls_.overlay->hide();
    composition_.composeWithCurrentMask();
}

// A second press finds the layer already plain and keeps the picture saved by the first.
void RetouchViews::showSingleColourView() {
    followDoubleLayer(false);
    Canvas& background = controls_.background->canvas();
    if (!background.backgroundPicture().empty())
        savedBackground_ = background.backgroundPicture();
    // Colour and empty picture are both set before composing, so the new composite is built over
    // the plain layer.
    background.setBackgroundColour(modes_.plainColour());
    background.setBackgroundPicture(std::vector<std::uint8_t>{});
    controls_.maskLayer->hide();
    controls_.overlay->hide();
    composition_.composeWithCurrentMask();
    controls_.preview->show();
}

void RetouchViews::resetToNormalView() {
    modes_.setView(WorkingView::Normal);
    // Qt's clicked signal follows a press, not a selection made by code, so the view is shown
    // explicitly.
    showNormalView();
}

// Behind a background picture the colour does not show; over the plain layer it does.
void RetouchViews::changePlainColour(Colour colour) {
    Canvas& background = controls_.background->canvas();
    if (background.backgroundPicture().empty())
        background.setBackgroundColour(colour);
    composition_.composeWithCurrentMask();
}

void RetouchViews::hideOverlayForBrush() {
    if (modes_.retouching())
        controls_.overlay->hide();
}

void RetouchViews::restoreOverlay() {
    if (!modes_.retouching())
        return;
    composition_.composeWithCurrentMask();
    // The flag alone is not enough: the mask view also sets it for a double layer, yet keeps the
    // overlay hidden.
    if (modes_.view() == WorkingView::Normal && modes_.subjectBelowOverlay())
        controls_.overlay->show();
}

bool RetouchViews::eventFilter(QObject* watched, QEvent* event) {
    if (watched == controls_.frame && event->type() == QEvent::MouseMove)
        restoreOverlay();
    // The move is only observed, not consumed, so the frame still handles it.
    return QObject::eventFilter(watched, event);
}

void RetouchViews::followDoubleLayer(bool below) {
    // Other gallery types keep their flag whatever view is shown.
    if (modes_.galleryType() == GalleryType::DoubleLayer)
        modes_.setSubjectBelowOverlay(below);
}
