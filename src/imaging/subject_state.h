#pragma once

#include <QRect>
#include <QRectF>

#include "imaging/picture_handle.h"

// The subject photo and where it is placed over the background.
struct SubjectState {
    // Where an unmoved subject's top-left corner lies on the 512 x 384 layers.
    static constexpr int kStartCorner = 180;

    PictureHandle subjectPicture; // null before the first subject
    int subjectWidth = 0;         // natural size of the picture file
    int subjectHeight = 0;
    int offsetX = 0; // placement offsets in working pixels
    int offsetY = 0;
    int widthDelta = 0; // size corrections in working pixels
    int heightDelta = 0;

    // Where the subject is drawn on the 512 x 384 layers: a tenth of its natural size with its
    // top-left corner at 180,180, moved by the offsets and resized by the deltas; each value
    // truncated toward zero.
    QRect workingRect() const;
    // The same on the 1024 x 768 layers: each working value doubled before truncation.
    QRect outputRect() const;
    // The same on layers `width` pixels wide (three quarters as high): each working value scaled by
    // width / 512 before truncation.
    QRect rectOnWidth(int width) const;

    // The four placement values together.
    struct Placement {
        int offsetX = 0;
        int offsetY = 0;
        int widthDelta = 0;
        int heightDelta = 0;
    };
    Placement placement() const { return {offsetX, offsetY, widthDelta, heightDelta}; }
    void setPlacement(const Placement& p);

    // A fresh placement for a newly loaded subject.
    void resetPlacement() { setPlacement({}); }
};

// Where the subject is drawn on the working view, before truncation to whole pixels
// (workingRect is this, each value truncated).
QRectF drawnRect(const SubjectState& subject);
