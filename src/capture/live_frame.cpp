#include "capture/live_frame.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "capture/subject_file.h"
#include "capture/video_source.h"
#include "imaging/canvas.h"
#include "imaging/chroma_key.h"
#include "imaging/subject_matte.h"
#include "imaging/subject_state.h"
#include "imaging/vector_clones.h"

namespace {

// A frame whose pixels are 32-bit blue-green-red-x words; camera frames are opaque, so the
// premultiplied form holds the same colours.
QImage asXrgb(const QImage& frame) {
    switch (frame.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return frame;
    default:
        return frame.convertToFormat(QImage::Format_RGB32);
    }
}

// For each target column or row, the first of the two source ones around its centre.
std::vector<int> sourceStarts(int source, int target) {
    std::vector<int> starts(static_cast<std::size_t>(target));
    for (int i = 0; i < target; ++i) {
        // Centre of target pixel i in source pixels, minus a half: (2i + 1) * s / 2t - 1/2.
        const long long twice = (2LL * i + 1) * source - target;
        const int start = twice <= 0 ? 0 : int(twice / (2LL * target));
        starts[static_cast<std::size_t>(i)] = std::min(start, std::max(source - 2, 0));
    }
    return starts;
}

// A pixel word's bytes lie in memory as blue, green, red, as the bitmap wants them.
static_assert(std::endian::native == std::endian::little);

// For each pixel i of a row pair but the last, the rounded mean of the 2 x 2 block whose top left
// is pixel i of the upper row, byte by byte: `bytes` is four times the block count. Computing every
// block of the rows (rather than only the sampled ones) keeps the loop contiguous, so it
// vectorises.
LUMIVEX_CLONES void blockMeans(const std::uint8_t* upper, const std::uint8_t* lower, int bytes,
                               std::uint8_t* means) {
    for (int i = 0; i < bytes; ++i) {
        const unsigned sum = upper[i] + upper[i + 4] + lower[i] + lower[i + 4];
        means[i] = std::uint8_t((sum + 2) >> 2);
    }
}

void storePixel(std::uint8_t* out, std::uint32_t pixel) {
    out[0] = std::uint8_t(pixel);
    out[1] = std::uint8_t(pixel >> 8);
    out[2] = std::uint8_t(pixel >> 16);
}

void copyRows(const QImage& frame, std::uint8_t* pixels, std::size_t stride, int width,
              int height) {
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(frame.constScanLine(y));
        std::uint8_t* out = pixels + stride * std::size_t(height - 1 - y);
        for (int x = 0; x < width; ++x, out += 3)
            storePixel(out, in[x]);
    }
}

// Needs a frame at least two pixels wide, so that every block lies inside its row.
void sampleRows(const QImage& frame, std::uint8_t* pixels, std::size_t stride, int width,
                int height) {
    const std::vector<int> columns = sourceStarts(frame.width(), width);
    const std::vector<int> rows = sourceStarts(frame.height(), height);
    const int lastRow = frame.height() - 1;
    const int blockBytes = 4 * (frame.width() - 1);
    // One spare word, so that each pixel can be copied as a whole word.
    std::vector<std::uint8_t> means(std::size_t(blockBytes) + 4);
    int meansRow = -1;
    for (int y = 0; y < height; ++y) {
        const int top = rows[std::size_t(y)];
        // Shrinking by less than two, neighbouring output rows often share their source rows.
        if (top != meansRow) {
            blockMeans(frame.constScanLine(top), frame.constScanLine(std::min(top + 1, lastRow)),
                       blockBytes, means.data());
            meansRow = top;
        }
        std::uint8_t* out = pixels + stride * std::size_t(height - 1 - y);
        // Four bytes stored per pixel, the fourth overwritten by the next pixel; the row's last
        // pixel is stored alone, as the bitmap may end right after it.
        for (int x = 0; x + 1 < width; ++x, out += 3)
            std::memcpy(out, means.data() + 4 * columns[std::size_t(x)], 4);
        std::memcpy(out, means.data() + 4 * columns.back(), 3);
    }
}

} // namespace

ImageBytes workingFrame(const QImage& frame, QSize size) {
    if (frame.isNull() || size.isEmpty())
        return {};
    QImage source = asXrgb(frame);
    // A frame one pixel wide is first made two wide, so that each pixel has a right neighbour.
    if (source.width() == 1 && size.width() != 1)
        source = source.scaled(2, source.height());
    const int width = size.width();
    const int height = size.height();
    std::vector<std::uint8_t> bytes = ImageBytes::headerFor(width, height);
    bytes.resize(ImageBytes::fileSizeFor(width, height));
    std::uint8_t* pixels = bytes.data() + ImageBytes::kHeaderSize;
    const std::size_t stride = ImageBytes::strideFor(width);
    if (source.size() == size)
        copyRows(source, pixels, stride, width, height);
    else
        sampleRows(source, pixels, stride, width, height);
    return ImageBytes(std::move(bytes));
}

namespace {

// The shot this frame gives, with the rectangle a freshly loaded subject of its size lands in.
// A null picture when the frame gives none.
struct PlacedShot {
    SubjectFile shot;
    QRect rect;
};

PlacedShot placedShot(const QImage& frame) {
    PlacedShot placed{loadSubjectPicture(frameBitmap(frame)), {}};
    if (!placed.shot.isLoaded())
        return placed;
    SubjectState fresh;
    fresh.subjectWidth = placed.shot.naturalSize.width();
    fresh.subjectHeight = placed.shot.naturalSize.height();
    fresh.resetPlacement();
    placed.rect = fresh.workingRect();
    return placed;
}

} // namespace

ImageBytes keyLiveFrame(const QImage& frame, const LiveKeyInput& input) {
    if (frame.isNull() || !input.background.isWellFormed())
        return {};
    const int width = input.background.width();
    const int height = input.background.height();
    const PlacedShot placed = placedShot(frame);
    if (!placed.shot.isLoaded())
        return {};
    if (input.matte) {
        SubjectMatte matte;
        const PlacedCutOut cut =
            placeCutOut(matte, placed.shot.picture.image(), *input.matte, placed.rect,
                        QSize(width, height), input.scratchColour);
        return blendThroughMask(input.background, cut.colour, cut.mask);
    }
    Canvas scratch(width, height, input.scratchColour);
    const QRect& rect = placed.rect;
    scratch.drawPicture(placed.shot.picture, rect.left(), rect.top(), rect.width(), rect.height());
    const ImageBytes subject = scratch.image();
    const ImageBytes mask = buildKeyMask(subject, width, height, input.keyColour, input.tolerance);
    return blendThroughMask(input.background, subject, mask);
}
