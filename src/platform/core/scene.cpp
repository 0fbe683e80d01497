/*
 * Lists the scene's root objects as raw pointers; the scene keeps ownership of them.
 */
#include "platform/core/scene.h"

#include "platform/core/game_object.h"

namespace cs {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

}  // namespace cs
