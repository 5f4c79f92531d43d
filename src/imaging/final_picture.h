#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <QImage>

#include "imaging/bitmap_overlay.h"
#include "imaging/canvas.h"
#include "imaging/colour.h"
#include "imaging/image_bytes.h"
#include "imaging/refined_matte.h"
#include "imaging/subject_state.h"

class SubjectMatte;

// What the finished picture is made of, as the main window holds it when the picture is built.
struct FinalPictureSources {
    const SubjectState* subject = nullptr;
    Colour keyColour = 0;
    int tolerance = 0;
    Colour plainColour = 0;
    // The chosen gallery picture (picture-file bytes); drawn centred, shrunk to fit.
    std::span<const std::uint8_t> backgroundPicture;
    // With the user gallery on show: the chosen user picture, stretched to the full size (empty
    // when none is chosen).
    bool userGallery = false;
    std::span<const std::uint8_t> userPicture;
    // The single-colour view: the plain colour alone behind the subject.
    bool plainView = false;
    // The retouched output-size mask, or null for a mask built from the key.
    const ImageBytes* retouchedMask = nullptr;
    // The double-layer foreground laid over the blend at its natural size, or null.
    QImage overlay;
    // The picture's width: 1024 (the screen size, laid out as the working view doubled), 2048 or
    // 3072 (print sizes); its height is three quarters of it.
    int width = 1024;
    // 精细: the subject cut out by this matte with `matteOptions`; null: by the key mask (标准).
    SubjectMatte* matte = nullptr;
    MatteOptions matteOptions;
};

// The full-size layers one build went through, as 24-bit bitmaps of the picture's size.
struct FinalPictureLayers {
    ImageBytes background; // the scene, or the plain colour
    ImageBytes subject;    // the subject drawn over the key colour
    ImageBytes mask;       // the key mask, or the retouched mask
    ImageBytes blend;      // the subject blended over the background
};

// Builds the finished picture: the subject drawn at its working placement scaled to the picture
// (twice at 1024 x 768), keyed or cut out by the matte (or cut through the retouched mask, scaled
// smoothly to the picture), blended over the background, with the foreground over it.
// At 1024 x 768 the background is laid out as the working view's, doubled; at the print sizes a
// gallery picture is scaled smoothly to fit (centred over the plain colour), a user picture
// stretched smoothly from its own size, and the foreground scaled smoothly to cover the picture.
// What does not change between builds is kept: the laid-out background and the premultiplied
// foreground until their sources change, and the subject's scaled copy (kept with its picture or
// its matte), so a build after a placement click rescales nothing. One builder serves one
// thread.
class FinalPictureBuilder {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    // Returns the picture as 24-bit bitmap bytes; `layers`, when given, receives the layers it
    // was built from.
    ImageBytes build(const FinalPictureSources& sources, FinalPictureLayers* layers = nullptr);

    // The picture's size for a width of 1024, 2048 or 3072 (anything else: 1024 x 768).
    static QSize sizeFor(int width);
    // Where the subject is drawn on a picture of `size`.
    static QRect subjectRect(const SubjectState& subject, QSize size);

private:
    // Lays out the background layer anew when its sources changed since the last build.
    void refreshBackground(const FinalPictureSources& sources, QSize size);
    void layOutScreenBackground(const FinalPictureSources& sources,
                                std::span<const std::uint8_t> picture);
    void layOutPrintBackground(const FinalPictureSources& sources,
                               std::span<const std::uint8_t> picture, QSize size);
    ImageBytes subjectLayer(const SubjectState& subject, Colour keyColour, QSize size);
    const BitmapOverlay& preparedOverlay(const QImage& overlay, QSize size);

    // What the kept background was laid out from.
    struct SceneSource {
        std::vector<std::uint8_t> picture;
        bool userGallery = false;
        bool plainView = false;
        Colour plainColour = 0;
        QSize size;
    };
    SceneSource scene_;
    ImageBytes background_;
    Canvas sceneCanvas_{kWidth, kHeight, kWhite};
    // Key-coloured surface the subject is drawn on.
    Canvas scratch_{kWidth, kHeight, kWhite};
    QImage overlaySource_;
    QSize overlaySize_;
    BitmapOverlay overlay_;
};
