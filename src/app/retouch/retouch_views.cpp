#include "app/retouch/retouch_views.h"

#include <QEvent>
#include <QPushButton>
#include <QRadioButton>

#include "app/captions.h"
#include "app/composition/booth_composition.h"
#include "widgets/animation_box_widget.h"
#include "widgets/canvas_widget.h"
#include "widgets/colour_picker.h"
#include "widgets/picture_box.h"

RetouchViews::RetouchViews(const ViewControls& controls, BoothComposition& composition,
                           QObject* parent)
    : QObject(parent), controls_(controls), composition_(composition) {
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
    if (background.backgroundPicture().empty() && !savedBackground_.empty())
        background.setBackgroundPicture(savedBackground_);
    if (controls_.doubleLayer->isChecked())
        putSubjectBelowOverlay(true);
    controls_.maskLayer->show();
    composition_.composeWithCurrentMask();
    controls_.preview->show();
    if (controls_.layerButton->text() == captions::kSubjectBelow)
        controls_.overlay->show();
}

void RetouchViews::showMaskView() {
    if (controls_.doubleLayer->isChecked())
        putSubjectBelowOverlay(true);
    controls_.maskLayer->show();
    controls_.preview->hide();
    controls_.overlay->hide();
    composition_.composeWithCurrentMask();
}

// A second press finds the layer already plain and keeps the picture saved by the first.
void RetouchViews::showSingleColourView() {
    if (controls_.doubleLayer->isChecked())
        putSubjectBelowOverlay(false);
    Canvas& background = controls_.background->canvas();
    if (!background.backgroundPicture().empty())
        savedBackground_ = background.backgroundPicture();
    background.setBackgroundColour(controls_.plainColour->colour());
    background.setBackgroundPicture(std::vector<std::uint8_t>{});
    controls_.maskLayer->hide();
    controls_.overlay->hide();
    composition_.composeWithCurrentMask();
    controls_.preview->show();
}

void RetouchViews::resetToNormalView() {
    controls_.plain->setChecked(false);
    controls_.mask->setChecked(false);
    controls_.normal->setChecked(true);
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
    if (retouching())
        controls_.overlay->hide();
}

void RetouchViews::restoreOverlay() {
    if (!retouching())
        return;
    composition_.composeWithCurrentMask();
    if (controls_.normal->isChecked() && controls_.layerButton->text() == captions::kSubjectBelow)
        controls_.overlay->show();
}

bool RetouchViews::eventFilter(QObject* watched, QEvent* event) {
    if (watched == controls_.frame && event->type() == QEvent::MouseMove)
        restoreOverlay();
    return QObject::eventFilter(watched, event);
}

void RetouchViews::putSubjectBelowOverlay(bool below) {
    controls_.layerButton->setText(below ? captions::kSubjectBelow : captions::kSubjectAbove);
}

bool RetouchViews::retouching() const {
    return controls_.modeButton->text() == captions::kRetouchOn;
}
