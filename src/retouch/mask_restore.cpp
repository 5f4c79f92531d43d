#include "retouch/mask_restore.h"

#include <cstring>

#include "imaging/canvas.h"
#include "imaging/chroma_key.h"

namespace {

// Writes the tiles of `to` that differ from `from`, or lie in `stale`, onto a canvas showing
// `from`. A canvas of another size than the state takes the whole state.
void restoreTiles(const TiledMask& from, const TiledMask& to, const QRect& stale, Canvas& canvas) {
    if (canvas.width() != to.width() || canvas.height() != to.height()) {
        canvas.setBackgroundPicture(to.toImageBytes());
        return;
    }
    const QRect area = to.tileBounds(to.differingArea(from) | stale);
    canvas.replaceArea(to.region(area), area.topLeft());
}

// The rows, across the whole width, where two Format_BGR888 images of one size differ.
QRect differingRows(const QImage& a, const QImage& b) {
    const std::size_t rowBytes = static_cast<std::size_t>(a.width()) * 3;
    int top = 0, bottom = a.height() - 1;
    while (top <= bottom && std::memcmp(a.constScanLine(top), b.constScanLine(top), rowBytes) == 0)
        ++top;
    while (bottom > top &&
           std::memcmp(a.constScanLine(bottom), b.constScanLine(bottom), rowBytes) == 0)
        --bottom;
    if (top > bottom)
        return {};
    return {0, top, a.width(), bottom - top + 1};
}

// The surface showing the mask takes the mask's rows wherever they differ from its own.
void followMask(const Canvas& mask, Canvas& maskView) {
    const QImage& source = mask.content();
    const QImage& shown = maskView.content();
    if (shown.size() != source.size() || shown.format() != QImage::Format_BGR888 ||
        source.format() != QImage::Format_BGR888) {
        maskView.setBackgroundPicture(mask.image());
        return;
    }
    const QRect rows = differingRows(source, shown);
    // A null rectangle would copy the whole image.
    maskView.replaceArea(rows.isEmpty() ? QImage() : source.copy(rows), rows.topLeft());
}

} // namespace

void restoreMasks(const MaskState& state, Canvas& mask, Canvas& maskView, Canvas& outputMask) {
    outputMask.setBackgroundPicture(state.output.toImageBytes());
    mask.setBackgroundPicture(state.working.toImageBytes());
    maskView.setBackgroundPicture(mask.backgroundPicture());
}

void restoreChangedTiles(const MaskState& from, const MaskState& to, const MaskArea& stale,
                         Canvas& mask, Canvas& maskView, Canvas& outputMask) {
    restoreTiles(from.output, to.output, stale.outputMask, outputMask);
    restoreTiles(from.working, to.working, stale.mask, mask);
    followMask(mask, maskView);
}

void blendPreview(Canvas& preview, const Canvas& background, const Canvas& subject,
                  const Canvas& mask) {
    preview.setBackgroundPicture(
        blendThroughMask(background.image(), subject.image(), mask.image()));
}
