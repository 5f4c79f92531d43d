#include "imaging/final_picture.h"

#include <algorithm>

#include "imaging/chroma_key.h"
#include "imaging/picture_handle.h"

ImageBytes FinalPictureBuilder::build(const FinalPictureSources& sources,
                                      FinalPictureLayers* layers) {
    static const SubjectState none;
    refreshBackground(sources);
    ImageBytes subject = subjectLayer(sources.subject ? *sources.subject : none, sources.keyColour);
    ImageBytes keyMask;
    if (!sources.retouchedMask)
        keyMask = buildKeyMask(subject, kWidth, kHeight, sources.keyColour, sources.tolerance);
    const ImageBytes& mask = sources.retouchedMask ? *sources.retouchedMask : keyMask;
    ImageBytes blend = blendThroughMask(background_, subject, mask);
    if (layers)
        *layers = {background_, std::move(subject), mask, blend};
    if (sources.overlay.isNull())
        return blend;
    std::vector<std::uint8_t> picture = std::move(blend).takeBytes();
    preparedOverlay(sources.overlay).drawOn(picture);
    return ImageBytes(std::move(picture));
}

// The scene centred and shrunk to fit over the plain colour, or the user picture stretched to
// the full size; the plain colour alone in the single-colour view.
void FinalPictureBuilder::refreshBackground(const FinalPictureSources& sources) {
    const std::span<const std::uint8_t> picture =
        sources.userGallery ? sources.userPicture : sources.backgroundPicture;
    if (!background_.isEmpty() && scene_.userGallery == sources.userGallery &&
        scene_.plainView == sources.plainView && scene_.plainColour == sources.plainColour &&
        std::ranges::equal(scene_.picture, picture))
        return;
    SceneSource wanted{{picture.begin(), picture.end()},
                       sources.userGallery,
                       sources.plainView,
                       sources.plainColour};
    Canvas& canvas = sceneCanvas_;
    canvas.setBackgroundColour(sources.plainColour);
    canvas.setBackgroundPicture(std::vector<std::uint8_t>());
    if (!sources.plainView) {
        if (sources.userGallery) {
            PictureHandle stretched = loadPicture(picture);
            if (stretched)
                canvas.drawPicture(stretched, 0, 0, kWidth, kHeight);
        } else {
            canvas.setBackgroundPicture(wanted.picture);
        }
    }
    background_ = canvas.image();
    canvas.clear();
    scene_ = std::move(wanted);
}

ImageBytes FinalPictureBuilder::subjectLayer(const SubjectState& subject, Colour keyColour) {
    scratch_.setBackgroundColour(keyColour);
    const QRect rect = subject.outputRect();
    scratch_.drawPicture(subject.subjectPicture, rect.left(), rect.top(), rect.width(),
                         rect.height());
    ImageBytes layer = scratch_.image();
    scratch_.clear();
    return layer;
}

const BitmapOverlay& FinalPictureBuilder::preparedOverlay(const QImage& overlay) {
    if (overlaySource_.isNull() || overlaySource_.cacheKey() != overlay.cacheKey()) {
        overlaySource_ = overlay;
        overlay_ = BitmapOverlay(overlay);
    }
    return overlay_;
}
