/*
 * Passes the booth's widget layers to a composer and counts the work done on them. Each
 * composition first raises the generation count, then runs the composer with the subject and
 * settings read afresh from the modes. The two that rebuild a mask from the key raise a second
 * count as well, so a holder of older pictures or brush strokes can compare counts and see they
 * are out of date.
 */
#include "app/composition/booth_composition.h"

#include "app/booth_modes.h"
#include "app/booth_state.h"
#include "widgets/animation_box_widget.h"
#include "widgets/canvas_widget.h"

namespace {

// Filled by position: the order must match the members of CompositionLayers, and two swapped
// canvases would still compile.
CompositionLayers layersOf(const CompositionControls& c) {
    return {c.background->canvas(),    c.subject->canvas(),       c.mask->canvas(),
            c.maskView->canvas(),      c.preview->canvas(),       c.scratch->canvas(),
            c.outputScratch->canvas(), c.outputSubject->canvas(), c.outputMask->canvas(),
            c.overlay->box()};
}

} // namespace

BoothComposition::BoothComposition(const CompositionControls& controls, const BoothModes& modes,
                                   BoothState& state)
    : modes_(modes), state_(state), composer_(layersOf(controls)) {}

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
    return modes_.compositionSettings(state_);
}
