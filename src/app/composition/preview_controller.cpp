/*
 * Produces the finished picture for the preview window and for callers that want its bytes, with
 * one shared builder. Each build follows the same order: sources() gathers the inputs,
 * prepareFullMatte() readies the cut-out, then the builder runs. A picture kept from the preview
 * is stored with a stamp of its inputs, and finishedPicture() returns it again while a fresh stamp
 * still matches.
 */
#include "app/composition/preview_controller.h"

#include <utility>

#include <QHashFunctions>
#include <QMouseEvent>
#include <QPushButton>

#include "app/booth_modes.h"
#include "app/booth_state.h"
#include "app/composition/booth_composition.h"
#include "app/composition/full_matte.h"
#include "app/composition/preview_window.h"
#include "imaging/final_picture.h"
#include "widgets/animation_box_widget.h"
#include "widgets/canvas_widget.h"

PreviewController::PreviewController(const PreviewControls& controls, const BoothModes& modes,
                                     BoothState& state, BoothComposition& composition,
                                     QObject* parent)
    : QObject(parent), controls_(controls), modes_(modes), state_(state),
      composition_(composition) {
    connect(controls_.previewButton, &QPushButton::clicked, this, &PreviewController::showPreview);
    controls_.previewButton->installEventFilter(this);
}

// The clicked signal carries no time, so the press is read here and passed on for the button to
// handle as usual.
bool PreviewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == controls_.previewButton && event->type() == QEvent::MouseButtonPress)
        openingPress_ = static_cast<QMouseEvent*>(event)->timestamp();
    return QObject::eventFilter(watched, event);
}

// The button stays disabled until the preview has closed, so it cannot be opened twice.
void PreviewController::showPreview() {
    controls_.previewButton->setEnabled(false);
    bool kept = false;
    {
        // Declared before the sources, which may point into it, so it outlives both them and the
        // preview.
        ImageBytes retouched;
        const FinalPictureSources from = sources(retouched);
        prepareFullMatte(controls_.window, from);
        PreviewWindow preview(builder_, from, controls_.window);
        // Taking the press out means a later opening from the keyboard, which has no press, does
        // not inherit an old time.
        if (openingPress_)
            preview.setOpeningPress(*std::exchange(openingPress_, std::nullopt));
        controls_.overlay->box().deleteAllObjects();
        preview.exec();
        if (preview.keptPicture()) {
            state_.lastPreviewPicture = *preview.keptPicture();
            kept = true;
        }
    }
    composition_.composeWithCurrentMask();
    // The stamp includes the composition's generation, so it is taken after the recomposition
    // above; an earlier one would go stale at once if that raised the count.
    if (kept)
        keptAt_ = stampNow();
    controls_.previewButton->setEnabled(true);
}

ImageBytes PreviewController::finishedPicture() {
    if (keptPictureIsCurrent())
        return ImageBytes(state_.lastPreviewPicture);
    ImageBytes retouched;
    const FinalPictureSources from = sources(retouched);
    prepareFullMatte(controls_.window, from);
    return builder_.build(from);
}

ImageBytes PreviewController::finishedPictureWith(const SubjectState& subject) {
    ImageBytes retouched;
    FinalPictureSources s = sources(retouched);
    s.subject = &subject;
    // The retouched mask was drawn for the current subject and does not fit another photo.
    s.retouchedMask = nullptr;
    // Another photo gets a matte of its own, so the subject's stays kept.
    SubjectMatte matte;
    if (s.matte)
        s.matte = &matte;
    prepareFullMatte(controls_.window, s);
    return builder_.build(s);
}

// The stamp is compared last because making it hashes the whole background picture.
bool PreviewController::keptPictureIsCurrent() const {
    return keptAt_ && !state_.lastPreviewPicture.empty() && *keptAt_ == stampNow();
}

PreviewController::SourcesStamp PreviewController::stampNow() const {
    ImageBytes retouched;
    const FinalPictureSources s = sources(retouched);
    const std::span<const std::uint8_t> background =
        s.userGallery ? s.userPicture : s.backgroundPicture;
    // The values are positional and must follow the field order of SourcesStamp. An overlay
    // decoded anew gets a new cache key even if its pixels are equal, which costs a rebuild but
    // never passes off an old picture as current.
    return {composition_.generation(),
            s.keyColour,
            s.tolerance,
            s.plainColour,
            qHashBits(background.data(), background.size()),
            s.userGallery,
            s.plainView,
            s.overlay.isNull() ? 0 : s.overlay.cacheKey()};
}

FinalPictureSources PreviewController::sources(ImageBytes& retouched) const {
    const CompositionSettings now = composition_.settings();
    FinalPictureSources s;
    s.subject = &state_.subject;
    s.keyColour = state_.keyColour;
    s.tolerance = now.tolerance;
    s.plainColour = now.plainColour;
    // The background the working view shows, whatever the strip shows now.
    s.backgroundPicture = state_.backgroundPicture;
    s.userGallery = state_.backgroundIsUserPicture;
    if (s.userGallery)
        s.userPicture = state_.backgroundPicture;
    s.plainView = modes_.view() == WorkingView::Plain;
    // Otherwise the overlay stays a null image, which the stamp records as 0, so switching the
    // layer also outdates a kept picture that had a foreground.
    if (now.subjectBelowOverlay)
        s.overlay = now.overlayPicture;
    s.width = state_.finishedWidth;
    s.matte = now.matte;
    s.matteOptions = now.matteOptions;
    // In retouch mode the picture is cut out through the operator's retouched mask.
    if (now.retouchMode) {
        // Filled in the caller's object because the sources keep only a pointer, and a local image
        // would be gone on return.
        retouched = controls_.outputMask->canvas().image();
        s.retouchedMask = &retouched;
    }
    return s;
}
