#pragma once

#include <cstdint>
#include <vector>

#include "imaging/subject_state.h"

// What the booth holds between clicks besides its controls: the subject and its placement, the
// chosen background and its double-layer foreground, and the last full-size preview.
struct BoothState {
    SubjectState subject;
    std::vector<std::uint8_t> backgroundPicture; // the chosen gallery picture, or empty
    std::vector<std::uint8_t> overlayPicture;    // its foreground layer (PNG), or empty
    std::vector<std::uint8_t> lastPreviewPicture;
};
