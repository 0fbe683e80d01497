#pragma once
// The enabled world renderers of each kind, kept as they are enabled and disabled, so that the
// world pass draws them in hierarchy order without searching every object of every scene.
#include "platform/core/enabled_list.h"

namespace cs {

class MeshRenderer;
class PictureRenderer;
class WorldText;

struct WorldRenderers {
    EnabledList<MeshRenderer> meshes;
    EnabledList<PictureRenderer> pictures;
    EnabledList<WorldText> texts;
};

}  // namespace cs
