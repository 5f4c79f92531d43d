#include "app/composition/preview_controller.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/booth_state.h"
#include "app/captions.h"
#include "app/composition/booth_composition.h"
#include "app/composition/preview_window.h"
#include "core/number_text.h"
#include "imaging/final_picture.h"
#include "widgets/animation_box_widget.h"
#include "widgets/canvas_widget.h"
#include "widgets/colour_picker.h"
#include "widgets/picture_box.h"

PreviewController::PreviewController(const PreviewControls& controls, BoothState& state,
                                     BoothComposition& composition, QObject* parent)
    : QObject(parent), controls_(controls), state_(state), composition_(composition) {
    connect(controls_.previewButton, &QPushButton::clicked, this, &PreviewController::showPreview);
}

// The button stays disabled until the preview has closed, so it cannot be opened twice.
void PreviewController::showPreview() {
    controls_.previewButton->setEnabled(false);
    {
        FinalPictureSources made = sources();
        // In retouch mode the picture is cut out through the operator's retouched mask.
        ImageBytes retouched;
        if (controls_.retouchButton->text() == captions::kRetouchOn) {
            retouched = controls_.outputMask->canvas().image();
            made.retouchedMask = &retouched;
        }
        PreviewWindow preview(made, controls_.window);
        controls_.overlay->box().deleteAllObjects();
        preview.exec();
        if (preview.keptPicture())
            state_.lastPreviewPicture = *preview.keptPicture();
    }
    composition_.composeWithCurrentMask();
    controls_.previewButton->setEnabled(true);
}

FinalPictureSources PreviewController::sources() const {
    FinalPictureSources s;
    s.subject = &state_.subject;
    s.keyColour = state_.keyColour;
    s.tolerance = numberFromText(controls_.tolerance->text());
    s.plainColour = controls_.plainColour->colour();
    s.backgroundPicture = state_.backgroundPicture;
    s.userGallery = controls_.userGallery->isChecked();
    for (const PictureBox* thumbnail : controls_.thumbnails)
        if (thumbnail->borderStyle() == PictureBox::Raised3D) {
            s.userPicture = thumbnail->picture();
            break;
        }
    s.plainView = controls_.plainView->isChecked();
    if (controls_.layerButton->text() == captions::kSubjectBelow)
        s.overlay = state_.overlayPicture;
    return s;
}
