#pragma once

#include <optional>

#include <QLine>
#include <QPoint>
#include <QRect>

class Canvas;

// The canvases one brush segment is drawn on, each with its own pen.
struct BrushSurfaces {
    Canvas& mask;       // the working mask
    Canvas& maskView;   // the surface showing the working mask in the mask view
    Canvas& outputMask; // the output-size mask, at twice the working coordinates
    Canvas& preview;    // the preview, which shows the segment as feedback
};

// Where a segment may have changed the two masks.
struct MaskArea {
    QRect mask;
    QRect outputMask;

    MaskArea& operator|=(const MaskArea& other) {
        mask |= other.mask;
        outputMask |= other.outputMask;
        return *this;
    }
};

// Draws the segment from `from` to `to` (working pixels) on the working mask, on the mask-view
// surface when the pointer is over it, on the output-size mask at doubled coordinates, and on the
// preview. Every line is clipped to its canvas.
MaskArea paintSegment(BrushSurfaces& surfaces, QPoint from, QPoint to, bool overMaskView);

// The part of the segment (coordinates in 64 bits, so doubling never overflows) that can touch a
// canvas of that size with a pen of that width, in coordinates the painter handles exactly; none
// when the whole segment lies too far away. A segment already near the canvas is kept as it is.
std::optional<QLine> segmentNear(QRect canvas, int penWidth, qint64 x1, qint64 y1, qint64 x2,
                                 qint64 y2);
