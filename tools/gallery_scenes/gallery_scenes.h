// The scenes shipped in Lumivex's galleries, painted in code: each category holds a set of
// 2048 x 1536 backgrounds (print resolution), and the categories with a double-layer gallery
// also hold transparent foregrounds that lie in front of the person (frames, arches, foliage,
// props), each paired with the background it is shown over. Painting is deterministic: the same
// index gives the same picture.
#pragma once

#include <array>

#include <QImage>
#include <QString>

namespace lumivex::scenes {

enum class SceneCategory { Nature, Landmarks, MountainsWater, Indoor, Micro, Cartoon, Night };

inline constexpr std::array kAllCategories = {
    SceneCategory::Nature, SceneCategory::Landmarks, SceneCategory::MountainsWater,
    SceneCategory::Indoor, SceneCategory::Micro,     SceneCategory::Cartoon,
    SceneCategory::Night};

// Backgrounds: 2048 x 1536, opaque (Format_RGB32).
int sceneCount(SceneCategory category);
QString sceneTitle(SceneCategory category, int index);
QImage paintScene(SceneCategory category, int index);

// Foregrounds: 1024 x 768 with alpha (Format_ARGB32), transparent where the person shows through;
// the booth lays them over the picture at their own size.
// Categories without a double-layer gallery have none.
int foregroundCount(SceneCategory category);
QString foregroundTitle(SceneCategory category, int index);
// The index of the background scene the foreground is shown over.
int foregroundBackdrop(SceneCategory category, int index);
QImage paintForeground(SceneCategory category, int index);

} // namespace lumivex::scenes
