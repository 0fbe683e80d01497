/*
 * Builds tweens of user-interface components from the Axis and To templates. Those set no target,
 * and the channels hold raw pointers, so each function adds SetTarget to end the tween with its
 * component.
 */
#include "platform/tween/ui_tweens.h"

#include "platform/ui/fading_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace cs::tween {

Tween AnchorPos(RectTransform& rect, int axis, float value, float duration) {
    RectTransform* r = &rect;
    return Axis(
               rect.engine(), [r] { return r->anchoredPosition; },
               [r](glm::vec2 p) { r->SetAnchoredPosition(p); }, axis, value, duration)
        .SetTarget(rect);
}

Tween Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    // Component 3 is alpha; the colour is read again at each write, so red, green and blue changed
    // meanwhile are kept.
    return Axis(
               graphic.engine(), [g] { return g->color; }, [g](glm::vec4 c) { g->color = c; }, 3, alpha,
               duration)
        .SetTarget(graphic);
}

Tween Fade(FadingGroup& group, float alpha, float duration) {
    FadingGroup* g = &group;
    return To(
               group.engine(), [g] { return g->alpha; }, [g](float a) { g->SetAlpha(a); }, alpha, duration)
        .SetTarget(group);
}

}  // namespace cs::tween
