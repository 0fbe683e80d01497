#include "platform/render/picture_prefetch.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/picture_renderer.h"
#include "platform/render/renderer.h"
#include "platform/ui/image.h"

namespace cs {

namespace {

template <class T>
void ForEachPicture(const GameObject& root, const auto& want) {
    for (T* c : root.GetComponentsInChildren<T>(true)) {
        want(c->picture);
        if (c->material)
            for (const auto& [property, picture] : c->material->textures()) want(picture);
    }
}

// The live scenes, then those a background load built and holds back (the next screen, while
// a loading screen shows).
std::vector<Scene*> ScenesToScan(Engine& engine) {
    std::vector<Scene*> scenes = engine.scenes().LiveScenes();
    for (Scene* s : engine.scenes().WaitingScenes()) scenes.push_back(s);
    return scenes;
}

}  // namespace

void PicturePrefetch::Step(Engine& engine, Renderer& backend) {
    const std::vector<Scene*> scenes = ScenesToScan(engine);
    std::vector<std::pair<const Scene*, size_t>> shape;
    for (const Scene* s : scenes) shape.emplace_back(s, s->rootCount());
    if (shape != scanned_) {
        scanned_ = std::move(shape);
        Scan(scenes);
    }
    // Pictures something drew meanwhile cost nothing here; the first one loaded ends the turn.
    while (!pending_.empty()) {
        std::string next = std::move(pending_.back());
        pending_.pop_back();
        if (backend.PrefetchPicture(next)) break;
    }
}

void PicturePrefetch::Scan(const std::vector<Scene*>& scenes) {
    const size_t before = pending_.size();
    const auto want = [this](const std::string& picture) { Want(picture); };
    for (const Scene* s : scenes)
        for (size_t i = 0; i < s->rootCount(); ++i) {
            const GameObject& root = *s->root(i);
            ForEachPicture<Image>(root, want);
            ForEachPicture<MeshRenderer>(root, want);
            ForEachPicture<PictureRenderer>(root, want);
        }
    // In hierarchy order: what comes first in the scene is loaded first.
    std::reverse(pending_.begin() + static_cast<std::ptrdiff_t>(before), pending_.end());
}

void PicturePrefetch::Want(const std::string& picture) {
    if (!picture.empty() && seen_.insert(picture).second) pending_.push_back(picture);
}

}  // namespace cs
