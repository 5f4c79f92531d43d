#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QImage>
#include <QStringList>

#include "gallery/gallery_files.h"
#include "imaging/colour.h"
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
};
