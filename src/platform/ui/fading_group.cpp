/*
 * Walks from an object up through its parents, combining the enabled groups it meets: alphas
 * multiply, while one false flag settles either yes-or-no answer at once. Without a group the
 * answers are 1 and true.
 */
#include "platform/ui/fading_group.h"

#include "platform/core/game_object.h"

namespace cs {

float FadingGroup::EffectiveAlpha(const GameObject& go) {
    float a = 1.f;
    for (const GameObject* g = &go; g; g = g->parent())
        if (auto* f = g->GetComponent<FadingGroup>(); f && f->enabled()) {
            a *= f->alpha;
            // This group's own alpha already counts; only the groups above are skipped.
            if (f->ignoreParentGroups) break;
        }
    return a;
}

bool FadingGroup::EffectiveInteractable(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->parent())
        if (auto* f = g->GetComponent<FadingGroup>(); f && f->enabled()) {
            if (!f->interactable) return false;
            if (f->ignoreParentGroups) break;
        }
    return true;
}

bool FadingGroup::EffectiveBlocksRaycasts(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->parent())
        if (auto* f = g->GetComponent<FadingGroup>(); f && f->enabled()) {
            if (!f->blocksRaycasts) return false;
            if (f->ignoreParentGroups) break;
        }
    return true;
}

}  // namespace cs
