#pragma once

#include <cstdint>
#include <vector>

#include <QImage>
#include <QRect>
#include <QSize>

#include "imaging/colour.h"
#include "imaging/image_bytes.h"
#include "imaging/refined_matte.h"

// The subject cut out by keySubject, made once per subject picture and option set and kept with
// the copies scaled to the sizes it is drawn at, so a placement click only copies a ready
// cut-out into place. Two levels are made when first needed: from a working copy of the picture
// (at most kWorkingSide pixels on its longer side), which serves every size it covers (the
// working view, the retouch layers, the 1024 x 768 picture), and from the picture at its own
// resolution for larger sizes (the prints). One instance serves one thread.
class SubjectMatte {
public:
    // The matte works on at most this many pixels; a larger picture is shrunk smoothly first.
    static constexpr qint64 kMaxPixels = 12'000'000;
    static constexpr int kWorkingSide = 1280;
    // How many scaled copies are kept (the working, output and finished sizes).
    static constexpr std::size_t kKeptSizes = 4;

    // The cut-out at one size as blendThroughMask takes it, both Format_BGR888: the subject's own
    // colour (not premultiplied; black where nothing of it is left) and the grey mask whose
    // triple blend step gives the matte's alpha (maskForAlpha).
    struct Layers {
        QImage colour;
        QImage mask;
    };

    // The cut-out of `picture`, premultiplied, at the picture's size (within kMaxPixels); null
    // for a null picture.
    const QImage& cutOut(const QImage& picture, const MatteOptions& options);
    // The cut-out that serves drawing at `size`: the working level when it covers the size, else
    // cutOut().
    const QImage& cutOutFor(const QImage& picture, const MatteOptions& options, QSize size);
    // The cut-out scaled smoothly to `size`; null layers for a null picture or an empty size.
    const Layers& layersAt(const QImage& picture, const MatteOptions& options, QSize size);

    // Whether placing the picture at `rect` on a `canvas`-sized layer (placeCutOut) would first
    // make the cut-out at the picture's own resolution: the slow step (a second or more for a
    // camera photo), which makeFullCutOut can take off the calling thread.
    bool needsFullCutOut(const QImage& picture, const MatteOptions& options, QRect rect,
                         QSize canvas) const;
    // The cut-out at the picture's own resolution (within kMaxPixels), made from the arguments
    // alone, so any thread may call it.
    static QImage makeFullCutOut(const QImage& picture, const MatteOptions& options);
    // Keeps a cut-out makeFullCutOut made of this picture with these options.
    void adoptFullCutOut(const QImage& picture, const MatteOptions& options, QImage cut);

private:
    struct Scaled {
        QSize size;
        Layers layers;
    };
    // Forgets what was made for another picture or other options.
    void keepFor(const QImage& picture, const MatteOptions& options);
    bool keptFor(const QImage& picture, const MatteOptions& options) const;

    qint64 pictureKey_ = 0;
    MatteOptions options_;
    qint64 plateKey_ = 0;
    QImage working_;
    QImage workingPhoto_; // the copy of the picture working_ was made from
    QImage full_;
    std::vector<Scaled> scaled_; // the most recently used first
};

// The mask byte whose triple blend step from 0 toward 255 (blendThroughMask) comes closest to
// `alpha` (0 to 255): 0 for 0 and 255 for 255.
std::uint8_t maskForAlpha(int alpha);
// The other way: the alpha (0 to 255) each mask byte gives in the blend, as a table of 256.
std::vector<std::uint8_t> alphasOfMasks();

// The two layers of a composition cut out by the matte, `canvas` in size: the subject's colour
// over `fill` and its mask over black, the cut-out scaled to `rect` and placed there.
struct PlacedCutOut {
    ImageBytes colour;
    ImageBytes mask;
};
PlacedCutOut placeCutOut(SubjectMatte& matte, const QImage& picture, const MatteOptions& options,
                         QRect rect, QSize canvas, Colour fill);
