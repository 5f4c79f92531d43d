#include "app/composition/booth_composition.h"

#include <QLineEdit>
#include <QPushButton>

#include "app/booth_state.h"
#include "app/captions.h"
#include "core/number_text.h"
#include "widgets/animation_box_widget.h"
#include "widgets/canvas_widget.h"
#include "widgets/colour_picker.h"

namespace {

CompositionLayers layersOf(const CompositionControls& c) {
    return {c.background->canvas(),    c.subject->canvas(),       c.mask->canvas(),
            c.maskView->canvas(),      c.preview->canvas(),       c.scratch->canvas(),
            c.outputScratch->canvas(), c.outputSubject->canvas(), c.outputMask->canvas(),
            c.overlay->box()};
}

} // namespace

BoothComposition::BoothComposition(const CompositionControls& controls, BoothState& state)
    : controls_(controls), state_(state), composer_(layersOf(controls)) {}

void BoothComposition::rebuildComposite() {
    ++generation_;
    ++maskRebuilds_;
    composer_.rebuildComposite(state_.subject, settings());
}

void BoothComposition::composeWithCurrentMask() {
    ++generation_;
    composer_.composeWithCurrentMask(state_.subject, settings());
}

void BoothComposition::rebuildOutputMask() {
    ++generation_;
    ++maskRebuilds_;
    composer_.rebuildOutputMask(state_.subject, settings());
}

void BoothComposition::refreshAfterMaskChange() {
    ++generation_;
    if (settings().subjectBelowOverlay)
        composer_.applyOverlayLayer(settings());
}

void BoothComposition::applyOverlayLayer() {
    ++generation_;
    composer_.applyOverlayLayer(settings());
}

CompositionSettings BoothComposition::settings() const {
    CompositionSettings s;
    s.keyColour = controls_.keyColour->colour();
    s.tolerance = numberFromText(controls_.tolerance->text());
    s.plainColour = controls_.plainColour->colour();
    s.subjectBelowOverlay = controls_.layerButton->text() == captions::kSubjectBelow;
    s.retouchMode = controls_.retouchButton->text() != captions::kRetouchOff;
    s.overlayPicture = state_.overlayPicture;
    if (state_.refinedMatte) {
        s.matte = &state_.matte;
        s.matteOptions = state_.matteOptions(s.tolerance);
    }
    return s;
}
