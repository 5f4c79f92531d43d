#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>

#include "imaging/subject_state.h"

// The placement buttons' arithmetic on the subject's offsets and size corrections.

// Moves the subject by whole working pixels (a negative step moves the other way).
void moveSubject(SubjectState& subject, int dx, int dy);

enum class Zoom { Enlarge, Reduce };

// One zoom click with step s: the size changes by nearest(size / (s * 20)) and the top-left corner
// by half that the other way, so the subject grows or shrinks about its centre (nearest rounds
// halves away from zero). Returns false and changes nothing for a step that is not positive, or
// when a reduction would leave no drawn width or height.
bool zoomSubject(SubjectState& subject, int step, Zoom direction);

// The working view the subject is placed on.
inline constexpr QSize kWorkingFrame{512, 384};

// The placement that draws a photo of `naturalSize` at `drawn` on the working view, each value
// rounded to the nearest whole working pixel.
SubjectState::Placement placementDrawnAt(QSize naturalSize, const QRectF& drawn);

// Scales the drawn subject by `factor` (above 1 enlarges) about `fixed`, a point of the working
// view that stays where it is. Returns false and changes nothing when the result would be under 2
// pixels wide or tall.
bool zoomSubjectAbout(SubjectState& subject, double factor, QPointF fixed);

// One zoom click of the placement buttons with step s, about `fixed` instead of the subject's
// centre: the same change of size as zoomSubject.
bool zoomSubjectStepAbout(SubjectState& subject, int step, Zoom direction, QPointF fixed);

// Where the part of the photo `inPhoto` (natural pixels) lies on the working view.
QRectF placedPart(const SubjectState& subject, const QRectF& inPhoto);

// Moves the subject the least distance that brings at least `least` working pixels of `part`
// (natural pixels of the photo) into the working view on each axis.
void keepPartInView(SubjectState& subject, const QRectF& part, double least = 24);
