/*
 * Turns a picture into a cut-out of its subject and then into two 24-bit layers, colour and mask,
 * at a wanted size. A request normally goes from placeCutOut through layersAt to cutOutFor, which
 * answers from a small working copy or, for sizes beyond it, from the full cut-out; both are made
 * on first need and kept. keepFor runs before the caches are filled and empties them when the
 * picture or the key settings change, so one object serves one picture at a time.
 */
#include "imaging/subject_matte.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "imaging/placed_layer.h"

namespace {

// What one triple blend step from 0 toward 255 gives for each mask byte.
constexpr int tripleStep(int m) {
    // The division drops the remainder in each step: mask 128 goes to 128, 191, 223. Mask 0 stays
    // at 0, and 255 reaches 255 in the first step.
    int v = 0;
    for (int step = 0; step < 3; ++step)
        v = (v * (255 - m) + 255 * m) / 255;
    return v;
}

std::array<std::uint8_t, 256> masksForAlphas() {
    std::array<std::uint8_t, 256> table{};
    for (int alpha = 0; alpha < 256; ++alpha) {
        int best = 0;
        // The inverse is found by trying the masks in turn; on a tie the smaller one stays, as
        // only a closer one replaces it. Alpha 128 has no exact match: 53 gives 127 and 54 gives
        // 129, so 53 is taken.
        for (int m = 1; m < 256; ++m)
            if (std::abs(tripleStep(m) - alpha) < std::abs(tripleStep(best) - alpha))
                best = m;
        table[static_cast<std::size_t>(alpha)] = static_cast<std::uint8_t>(best);
    }
    return table;
}

// The picture within kMaxPixels, as the matte takes it.
QImage boundedPicture(const QImage& picture) {
    const qint64 pixels = qint64(picture.width()) * picture.height();
    if (pixels <= SubjectMatte::kMaxPixels)
        return picture;
    // The square root spreads the reduction over both sides: four times the allowed pixels means
    // half the width and half the height.
    const double scale = std::sqrt(double(SubjectMatte::kMaxPixels) / double(pixels));
    return picture.scaled(std::max(1, int(picture.width() * scale)),
                          std::max(1, int(picture.height() * scale)), Qt::IgnoreAspectRatio,
                          Qt::SmoothTransformation);
}

QImage scaledTo(const QImage& image, QSize size) {
    return image.size() == size
               ? image
               : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// `photo` is the subject photo at the cut-out's size: where nothing of the subject is left, the
// colour layer keeps the photo, so a mask painted white there brings the photo back.
SubjectMatte::Layers layersOf(const QImage& premultiplied, const QImage& photo) {
    static const std::array<std::uint8_t, 256> masks = masksForAlphas();
    const QImage cut = premultiplied.format() == QImage::Format_ARGB32_Premultiplied
                           ? premultiplied
                           : premultiplied.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Read below with the cut-out's x and y, so photo must not be smaller than the cut-out.
    const QImage under = photo.convertToFormat(QImage::Format_RGB32);
    SubjectMatte::Layers layers{QImage(cut.size(), QImage::Format_BGR888),
                                QImage(cut.size(), QImage::Format_BGR888)};
    for (int y = 0; y < cut.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(cut.constScanLine(y));
        const auto* original = reinterpret_cast<const QRgb*>(under.constScanLine(y));
        uchar* colour = layers.colour.scanLine(y);
        uchar* mask = layers.mask.scanLine(y);
        for (int x = 0; x < cut.width(); ++x, colour += 3, mask += 3) {
            const int alpha = qAlpha(in[x]);
            // The colour layer holds colour not multiplied by alpha: a premultiplied red of 128 at
            // alpha 128 goes back to about 255. At alpha 255 both forms are equal.
            const QRgb straight = alpha == 255 ? in[x]
                                  : alpha == 0 ? original[x]
                                               : qUnpremultiply(in[x]);
            colour[0] = static_cast<uchar>(qBlue(straight));
            colour[1] = static_cast<uchar>(qGreen(straight));
            colour[2] = static_cast<uchar>(qRed(straight));
            mask[0] = mask[1] = mask[2] = masks[static_cast<std::size_t>(alpha)];
        }
    }
    return layers;
}

// A photo already cut out (a picture with transparency) is its own matte; any other is keyed.
QImage cutOutOf(const QImage& photo, const MatteOptions& options) {
    if (photo.hasAlphaChannel()) {
        const QImage premultiplied = photo.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // An alpha channel alone proves nothing, as an opaque picture can be stored with one. The
        // first pixel that is not fully opaque settles it; without one the picture is keyed.
        for (int y = 0; y < premultiplied.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
            if (std::any_of(row, row + premultiplied.width(),
                            [](QRgb p) { return qAlpha(p) != 255; }))
                return premultiplied;
        }
    }
    return keySubject(photo, options);
}

// How many times the layer's area a scaled copy may take before only its visible part is made.
constexpr qint64 kLargestScaledShare = 4;

// A subject enlarged so far past the layer that only its part on the layer is scaled.
bool enlargedPastLayer(QRect rect, QSize canvas) {
    // The products are 64-bit because two large sides can overflow an int. On a 1000 x 1000 layer,
    // 2000 x 2000 is still scaled whole and 2001 x 2000 is not.
    return !rect.isEmpty() && qint64(rect.width()) * rect.height() >
                                  kLargestScaledShare * qint64(canvas.width()) * canvas.height();
}

// The size of the working copy the matte is made from first: the picture shrunk to at most
// kWorkingSide on its longer side.
QSize workingSize(const QImage& picture) {
    // The limit of 1.0 keeps a smaller picture at its own size; cutOutFor takes equal sizes to
    // mean that nothing was reduced.
    const double scale = std::min(1.0, double(SubjectMatte::kWorkingSide) /
                                           std::max(picture.width(), picture.height()));
    return {std::max(1, int(picture.width() * scale)), std::max(1, int(picture.height() * scale))};
}

} // namespace

std::vector<std::uint8_t> alphasOfMasks() {
    std::vector<std::uint8_t> table(256);
    for (int m = 0; m < 256; ++m)
        table[static_cast<std::size_t>(m)] = static_cast<std::uint8_t>(tripleStep(m));
    return table;
}

std::uint8_t maskForAlpha(int alpha) {
    static const std::array<std::uint8_t, 256> masks = masksForAlphas();
    return masks[static_cast<std::size_t>(std::clamp(alpha, 0, 255))];
}

bool SubjectMatte::keptFor(const QImage& picture, const MatteOptions& options) const {
    // Images are compared by QImage's cache key, not by their pixels: copies sharing data match,
    // while the same picture loaded again counts as new.
    return pictureKey_ == picture.cacheKey() && options_.keyColour == options.keyColour &&
           options_.tolerance == options.tolerance && plateKey_ == options.cleanPlate.cacheKey();
}

void SubjectMatte::keepFor(const QImage& picture, const MatteOptions& options) {
    if (keptFor(picture, options))
        return;
    pictureKey_ = picture.cacheKey();
    options_ = options;
    plateKey_ = options.cleanPlate.cacheKey();
    // All results of the old picture go together. Layers left in scaled_ would be returned for the
    // new one, as they are looked up by size alone.
    working_ = QImage();
    workingPhoto_ = QImage();
    full_ = QImage();
    scaled_.clear();
}

const QImage& SubjectMatte::cutOut(const QImage& picture, const MatteOptions& options) {
    static const QImage none;
    if (picture.isNull())
        return none;
    keepFor(picture, options);
    // A small picture is its own working copy, so full_ is not needed. cutOutFor calls back here
    // just for larger pictures, so the two cannot call each other endlessly.
    if (std::max(picture.width(), picture.height()) <= kWorkingSide)
        return cutOutFor(picture, options, picture.size());
    if (full_.isNull())
        full_ = makeFullCutOut(picture, options);
    return full_;
}

bool SubjectMatte::needsFullCutOut(const QImage& picture, const MatteOptions& options, QRect rect,
                                   QSize canvas) const {
    if (picture.isNull() || std::max(picture.width(), picture.height()) <= kWorkingSide)
        return false;
    if (keptFor(picture, options) && !full_.isNull())
        return false;
    // These tests mirror the choices in placeCutOut and cutOutFor and have to change with them:
    // true means that placing the subject at rect would make the full cut-out during that call.
    const QSize working = workingSize(picture);
    return enlargedPastLayer(rect, canvas) || rect.width() > working.width() ||
           rect.height() > working.height();
}

// Reads and writes no cached member; adoptFullCutOut stores the result.
QImage SubjectMatte::makeFullCutOut(const QImage& picture, const MatteOptions& options) {
    return cutOutOf(boundedPicture(picture), options);
}

void SubjectMatte::adoptFullCutOut(const QImage& picture, const MatteOptions& options, QImage cut) {
    // This has to come first: run after the assignment, it could clear the cut-out just stored. A
    // null cut counts as not made, and cutOut then makes one itself.
    keepFor(picture, options);
    if (std::max(picture.width(), picture.height()) > kWorkingSide)
        full_ = std::move(cut);
}

const QImage& SubjectMatte::cutOutFor(const QImage& picture, const MatteOptions& options,
                                      QSize size) {
    static const QImage none;
    if (picture.isNull())
        return none;
    keepFor(picture, options);
    const QSize working = workingSize(picture);
    const bool small = working == picture.size(); // the working copy is the picture itself
    // One side longer than the working copy is enough to need the full cut-out, as enlarging the
    // working copy would blur the subject.
    if (!small && (size.width() > working.width() || size.height() > working.height()))
        return cutOut(picture, options);
    if (working_.isNull()) {
        // The photo is kept beside its cut-out because layersAt puts these same pixels under it.
        workingPhoto_ = small ? picture : scaledTo(picture, working);
        working_ = cutOutOf(workingPhoto_, options);
    }
    return working_;
}

const SubjectMatte::Layers& SubjectMatte::layersAt(const QImage& picture,
                                                   const MatteOptions& options, QSize size) {
    static const Layers none;
    if (picture.isNull() || size.isEmpty())
        return none;
    const QImage& cut = cutOutFor(picture, options, size);
    if (cut.isNull())
        return none;
    // Size is enough as a key: cutOutFor has already emptied the list for another picture, and a
    // given size leads to the same source each time. The latest use stands first, so pop_back
    // drops the size unused for longest.
    auto kept = std::ranges::find(scaled_, size, &Scaled::size);
    if (kept == scaled_.end()) {
        if (scaled_.size() == kKeptSizes)
            scaled_.pop_back();
        // The photo under the cut-out, from the copy the cut-out was made from.
        const QImage& photo = &cut == &working_ ? workingPhoto_ : picture;
        scaled_.insert(scaled_.begin(),
                       Scaled{size, layersOf(scaledTo(cut, size), scaledTo(photo, size))});
        return scaled_.front().layers;
    }
    // Moves the found entry to the front and the ones before it back by one: asking for C in A, B,
    // C gives C, A, B.
    std::rotate(scaled_.begin(), kept, kept + 1);
    return scaled_.front().layers;
}

PlacedCutOut placeCutOut(SubjectMatte& matte, const QImage& picture, const MatteOptions& options,
                         QRect rect, QSize canvas, Colour fill) {
    const auto place = [&](const SubjectMatte::Layers& cut, QPoint at) {
        return PlacedCutOut{placedLayer(canvas.width(), canvas.height(), fill, cut.colour, at),
                            placedLayer(canvas.width(), canvas.height(), kBlack, cut.mask, at)};
    };
    const QRect visible = rect.intersected(QRect(QPoint(0, 0), canvas));
    // A subject enlarged far past the layer: only the part on the layer is scaled, so the copy
    // stays within the layer's size.
    if (enlargedPastLayer(rect, canvas)) {
        const QImage& cut = matte.cutOut(picture, options);
        if (visible.isEmpty() || cut.isNull())
            return place({}, {});
        // Maps the visible part back into the cut-out. A cut-out 1000 wide, shown 4000 wide from x
        // -1500 on a layer 1000 wide, has sx 0.25: the source starts at 375 and is 250 wide. Sizes
        // are rounded up and kept at 1 or more, so the copy is not empty.
        const double sx = double(cut.width()) / rect.width();
        const double sy = double(cut.height()) / rect.height();
        // The cut-out may come from a reduced picture, and this factor leads from its pixels to
        // the picture's. One factor serves both directions, as the reduction keeps the shape up to
        // rounding.
        const double photoScale = double(picture.width()) / cut.width();
        const QRect source(int((visible.left() - rect.left()) * sx),
                           int((visible.top() - rect.top()) * sy),
                           std::max(1, int(std::ceil(visible.width() * sx))),
                           std::max(1, int(std::ceil(visible.height() * sy))));
        const QRect photoSource(int(source.left() * photoScale), int(source.top() * photoScale),
                                std::max(1, int(source.width() * photoScale)),
                                std::max(1, int(source.height() * photoScale)));
        // Layers of a visible part are made anew on each call and are not kept in scaled_.
        return place(layersOf(scaledTo(cut.copy(source), visible.size()),
                              scaledTo(picture.copy(photoSource), visible.size())),
                     visible.topLeft());
    }
    return place(matte.layersAt(picture, options, rect.size()), rect.topLeft());
}
