#pragma once

#include <cstdint>
#include <vector>

#include <QImage>

#include "imaging/colour.h"
#include "imaging/subject_state.h"

// What the booth holds between clicks besides its controls: the subject and its placement, the
// committed key colour, the chosen background and its double-layer foreground, and the last
// full-size preview.
struct BoothState {
    SubjectState subject;
    // The committed key colour. The key-colour picker shows it, or the colour under the pointer
    // while the operator looks for one.
    Colour keyColour = kBlack;
    std::vector<std::uint8_t> backgroundPicture; // the chosen gallery picture, or empty
    QImage overlayPicture; // its foreground layer, decoded once when chosen; null for none
    std::vector<std::uint8_t> lastPreviewPicture;
};
