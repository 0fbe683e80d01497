#pragma once
// Fades, locks or lets clicks through a whole subtree: alpha multiplies the alpha of every
// graphic below; interactable false makes every control below non-interactable; blocksRaycasts
// false lets the pointer pass through every graphic below. Groups nest (multiplying and
// and-ing) unless one ignores its parents.
#include "platform/core/component.h"

namespace cs {

class GameObject;

class FadingGroup : public Component {
  public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Sets the group's opacity, held within 0 to 1.
    void SetAlpha(float a) { alpha = a < 0.f ? 0.f : (a > 1.f ? 1.f : a); }

    // The combined effect of the enabled groups on `go` and above it.
    static float EffectiveAlpha(const GameObject& go);
    // False when an enabled group on `go` or above it (up to one that ignores its parents) is not
    // interactable.
    static bool EffectiveInteractable(const GameObject& go);
    // The same for catching taps: false when such a group lets them through.
    static bool EffectiveBlocksRaycasts(const GameObject& go);
};

}  // namespace cs
