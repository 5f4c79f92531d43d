/*
 * Resolves a category and an index to an entry in that category's table, and runs the entry's
 * paint function on a fresh canvas. Backgrounds and foregrounds have separate tables, linked by
 * the backdrop index that each foreground carries. An index outside its table is no error here: it
 * yields an empty title, a null image or a backdrop of -1.
 */
#include "gallery_scenes.h"

#include "foreground_kit.h"
#include "scene_catalogue.h"
#include "scene_kit.h"

namespace lumivex::scenes {

namespace {

std::span<const SceneEntry> scenesOf(SceneCategory category) {
    switch (category) {
    case SceneCategory::Nature:
        return natureScenes();
    case SceneCategory::Landmarks:
        return landmarkScenes();
    case SceneCategory::MountainsWater:
        return mountainWaterScenes();
    case SceneCategory::Indoor:
        return indoorScenes();
    case SceneCategory::Micro:
        return microScenes();
    case SceneCategory::Cartoon:
        return cartoonScenes();
    case SceneCategory::Night:
        return nightScenes();
    }
    return {};
}

std::span<const ForegroundEntry> foregroundsOf(SceneCategory category) {
    switch (category) {
    case SceneCategory::Nature:
        return natureForegrounds();
    case SceneCategory::Landmarks:
        return landmarkForegrounds();
    case SceneCategory::Indoor:
        return indoorForegrounds();
    case SceneCategory::Cartoon:
        return cartoonForegrounds();
    default:
        return {};
    }
}

// The sign is tested before the cast, because -1 as std::size_t would become a huge number.
bool inRange(auto list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

} // namespace

int sceneCount(SceneCategory category) {
    return static_cast<int>(scenesOf(category).size());
}

QString sceneTitle(SceneCategory category, int index) {
    const auto list = scenesOf(category);
    return inRange(list, index) ? QString::fromUtf8(list[index].title) : QString();
}

QImage paintScene(SceneCategory category, int index) {
    const auto list = scenesOf(category);
    if (!inRange(list, index)) {
        return {};
    }
    QImage canvas(kSceneWidth * kScenePixelScale, kSceneHeight * kScenePixelScale,
                  QImage::Format_RGB32);
    // With the ratio set, painters keep to logical units of kSceneWidth by kSceneHeight while the
    // image holds more pixels. It goes back to 1 after painting, so that callers see a plain
    // image.
    canvas.setDevicePixelRatio(kScenePixelScale);
    canvas.fill(Qt::black);
    list[index].paint(canvas);
    canvas.setDevicePixelRatio(1);
    return canvas;
}

int foregroundCount(SceneCategory category) {
    return static_cast<int>(foregroundsOf(category).size());
}

QString foregroundTitle(SceneCategory category, int index) {
    const auto list = foregroundsOf(category);
    return inRange(list, index) ? QString::fromUtf8(list[index].title) : QString();
}

int foregroundBackdrop(SceneCategory category, int index) {
    const auto list = foregroundsOf(category);
    return inRange(list, index) ? list[index].backdrop : -1;
}

QImage paintForeground(SceneCategory category, int index) {
    const auto list = foregroundsOf(category);
    if (!inRange(list, index)) {
        return {};
    }
    QImage canvas(kSceneWidth, kSceneHeight, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    list[index].paint(canvas);
    // Must run after painting and before the conversion, since it averages premultiplied pixels
    // and the result is handed out with straight alpha.
    softenEdges(canvas);
    return canvas.convertToFormat(QImage::Format_ARGB32);
}

} // namespace lumivex::scenes
