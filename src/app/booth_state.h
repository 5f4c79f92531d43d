#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include <QImage>
#include <QRectF>
#include <QStringList>

#include "core/booth_settings.h"
#include "gallery/gallery_files.h"
#include "imaging/colour.h"
#include "imaging/subject_matte.h"
#include "imaging/subject_state.h"

// What the booth holds between clicks besides its controls: the subject and its placement, the
// committed key colour, the chosen background and its double-layer foreground, the last
// full-size preview and the last burst.
struct BoothState {
    // Where the chosen background came from.
    struct GalleryRowRef {
        GalleryType type = GalleryType::SingleLayer;
        int category = 0;
        qint64 id = 0;
    };

    SubjectState subject;
    // Where the automatic framing found the person in the subject photo (natural pixels); none
    // when it has not looked or found nobody.
    std::optional<QRectF> figure;
    // The committed key colour. The key-colour picker shows it, or the colour under the pointer
    // while the operator looks for one.
    Colour keyColour = kBlack;
    std::vector<std::uint8_t> backgroundPicture; // the chosen gallery picture, or empty
    bool backgroundIsUserPicture = false;        // stretched to the picture rather than centred
    std::optional<GalleryRowRef> backgroundRow;
    QImage overlayPicture; // its foreground layer, decoded once when chosen; null for none
    std::vector<std::uint8_t> lastPreviewPicture;
    // The shot files of the last burst the operator picked a subject from.
    QStringList burstShots;

    // How the subject is cut out and how large the finished picture is, as stored in the
    // settings (read when the window opens and again when the settings window closes).
    bool refinedMatte = true;
    // Whether a new subject is framed automatically.
    bool autoFraming = true;
    int finishedWidth = BoothSettings::kFinishedWidthDefault;
    QImage cleanPlate; // the operator's shot of the empty backdrop; null for none
    // The subject's matte and its scaled copies, kept between compositions.
    SubjectMatte matte;

    // What the matte is given: the committed key colour, the tolerance box's value (kept in the
    // box's range) and the clean plate.
    MatteOptions matteOptions(int tolerance) const {
        return {keyColour, std::clamp(tolerance, 1, 100), cleanPlate};
    }
};
