/*
 * Keeps a number inside a range and turns it into anchor positions for the fill and the handle.
 * Changes made through the setters or the pointer end in Set, which constrains the value, redraws
 * and then notifies, so listeners see visuals that already match. Awake constrains and redraws
 * without notifying.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/fading_group.h"

namespace cs {

void Slider::Awake() {
    value_ = Constrain(value_);
    UpdateVisuals();
}

float Slider::Constrain(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // Rounding can step outside the range, and the bounds win: with a maximum of 2.6, 2.6 rounds
    // to 3 and is brought back to 2.6.
    return std::clamp(v, lo, hi);
}

void Slider::Set(float v, bool notify) {
    const float c = Constrain(v);
    const bool changed = c != value_;
    value_ = c;
    // Redrawn even when the value stays the same, because a new range moves it: 5 sits at 0.5 in 0
    // to 10 but at 0.25 in 0 to 20.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetMinValue(float v) {
    minValue = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.f;
    // This also holds for a range that runs downwards: from 10 to 0, a value of 7.5 gives -2.5 /
    // -10 = 0.25.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::UpdateVisuals() {
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float t = normalizedValue();
    if (RectTransform* f = fillRect.Get()) {
        glm::vec2 mn = f->anchorMin, mx = f->anchorMax;
        // At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed. The anchors of the other
        // axis are kept.
        mn[axis] = reversed ? 1.f - t : 0.f;
        mx[axis] = reversed ? 1.f : t;
        f->SetAnchors(mn, mx);  // the fill's own children follow its size
    }
    if (RectTransform* h = handleRect.Get()) {
        glm::vec2 mn = h->anchorMin, mx = h->anchorMax;
        mn[axis] = mx[axis] = reversed ? 1.f - t : t;
        h->SetAnchors(mn, mx);
    }
}

void Slider::FollowPointer(const PointerEvent& e) {
    if (!interactable || !FadingGroup::EffectiveInteractable(gameObject())) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const UiRect r = rt->rect();
    if (r.size[axis] <= 0.f) return;
    // The local point is relative to the pivot, hence the subtraction of r.min: from -100 with
    // size 200, a point at 50 gives 0.75.
    float t = (rt->ScreenToLocal(e.position)[axis] - r.min[axis]) / r.size[axis];
    t = std::clamp(t, 0.f, 1.f);
    SetNormalizedValue(reversed ? 1.f - t : t);
}

}  // namespace cs
