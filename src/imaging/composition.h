#pragma once

#include <QImage>

#include "imaging/animation_box.h"
#include "imaging/canvas.h"
#include "imaging/colour.h"
#include "imaging/refined_matte.h"
#include "imaging/subject_state.h"

class SubjectMatte;

// The layers a composition reads and writes, all owned by the main window.
struct CompositionLayers {
    Canvas& background;    // the chosen background; its size is the working size
    Canvas& subject;       // the subject drawn over the key colour
    Canvas& mask;          // the working key mask (retouched by the brush)
    Canvas& maskView;      // the copy of the working mask shown in the mask view
    Canvas& preview;       // the blended working preview
    Canvas& scratch;       // key-coloured scratch the subject is drawn on
    Canvas& outputScratch; // the same three at twice the working size
    Canvas& outputSubject;
    Canvas& outputMask;
    AnimationBox& overlay; // the preview under the double-layer foreground
};

// What the controls say when a composition runs.
struct CompositionSettings {
    Colour keyColour = 0;             // the key colour picker's colour
    int tolerance = 0;                // the tolerance box as a number
    Colour plainColour = 0;           // the plain background picker's colour
    bool subjectBelowOverlay = false; // the layer button reads "下层"
    bool retouchMode = false;         // the retouch button does not read "手动修补关"
    QImage overlayPicture;            // the double-layer foreground, decoded; null for none
    // 精细: the subject is cut out by this matte with `matteOptions` (its alpha becomes the mask);
    // null: by the key mask (标准).
    SubjectMatte* matte = nullptr;
    MatteOptions matteOptions;
};

// Keys the subject out and blends it over the background. Each operation runs to its end before
// the next can start, so the preview always shows the latest state.
class Composer {
public:
    explicit Composer(CompositionLayers layers) : layers_(layers) {}

    // Redraws the subject, builds a fresh key mask (dropping brush strokes), blends, refreshes
    // the overlay and, in retouch mode, the output-size mask.
    void rebuildComposite(const SubjectState& subject, const CompositionSettings& settings);
    // Redraws the subject and blends through the mask as it stands, brush strokes included.
    void composeWithCurrentMask(const SubjectState& subject, const CompositionSettings& settings);
    // The output-size subject and key mask (dropping output-size brush strokes).
    void rebuildOutputMask(const SubjectState& subject, const CompositionSettings& settings);
    // Puts the working preview and, over it at half size, the double-layer foreground into the
    // overlay box.
    void applyOverlayLayer(const CompositionSettings& settings);

private:
    // Draws the subject layer and, when `withMask`, the mask (the key's or the matte's).
    void drawSubject(const SubjectState& subject, const CompositionSettings& settings,
                     bool withMask);
    void blendPreview();

    CompositionLayers layers_;
    std::vector<int> overlayObjects_;
};
