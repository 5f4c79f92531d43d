#pragma once

#include <optional>

#include <QImage>
#include <QRectF>
#include <QSize>

#include "imaging/refined_matte.h"
#include "imaging/subject_state.h"

// Where the person stands in a subject photo, in the photo's own pixels.
struct FoundFigure {
    QRectF box;               // the figure from the top of the hair to its lowest point
    double centreX = 0;       // the horizontal centre of the figure's mass
    bool cutAtBottom = false; // the figure runs into the photo's bottom edge
};

// Finds the person in `photo` (any size; the search works on a copy at most kSearchSide pixels
// on its longer side) by cutting it out with `options` and taking the largest connected opaque
// region. Nothing when no region stands out: an empty frame, or a key that keeps the whole frame.
std::optional<FoundFigure> findFigure(const QImage& photo, const MatteOptions& options);

// The same on an alpha already made (Format_Grayscale8 or any format with alpha), in its pixels.
std::optional<FoundFigure> findFigureInAlpha(const QImage& alpha);

// How a found figure is framed on the working view (512 x 384; the finished picture is the same
// frame at a larger size).
struct FramingRule {
    // Above the head, as a share of the frame's height.
    double headroom = 0.10;
    // A whole figure fills this share of the frame's height and stands this far above its bottom.
    double figureShare = 0.80;
    double footroom = 0.06;
    // The figure is never wider than this share of the frame's width.
    double widthShare = 0.90;
};

// The placement that frames `figure` of a photo of `naturalSize` by `rule`: centred on the
// figure's mass; a figure cut off at the photo's bottom fills the frame from the headroom down to
// the frame's bottom edge (the photo's bottom on it), a whole one fills figureShare of the height.
SubjectState::Placement framedPlacement(const FoundFigure& figure, QSize naturalSize,
                                        const FramingRule& rule = {});

// The person in the subject's picture (decoded at any size), in the photo's natural pixels.
std::optional<FoundFigure> findFigureOf(const SubjectState& subject, const MatteOptions& options);

constexpr int kSearchSide = 384;
