#pragma once

#include <cstdint>
#include <span>

#include <QImage>

#include "imaging/animation_box.h"
#include "imaging/canvas.h"
#include "imaging/colour.h"
#include "imaging/image_bytes.h"
#include "imaging/subject_state.h"

// The full-size layers the finished picture is built on, all 1024 x 768 and owned by whoever
// shows the picture (the preview window holds them as its hidden canvases).
struct FinalPictureLayers {
    Canvas& background;  // the scene, or the plain colour
    Canvas& subject;     // the subject drawn over the key colour
    Canvas& mask;        // the key mask
    Canvas& blend;       // the subject blended over the scene
    Canvas& scratch;     // key-coloured scratch the subject is drawn on
    AnimationBox& stack; // the blend with the double-layer foreground over it
};

// Full-size layers of its own at their start colours, for building the picture off screen.
struct FinalPictureCanvases {
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    Canvas background{kWidth, kHeight, kWhite};
    Canvas subject{kWidth, kHeight, kWhite};
    Canvas mask{kWidth, kHeight, kBlack};
    Canvas blend{kWidth, kHeight, kWhite};
    Canvas scratch{kWidth, kHeight, kWhite};
    AnimationBox stack{kWidth, kHeight};

    FinalPictureLayers refs() { return {background, subject, mask, blend, scratch, stack}; }
};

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
};

// Builds the finished 1024 x 768 picture from the sources: the subject drawn at twice its working
// placement, keyed (or through the retouched mask), blended over the background, with the
// foreground over it. The layers are left as built, except the scratch (cleared) and the stack
// (emptied); returns the picture as 24-bit bitmap bytes.
ImageBytes buildFinalPicture(FinalPictureLayers layers, const FinalPictureSources& sources);
