#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "imaging/colour.h"
#include "imaging/refined_matte.h"

// What one run of lumivex-key is asked to do.
struct KeyerOptions {
    bool batch = false;              // INPUT and OUTPUT name folders
    std::optional<Colour> keyColour; // unset: found in each photo ("--key auto")
    QString backgroundFile;          // empty: the plain colour
    Colour plainColour = kWhite;     // the background when no picture is given
    QString alphaPath;               // the matte's file (a folder in batch mode); empty for none
    bool exact = false;              // the tolerance-box key instead of the refined matte
    int tolerance = MatteOptions::kDefaultTolerance;
    bool force = false; // replace outputs that exist
    QString input;
    QString output;
};

// The outcome of reading the command line: options, or the one-line reason they were refused, or
// a request for the usage text.
struct KeyerArguments {
    std::optional<KeyerOptions> options;
    QString error;
    bool helpRequested = false;
};

// Reads the arguments that follow the program's name.
KeyerArguments parseKeyerArguments(const QStringList& arguments);

// The usage text, several lines.
QString keyerUsage();

// "RRGGBB" (an optional leading "#", either case) as a colour; unset for anything else.
std::optional<Colour> parseHexColour(const QString& text);
