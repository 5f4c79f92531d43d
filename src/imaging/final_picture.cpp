/*
 * Builds the finished picture at one of three sizes: background, subject and mask are made at that
 * size, blended, and covered by the foreground if there is one. Subject and mask come from a matte
 * or from keying, and a retouched mask replaces the mask of either. The laid-out background and
 * the prepared foreground are kept between calls and redone when their inputs change. The separate
 * layers are handed out on request, with the blend as it is before the foreground.
 */
#include "imaging/final_picture.h"

#include <algorithm>

#include <QPainter>

#include "imaging/bitmap_conversion.h"
#include "imaging/chroma_key.h"
#include "imaging/picture_geometry.h"
#include "imaging/picture_handle.h"
#include "imaging/subject_matte.h"

namespace {

// The retouched mask (drawn at 1024 x 768) at the picture's size, scaled smoothly.
ImageBytes maskAt(const ImageBytes& mask, QSize size) {
    // A mask already at the right size is returned as it is, without a smoothing pass that would
    // soften it.
    if (mask.width() == size.width() && mask.height() == size.height())
        return mask;
    return imageBytesFromQImage(smoothlyScaled(qImageFromImageBytes(mask), size));
}

} // namespace

// 2048 gives 2048 x 1536 and 3072 gives 3072 x 2304; any other width falls back to kWidth x
// kHeight.
QSize FinalPictureBuilder::sizeFor(int width) {
    return width == 2048 || width == 3072 ? QSize(width, width * 3 / 4) : QSize(kWidth, kHeight);
}

QRect FinalPictureBuilder::subjectRect(const SubjectState& subject, QSize size) {
    return size.width() == kWidth ? subject.outputRect() : subject.rectOnWidth(size.width());
}

ImageBytes FinalPictureBuilder::build(const FinalPictureSources& sources,
                                      FinalPictureLayers* layers) {
    // Takes the place of a null subject, so the steps below can work with a reference in both
    // cases.
    static const SubjectState none;
    const QSize size = sizeFor(sources.width);
    const SubjectState& subject = sources.subject ? *sources.subject : none;
    refreshBackground(sources, size);
    ImageBytes subjectBytes;
    ImageBytes cutMask;
    if (sources.matte) {
        const QRect rect = subjectRect(subject, size);
        PlacedCutOut cut = placeCutOut(*sources.matte, subject.subjectPicture.image(),
                                       sources.matteOptions, rect, size, sources.keyColour);
        subjectBytes = std::move(cut.colour);
        cutMask = std::move(cut.mask);
    } else {
        subjectBytes = subjectLayer(subject, sources.keyColour, size);
        // Keying is skipped when a retouched mask is about to take the result's place.
        if (!sources.retouchedMask)
            cutMask = buildKeyMask(subjectBytes, size.width(), size.height(), sources.keyColour,
                                   sources.tolerance);
    }
    // Comes after both branches, so it overrides the matte's mask too, while the colours of the
    // cut-out stay.
    if (sources.retouchedMask)
        cutMask = maskAt(*sources.retouchedMask, size);
    ImageBytes blend = blendThroughMask(background_, subjectBytes, cutMask);
    // The background is copied because it is kept for the next build, and the blend because it is
    // still needed below; the other two are finished with and can be moved.
    if (layers)
        *layers = {background_, std::move(subjectBytes), std::move(cutMask), blend};
    if (sources.overlay.isNull())
        return blend;
    std::vector<std::uint8_t> picture = std::move(blend).takeBytes();
    preparedOverlay(sources.overlay, size).drawOn(picture);
    return ImageBytes(std::move(picture));
}

void FinalPictureBuilder::refreshBackground(const FinalPictureSources& sources, QSize size) {
    const std::span<const std::uint8_t> picture =
        sources.userGallery ? sources.userPicture : sources.backgroundPicture;
    // The picture is compared byte by byte, so the same picture in another buffer still reuses the
    // kept background.
    if (!background_.isEmpty() && scene_.userGallery == sources.userGallery &&
        scene_.plainView == sources.plainView && scene_.plainColour == sources.plainColour &&
        scene_.size == size && std::ranges::equal(scene_.picture, picture))
        return;
    if (size == QSize(kWidth, kHeight))
        layOutScreenBackground(sources, picture);
    else
        layOutPrintBackground(sources, picture, size);
    // The bytes are copied because the span only borrows the caller's memory, which may be gone by
    // the next call.
    scene_ = SceneSource{{picture.begin(), picture.end()},
                         sources.userGallery,
                         sources.plainView,
                         sources.plainColour,
                         size};
}

