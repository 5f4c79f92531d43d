#pragma once

#include "retouch/mask_brush.h"
#include "retouch/undo_history.h"

class Canvas;

// Gives the three mask canvases (the working mask, the surface showing it, the output-size mask)
// the state's pictures, which also drops whatever was drawn on them.
void restoreMasks(const MaskState& state, Canvas& mask, Canvas& maskView, Canvas& outputMask);

// Takes the three mask canvases from state `from` to state `to` by writing only the tiles that
// differ between the two, plus the `stale` areas where the masks may differ from `from`. The
// mask-view surface is brought in step with the working mask wherever its rows differ. Afterwards
// each canvas holds `to` as content and background, exactly as restoreMasks leaves them. Running
// out of memory throws std::bad_alloc; the two masks are then both as they were, unless a mask of
// another size than the state had to be replaced whole.
void restoreChangedTiles(const MaskState& from, const MaskState& to, const MaskArea& stale,
                         Canvas& mask, Canvas& maskView, Canvas& outputMask);

// The preview blended afresh through the working mask as it stands, strokes included; what was
// drawn on the preview goes.
void blendPreview(Canvas& preview, const Canvas& background, const Canvas& subject,
                  const Canvas& mask);
