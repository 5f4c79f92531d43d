// The per-category tables behind gallery_scenes.h: each entry pairs a title with its painter.
#pragma once

#include <span>

#include <QImage>

namespace lumivex::scenes {

// Paints a whole 1024 x 768 picture: opaque for scenes, on a transparent canvas for foregrounds.
using Painter = void (*)(QImage& canvas);

struct SceneEntry {
    const char* title; // UTF-8
    Painter paint;
};

struct ForegroundEntry {
    const char* title; // UTF-8
    int backdrop;      // index of the scene behind it, in the same category
    Painter paint;
};

std::span<const SceneEntry> natureScenes();
std::span<const SceneEntry> landmarkScenes();
std::span<const SceneEntry> mountainWaterScenes();
std::span<const SceneEntry> indoorScenes();
std::span<const SceneEntry> microScenes();
std::span<const SceneEntry> cartoonScenes();
std::span<const SceneEntry> nightScenes();

std::span<const ForegroundEntry> natureForegrounds();
std::span<const ForegroundEntry> landmarkForegrounds();
std::span<const ForegroundEntry> indoorForegrounds();
std::span<const ForegroundEntry> cartoonForegrounds();

} // namespace lumivex::scenes