// The scene centred and shrunk to fit over the plain colour, or the user picture stretched to
// the full size; the plain colour alone in the single-colour view.
void FinalPictureBuilder::layOutScreenBackground(const FinalPictureSources& sources,
                                                 std::span<const std::uint8_t> picture) {
    Canvas& canvas = sceneCanvas_;
    if (canvas.width() != kWidth || canvas.height() != kHeight)
        canvas.resize(kWidth, kHeight);
    canvas.setBackgroundColour(sources.plainColour);
    // Removes the picture left by the previous layout. In the plain view, or when the user picture
    // does not load, nothing later would replace it.
    canvas.setBackgroundPicture(std::vector<std::uint8_t>());
    if (!sources.plainView) {
        if (sources.userGallery) {
            PictureHandle stretched = loadPicture(picture);
            if (stretched)
                canvas.drawPicture(stretched, 0, 0, kWidth, kHeight);
        } else {
            canvas.setBackgroundPicture(std::vector<std::uint8_t>(picture.begin(), picture.end()));
        }
    }
    // The image must be taken before the clear, which removes the drawn user picture from the
    // reused canvas.
    background_ = canvas.image();
    canvas.clear();
}

// At a print size: the scene scaled smoothly (up or down) to fit and centred over the plain
// colour, or the user picture stretched smoothly from its own size; the plain colour alone in
// the single-colour view.
void FinalPictureBuilder::layOutPrintBackground(const FinalPictureSources& sources,
                                                std::span<const std::uint8_t> picture, QSize size) {
    QImage scene(size, QImage::Format_RGB32);
    scene.fill(toQColor(sources.plainColour));
    // An empty handle stands for the plain view and for a picture that does not load; both leave
    // just the colour.
    const PictureHandle decoded = sources.plainView ? PictureHandle() : loadPicture(picture);
    if (decoded) {
        const QRect target =
            sources.userGallery ? QRect(QPoint(0, 0), size) : fitRect(decoded.image().size(), size);
        // The painter is a temporary that ends with this statement, so the scene is no longer
        // being painted when it is converted.
        QPainter(&scene).drawImage(target.topLeft(),
                                   smoothlyScaled(decoded.image(), target.size()));
    }
    background_ = imageBytesFromQImage(scene);
}

ImageBytes FinalPictureBuilder::subjectLayer(const SubjectState& subject, Colour keyColour,
                                             QSize size) {
    // The scratch canvas is kept between builds and resized only when the size differs.
    if (scratch_.width() != size.width() || scratch_.height() != size.height())
        scratch_.resize(size.width(), size.height());
    scratch_.setBackgroundColour(keyColour);
    const QRect rect =
        size.width() == kWidth ? subject.outputRect() : subject.rectOnWidth(size.width());
    scratch_.drawPicture(subject.subjectPicture, rect.left(), rect.top(), rect.width(),
                         rect.height());
    ImageBytes layer = scratch_.image();
    scratch_.clear();
    return layer;
}

// At 1024 x 768 the foreground lies at its natural size; at a print size it is scaled smoothly
// to cover the picture.
const BitmapOverlay& FinalPictureBuilder::preparedOverlay(const QImage& overlay, QSize size) {
    // Copies of a QImage share a cache key and a modified one gets a new key, so a change is
    // noticed without comparing pixels.
    if (overlaySource_.isNull() || overlaySource_.cacheKey() != overlay.cacheKey() ||
        overlaySize_ != size) {
        overlaySource_ = overlay;
        overlaySize_ = size;
        overlay_ = BitmapOverlay(
            size == QSize(kWidth, kHeight) || overlay.size() == size
                ? overlay
                : overlay.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    // Refers to the kept overlay, whose content a later call may replace.
    return overlay_;
}
