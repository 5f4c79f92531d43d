#pragma once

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
