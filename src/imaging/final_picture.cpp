#include "imaging/final_picture.h"

#include "imaging/chroma_key.h"
#include "imaging/picture_handle.h"

namespace {

void drawBackground(Canvas& background, const FinalPictureSources& sources) {
    background.setBackgroundColour(sources.plainColour);
    if (sources.userGallery) {
        PictureHandle picture = loadPicture(sources.userPicture);
        if (picture)
            background.drawPicture(picture, 0, 0, background.width(), background.height());
        if (sources.plainView)
            background.clear();
        releasePicture(picture);
        return;
    }
    background.setBackgroundPicture(std::vector<std::uint8_t>(sources.backgroundPicture.begin(),
                                                              sources.backgroundPicture.end()));
    if (sources.plainView)
        background.setBackgroundPicture(std::vector<std::uint8_t>());
}

// Returns the subject layer's bitmap, which is also what the subject canvas now shows: each layer
// is converted to a bitmap once and handed on, not read back from its canvas.
ImageBytes drawSubject(FinalPictureLayers& layers, const SubjectState& subject) {
    const QRect rect = subject.outputRect();
    layers.scratch.drawPicture(subject.subjectPicture, rect.left(), rect.top(), rect.width(),
                               rect.height());
    ImageBytes layer = layers.scratch.image();
    layers.subject.setBackgroundPicture(layer);
    return layer;
}

// The mask as the mask canvas now shows it.
ImageBytes buildMask(FinalPictureLayers& layers, const FinalPictureSources& sources,
                     const ImageBytes& subjectLayer) {
    if (sources.retouchedMask) {
        layers.mask.setBackgroundPicture(*sources.retouchedMask);
        return layers.mask.image();
    }
    ImageBytes mask =
        buildKeyMask(subjectLayer, layers.background.width(), layers.background.height(),
                     sources.keyColour, sources.tolerance);
    layers.mask.setBackgroundPicture(mask);
    return mask;
}

ImageBytes stackForeground(FinalPictureLayers& layers, const QImage& overlay) {
    AnimationBox& stack = layers.stack;
    const int blend = stack.createObject(0, 0);
    const int foreground = stack.createObject(0, 0);
    stack.setObjectPicture(blend, layers.blend.backgroundPicture());
    if (!overlay.isNull())
        stack.setObjectImage(foreground, overlay);
    ImageBytes picture = stack.render(0, 0, layers.background.width(), layers.background.height());
    stack.deleteAllObjects();
    return picture;
}

} // namespace

ImageBytes buildFinalPicture(FinalPictureLayers layers, const FinalPictureSources& sources) {
    layers.scratch.setBackgroundColour(sources.keyColour);
    drawBackground(layers.background, sources);
    static const SubjectState none;
    const ImageBytes subjectLayer = drawSubject(layers, sources.subject ? *sources.subject : none);
    const ImageBytes mask = buildMask(layers, sources, subjectLayer);
    layers.blend.setBackgroundPicture(
        blendThroughMask(layers.background.image(), subjectLayer, mask));
    layers.scratch.clear();
    return stackForeground(layers, sources.overlay);
}
