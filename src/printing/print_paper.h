#pragma once

#include <optional>
#include <string>
#include <vector>

#include "imaging/sheets/print_sizes.h"

// A paper the booth prints on: the name shown to the operator, the name IPP gives it (a PWG
// self-describing media name) and its size upright, in hundredths of a millimetre.
struct PrintPaper {
    std::string label;
    std::string media;
    int widthHundredths = 0;
    int heightHundredths = 0;

    friend bool operator==(const PrintPaper&, const PrintPaper&) = default;
};

// The papers offered before asking any printer: 4 x 6, 5 x 7, A6 and A4.
const std::vector<PrintPaper>& standardPapers();
// The 4 x 6 inch photo paper (the sticker sheets' paper) and the 3.5 x 5 inch one (the ID sheets').
const PrintPaper& fourBySixPaper();
const PrintPaper& threeAndHalfByFivePaper();

// The paper a PWG media name describes ("na_index-4x6_4x6in", "iso_a4_210x297mm"); nothing for a
// name that does not give a size or gives one no printer takes (custom ranges, roll names, sizes
// below 1 cm or above 2 m).
std::optional<PrintPaper> paperFromMediaName(const std::string& media);

// The standard papers, then those of `offered` (media names) that are not among them, each once.
std::vector<PrintPaper> papersWithOffered(const std::vector<std::string>& offered);

// The printer's paper for a photo paper of the booth's sheets.
const PrintPaper& printPaperFor(PhotoPaper paper);

// Whether one of the media names is a paper of that size (its own name or another's).
bool paperOffered(const std::vector<std::string>& offered, const PrintPaper& paper);
