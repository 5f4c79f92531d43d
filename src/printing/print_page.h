#pragma once

#include <QImage>
#include <QSize>

#include "printing/print_paper.h"

// How the picture meets the paper: whole with white bands where the shapes differ, or covering it
// with the overhang cut off evenly.
enum class PageFit { Fit, Fill };

struct PageLayout {
    PrintPaper paper;
    bool whiteBorder = false; // a white margin of kPageBorderMillimetres around the picture
    PageFit fit = PageFit::Fill;

    friend bool operator==(const PageLayout&, const PageLayout&) = default;
};

inline constexpr double kPageBorderMillimetres = 4.0;

inline constexpr int kPageDpi = 300;

// The paper's size at `dotsPerInch`, upright as it is fed.
QSize pagePixels(const PrintPaper& paper, int dotsPerInch = kPageDpi);

// The page printed for the picture: the paper at 300 dpi (or a smaller resolution for a preview),
// upright, white, the picture laid on it (turned a quarter clockwise when it lies across upright
// paper or stands on paper lying across), smoothly scaled. Null for a null picture or a paper
// without a size.
QImage layOutPage(const QImage& picture, const PageLayout& layout, int dotsPerInch = kPageDpi);
