#pragma once

#include <optional>

#include <QColor>
#include <QString>

class QWidget;

// The contrast measure of accessibility guidelines: (lighter + 0.05) / (darker + 0.05) of the two
// colours' relative luminances, from 1 (the same) to 21 (black on white).
double relativeLuminance(const QColor& colour);
double contrastRatio(const QColor& a, const QColor& b);

// The least contrast readable text needs.
inline constexpr double kReadableContrast = 4.5;

// How a control's text shows where it stands in its window.
struct TextLook {
    // The colour the glyphs are drawn in: the drawn text pixel that stands out most from what is
    // painted behind it (the full-coverage core of a stroke).
    QColor text;
    // The least contrast between that colour and any pixel painted behind the text.
    double contrast = 1.0;
    // Pixels the text changed; none when the text cannot be seen at all.
    int textPixels = 0;
};

// True for the controls whose text is measured: labels (not pictures, click areas or covers),
// buttons with a caption, edit boxes, combo boxes, titled group boxes, text areas and item lists.
// Ask under the plain look: a style sheet takes over labels' own backgrounds.
bool showsText(QWidget& control);

// Renders the control's part of its window twice, with its text and without it, and compares the
// two. A control without text (an empty label or edit box) is measured with a short sample text,
// as that is where its text will show; a group box's title is drawn invisible rather than emptied,
// so its frame keeps the gap it leaves for the title; a hidden control is shown for the measure.
// Everything is put back afterwards, without signals. Nothing for a control that shows no text.
std::optional<TextLook> measureText(QWidget& control);

// A short description of the control for failure messages: class and object name.
QString describe(const QWidget& control);
