/*
 * Gives each usable component a key made of numbers, sorts the entries by those keys and writes
 * them back into the caller's vector. The keys are worked out once, before the sort, so comparing
 * two entries never walks the hierarchy again.
 */
#include "platform/core/enabled_list.h"

#include <algorithm>

namespace cs::detail {

void SortInHierarchyOrder(Engine& engine, std::vector<Ref<Component>>& entries) {
    const std::vector<Scene*> scenes = engine.scenes().LiveScenes();
    struct Keyed {
        std::vector<size_t> key;  // scene, the sibling index of each object from the root, component
        Ref<Component> ref;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    std::vector<const GameObject*> chain;
    for (Ref<Component>& r : entries) {
        Component* c = r.Get();
        // Entries are only noted on joining, so those that have died or been disabled since are
        // dropped here.
        if (!c || !c->isActiveAndEnabled()) continue;
        const GameObject& go = c->gameObject();
        const auto scene = std::find(scenes.begin(), scenes.end(), go.scene());
        // An object whose scene is not among the live ones has no place in the order, so its entry
        // is dropped.
        if (scene == scenes.end()) continue;
        chain.clear();
        for (const GameObject* g = &go; g; g = g->parent()) chain.push_back(g);
        Keyed k;
        k.key.reserve(chain.size() + 2);
        k.key.push_back(static_cast<size_t>(scene - scenes.begin()));
        // The chain was gathered from the object upwards, so it is read backwards to begin at the
        // root. The second component on the first child of the third root of the first scene gets
        // the key {0, 2, 0, 1}.
        for (size_t i = chain.size(); i-- > 0;) {
            const GameObject* g = chain[i];
            if (const GameObject* p = g->parent()) {
                size_t at = 0;
                while (at < p->childCount() && p->child(at) != g) ++at;
                k.key.push_back(at);
            } else {
                const Scene& s = *go.scene();
                size_t at = 0;
                while (at < s.rootCount() && s.root(at) != g) ++at;
                k.key.push_back(at);
            }
        }
        size_t at = 0;
        while (at < go.componentCount() && go.component(at) != c) ++at;
        k.key.push_back(at);
        k.ref = std::move(r);
        keyed.push_back(std::move(k));
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    // A component that left and joined again before this ordering is listed twice.
    keyed.erase(std::unique(keyed.begin(), keyed.end(),
                            [](const Keyed& a, const Keyed& b) { return a.key == b.key; }),
                keyed.end());
    entries.clear();
    for (Keyed& k : keyed) entries.push_back(std::move(k.ref));
}

}  // namespace cs::detail
