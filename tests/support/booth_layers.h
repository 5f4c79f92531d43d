#pragma once

#include "imaging/animation_box.h"
#include "imaging/canvas.h"
#include "imaging/composition.h"

// The main window's composition layers at their start colours, without a window, for tests and
// benchmarks of the composition. The scratch layers take the given key colour.
struct BoothLayers {
    explicit BoothLayers(Colour key) : scratch(512, 384, key), outputScratch(1024, 768, key) {}

    Canvas background{512, 384, kFaceColour};
    Canvas subject{512, 384, kWhite};
    Canvas mask{512, 384, kBlack};
    Canvas maskView{512, 384, kBlack};
    Canvas preview{512, 384, kFaceColour};
    Canvas scratch;
    Canvas outputScratch;
    Canvas outputSubject{1024, 768, kWhite};
    Canvas outputMask{1024, 768, kBlack};
    AnimationBox overlay{512, 384};

    CompositionLayers refs() {
        return {background, subject,       mask,          maskView,   preview,
                scratch,    outputScratch, outputSubject, outputMask, overlay};
    }
};
