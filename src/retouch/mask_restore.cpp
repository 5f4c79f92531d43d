#include "retouch/mask_restore.h"

#include "imaging/canvas.h"
#include "imaging/chroma_key.h"

void restoreMasks(const MaskState& state, Canvas& mask, Canvas& maskView, Canvas& outputMask) {
    outputMask.setBackgroundPicture(state.output.toImageBytes());
    mask.setBackgroundPicture(state.working.toImageBytes());
    maskView.setBackgroundPicture(mask.backgroundPicture());
}

void blendPreview(Canvas& preview, const Canvas& background, const Canvas& subject,
                  const Canvas& mask) {
    preview.setBackgroundPicture(
        blendThroughMask(background.image(), subject.image(), mask.image()));
}
