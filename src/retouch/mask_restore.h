#pragma once

#include "retouch/undo_history.h"

class Canvas;

// Gives the three mask canvases (the working mask, the surface showing it, the output-size mask)
// the state's pictures, which also drops whatever was drawn on them.
void restoreMasks(const MaskState& state, Canvas& mask, Canvas& maskView, Canvas& outputMask);

// The preview blended afresh through the working mask as it stands, strokes included; what was
// drawn on the preview goes.
void blendPreview(Canvas& preview, const Canvas& background, const Canvas& subject,
                  const Canvas& mask);
