/*
 * Draws the subject, gets a mask for it and blends both with the background into the preview.
 * Subject and mask come from placeCutOut when a matte is set, otherwise from drawing on a scratch
 * canvas and keying the result. The layers are the shared state: drawSubject fills those that
 * blendPreview reads, and the overlay takes the blended preview, so the steps must run in that
 * order.
 */
#include "imaging/composition.h"

#include "imaging/chroma_key.h"
#include "imaging/subject_matte.h"

namespace {

constexpr int kOverlayScale = 500; // a 1024 x 768 foreground over the 512 x 384 preview

void drawInto(Canvas& canvas, const PictureHandle& picture, const QRect& rect) {
    canvas.drawPicture(picture, rect.left(), rect.top(), rect.width(), rect.height());
}

} // namespace

void Composer::rebuildComposite(const SubjectState& subject, const CompositionSettings& settings) {
    Canvas& background = layers_.background;
    if (background.backgroundPicture().empty())
        background.setBackgroundColour(settings.plainColour);
    drawSubject(subject, settings, true);
    layers_.maskView.setBackgroundPicture(layers_.mask.backgroundPicture());
    blendPreview();
    // Drops the drawn subject, which would otherwise remain behind the next one drawn at another
    // place or size.
    layers_.scratch.clear();
    if (settings.subjectBelowOverlay)
        applyOverlayLayer(settings);
    if (settings.retouchMode)
        rebuildOutputMask(subject, settings);
}

void Composer::composeWithCurrentMask(const SubjectState& subject,
                                      const CompositionSettings& settings) {
    // Passing false leaves the mask layer alone, so the brush strokes are still there to be kept
    // below.
    drawSubject(subject, settings, false);
    // The strokes painted on the mask become part of its background and survive later clears.
    layers_.mask.setBackgroundPicture(layers_.mask.image());
    layers_.maskView.setBackgroundPicture(layers_.mask.backgroundPicture());
    blendPreview();
    layers_.scratch.clear();
    if (settings.subjectBelowOverlay)
        applyOverlayLayer(settings);
}

void Composer::rebuildOutputMask(const SubjectState& subject, const CompositionSettings& settings) {
    if (settings.matte) {
        // A working size of 512 x 384 gives 1024 x 768 here.
        const QSize size(2 * layers_.background.width(), 2 * layers_.background.height());
        PlacedCutOut cut =
            placeCutOut(*settings.matte, subject.subjectPicture.image(), settings.matteOptions,
                        subject.outputRect(), size, settings.keyColour);
        layers_.outputSubject.setBackgroundPicture(std::move(cut.colour));
        layers_.outputMask.setBackgroundPicture(std::move(cut.mask));
        return;
    }
    // The steps of drawSubject at twice the size: draw on the scratch, copy it into the subject
    // layer, then key that layer.
    drawInto(layers_.outputScratch, subject.subjectPicture, subject.outputRect());
    layers_.outputSubject.setBackgroundPicture(layers_.outputScratch.image());
    layers_.outputMask.setBackgroundPicture(
        buildKeyMask(layers_.outputSubject.image(), 2 * layers_.background.width(),
                     2 * layers_.background.height(), settings.keyColour, settings.tolerance));
    layers_.outputScratch.clear();
}

void Composer::applyOverlayLayer(const CompositionSettings& settings) {
    AnimationBox& box = layers_.overlay;
    // Removes the pair made by the previous call, whose ids were kept for this; otherwise each
    // refresh would add two more objects.
    box.deleteObjects(overlayObjects_);
    const int preview = box.createObject(0, 0);
    const int foreground = box.createObject(0, 0);
    overlayObjects_ = {preview, foreground};
    box.setObjectPicture(preview, layers_.preview.backgroundPicture());
    box.setObjectScale(foreground, kOverlayScale, kOverlayScale);
    box.setObjectImage(foreground, settings.overlayPicture);
}

void Composer::drawSubject(const SubjectState& subject, const CompositionSettings& settings,
                           bool withMask) {
    Canvas& background = layers_.background;
    if (settings.matte) {
        // The matte gives colours and mask together. Without `withMask` the new mask is discarded
        // and the layer keeps its strokes.
        PlacedCutOut cut =
            placeCutOut(*settings.matte, subject.subjectPicture.image(), settings.matteOptions,
                        subject.workingRect(), QSize(background.width(), background.height()),
                        settings.keyColour);
        layers_.subject.setBackgroundPicture(std::move(cut.colour));
        if (withMask)
            layers_.mask.setBackgroundPicture(std::move(cut.mask));
        return;
    }
    drawInto(layers_.scratch, subject.subjectPicture, subject.workingRect());
    layers_.subject.setBackgroundPicture(layers_.scratch.image());
    // The mask is keyed from the subject layer, so that layer must already hold the new drawing.
    if (withMask)
        layers_.mask.setBackgroundPicture(buildKeyMask(layers_.subject.image(), background.width(),
                                                       background.height(), settings.keyColour,
                                                       settings.tolerance));
}

// Reads the layers as they stand, so it has to run after a change to the subject or the mask.
void Composer::blendPreview() {
    layers_.preview.setBackgroundPicture(blendThroughMask(
        layers_.background.image(), layers_.subject.image(), layers_.mask.image()));
}
