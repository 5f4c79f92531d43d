#include "retouch/mask_restore.h"

#include <cstring>

#include "imaging/canvas.h"
#include "imaging/chroma_key.h"

namespace {

// What one canvas needs to go from `from` to `to`: the tiles of `to` that differ from `from` or
// lie in `stale`, or the whole state for a canvas of another size.
struct TileWrite {
    QImage pixels;
    QPoint at;
    bool whole = false;
};

TileWrite tilesToWrite(const TiledMask& from, const TiledMask& to, const QRect& stale,
                       const Canvas& canvas) {
    if (canvas.width() != to.width() || canvas.height() != to.height())
        return {{}, {}, true};
    const QRect area = to.tileBounds(to.differingArea(from) | stale);
    return {to.region(area), area.topLeft(), false};
}

void write(const TileWrite& tiles, const TiledMask& to, Canvas& canvas) {
    if (tiles.whole)
        canvas.setBackgroundPicture(to.toImageBytes());
    else
        canvas.replaceArea(tiles.pixels, tiles.at);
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

// The surface showing the mask takes the mask's rows wherever they differ from its own, read in
// place (no copy).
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
    const QImage band = rows.isEmpty()
                            ? QImage()
                            : QImage(source.constScanLine(rows.top()), rows.width(), rows.height(),
                                     source.bytesPerLine(), QImage::Format_BGR888);
    maskView.replaceArea(band, rows.topLeft());
}

} // namespace

void restoreMasks(const MaskState& state, Canvas& mask, Canvas& maskView, Canvas& outputMask) {
    outputMask.setBackgroundPicture(state.output.toImageBytes());
    mask.setBackgroundPicture(state.working.toImageBytes());
    maskView.setBackgroundPicture(mask.backgroundPicture());
}

// Every allocation the two masks need is made before either is written, so that running out of
// memory leaves both as they were.
void restoreChangedTiles(const MaskState& from, const MaskState& to, const MaskArea& stale,
                         Canvas& mask, Canvas& maskView, Canvas& outputMask) {
    const TileWrite output = tilesToWrite(from.output, to.output, stale.outputMask, outputMask);
    const TileWrite working = tilesToWrite(from.working, to.working, stale.mask, mask);
    if (!output.whole)
        outputMask.prepareReplace();
    if (!working.whole)
        mask.prepareReplace();
    maskView.prepareReplace();
    write(output, to.output, outputMask);
    write(working, to.working, mask);
    followMask(mask, maskView);
}

void blendPreview(Canvas& preview, const Canvas& background, const Canvas& subject,
                  const Canvas& mask) {
    preview.setBackgroundPicture(
        blendThroughMask(background.image(), subject.image(), mask.image()));
}
