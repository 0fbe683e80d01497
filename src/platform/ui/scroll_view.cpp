/*
 * Moves a content rectangle inside a viewport by writing its anchored position. Drags, wheel turns
 * and inertia pass their target through ClampOffset, while the normalized setters clamp the
 * fraction instead. During a drag LateUpdate measures the content's speed into velocity_; once
 * OnEndDrag clears dragging_, the same method moves the content on with that speed and slows it
 * down. Distances are measured by Bounds, in the viewport's local units.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace cs {

RectTransform* ScrollView::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

UiRect ScrollView::MaskScreenRect() const {
    RectTransform* v = viewRect();
    return v ? v->ScreenRect() : UiRect{};
}

void ScrollView::Bounds(UiRect& view, UiRect& contentBounds) const {
    RectTransform* v = viewRect();
    RectTransform* c = content.Get();
    view = v ? v->rect() : UiRect{};
    // Without content the bounds equal the viewport, so nothing counts as hidden.
    if (!v || !c) {
        contentBounds = view;
        return;
    }
    // Converts the world corners and takes the box around them, so both rectangles can be compared
    // in one space whatever the content's own scale.
    const auto corners = c->WorldCorners();
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (auto& w : corners) {
        const glm::vec2 p = glm::vec2(v->transform().InverseTransformPoint({w, 0.f}));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    contentBounds = {lo, hi - lo};
}

// The anchored position nearest to `anchored` that keeps the content covering the viewport
// (content smaller than the viewport sits at its top-left).
glm::vec2 ScrollView::ClampOffset(glm::vec2 anchored) const {
    RectTransform* c = content.Get();
    if (!c || movementType != MovementType::Clamped) return anchored;
    UiRect view, cb;
    Bounds(view, cb);
    // Tries the candidate on the measured bounds by shifting them, without moving the content.
    const glm::vec2 shift = anchored - c->anchoredPosition;
    cb.min += shift;
    glm::vec2 out = anchored;
    for (int a = 0; a < 2; ++a) {
        float d = 0.f;
        if (cb.size[a] <= view.size[a]) {
            d = a == 0 ? view.min.x - cb.min.x : view.max().y - cb.max().y;
        } else if (cb.min[a] > view.min[a]) {
            // A gap at the low edge: with the viewport starting at 0 and the content at 30, d is
            // -30 and closes it.
            d = view.min[a] - cb.min[a];
        } else if (cb.max()[a] < view.max()[a]) {
            // A gap at the high edge: content ending at 380 in a viewport ending at 400 is moved
            // by 20.
            d = view.max()[a] - cb.max()[a];
        }
        out[a] += d;
    }
    return out;
}

float ScrollView::Normalized(int axis) const {
    UiRect view, cb;
    Bounds(view, cb);
    const float hidden = cb.size[axis] - view.size[axis];
    // Nothing is hidden, so there is no fraction to compute. The answer is 1 when the content's
    // low edge lies below the viewport's, otherwise 0; the small tolerance absorbs rounding.
    if (hidden <= 0.f) return view.min[axis] > cb.min[axis] + 1e-3f ? 1.f : 0.f;
    return (view.min[axis] - cb.min[axis]) / hidden;
}

void ScrollView::SetNormalized(int axis, float t) {
    RectTransform* c = content.Get();
    if (!c) return;
    UiRect view, cb;
    Bounds(view, cb);
    const float hidden = cb.size[axis] - view.size[axis];
    // Where the content's low edge has to go, the inverse of Normalized: with 600 hidden and the
    // viewport starting at 0, t = 0.25 gives -150, and Normalized reads 150/600 back.
    const float wanted = view.min[axis] - std::clamp(t, 0.f, 1.f) * std::max(0.f, hidden);
    glm::vec2 p = c->anchoredPosition;
    p[axis] += wanted - cb.min[axis];
    c->SetAnchoredPosition(p);
    // Otherwise a glide still under way would carry the content off the place just set.
    velocity_[axis] = 0.f;
}

float ScrollView::horizontalNormalizedPosition() {
    Canvas::ForceUpdateCanvases(engine());
    return Normalized(0);
}
float ScrollView::verticalNormalizedPosition() {
    Canvas::ForceUpdateCanvases(engine());
    return Normalized(1);
}
void ScrollView::SetHorizontalNormalizedPosition(float t) {
    Canvas::ForceUpdateCanvases(engine());
    SetNormalized(0, t);
}
void ScrollView::SetVerticalNormalizedPosition(float t) {
    Canvas::ForceUpdateCanvases(engine());
    SetNormalized(1, t);
}

glm::vec2 ScrollView::PixelsToView(glm::vec2 screenDelta) const {
    RectTransform* v = viewRect();
    if (!v) return glm::vec2(0.f);
    // Screen y grows downwards; world (and canvas) y upwards.
    const glm::vec3 a = v->transform().InverseTransformPoint({0.f, 0.f, 0.f});
    const glm::vec3 b = v->transform().InverseTransformPoint({screenDelta.x, -screenDelta.y, 0.f});
    return glm::vec2(b - a);
}

void ScrollView::Scroll(float lines) {
    RectTransform* c = content.Get();
    // OnDrag places the content from where the drag started, so a wheel step taken meanwhile would
    // be lost at the next move.
    if (!c || dragging_) return;
    Canvas::ForceUpdateCanvases(engine());
    glm::vec2 d(0.f);
    if (vertical)
        d.y = lines * wheelStep;  // content moves up: what lies below comes into view
    else if (horizontal)
        d.x = -lines * wheelStep;
    velocity_ = glm::vec2(0.f);
    c->SetAnchoredPosition(ClampOffset(c->anchoredPosition + d));
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
    RectTransform* c = content.Get();
    if (!c) return;
    dragging_ = true;
    // Pressing and dragging catches content that is still gliding.
    velocity_ = glm::vec2(0.f);
    dragStartContent_ = c->anchoredPosition;
    dragStartPointer_ = e.position;
}

void ScrollView::OnDrag(const PointerEvent& e) {
    RectTransform* c = content.Get();
    if (!dragging_ || !c) return;
    // Measured from the start of the drag, not from the last event, so errors do not add up and
    // the content meets the finger again after being held at an edge.
    glm::vec2 d = PixelsToView(e.position - dragStartPointer_);
    if (!horizontal) d.x = 0.f;
    if (!vertical) d.y = 0.f;
    c->SetAnchoredPosition(ClampOffset(dragStartContent_ + d));
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    // velocity_ is kept on purpose: LateUpdate glides on from it.
    dragging_ = false;
}

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = glm::vec2(0.f);
    // The next drag must not compute a speed from a position stored before the object was
    // disabled.
    hasLast_ = false;
}

void ScrollView::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = engine().time().unscaledDeltaTime();
    glm::vec2 pos = c->anchoredPosition;
    if (dragging_) {
        if (dt > 0.f && hasLast_) {
            const glm::vec2 v = (pos - lastPosition_) / dt;
            // Blends in the newest speed to smooth out jumps: a frame of 0.02 s counts for 20%,
            // one of 0.1 s or longer replaces the old value.
            velocity_ = glm::mix(velocity_, v, std::min(1.f, dt * 10.f));
        }
    } else if (inertia && dt > 0.f && (velocity_.x != 0.f || velocity_.y != 0.f)) {
        // The power makes slowing independent of the frame rate: at 0.135, half a second keeps
        // about 0.367, and two halves keep 0.135 again.
        velocity_ *= std::pow(decelerationRate, dt);
        // Decay alone only approaches zero, so speeds under one unit per second are cut to end the
        // glide.
        if (std::abs(velocity_.x) < 1.f) velocity_.x = 0.f;
        if (std::abs(velocity_.y) < 1.f) velocity_.y = 0.f;
        if (!horizontal) velocity_.x = 0.f;
        if (!vertical) velocity_.y = 0.f;
        const glm::vec2 wanted = pos + velocity_ * dt;
        const glm::vec2 clamped = ClampOffset(wanted);
        for (int a = 0; a < 2; ++a)
            if (std::abs(clamped[a] - wanted[a]) > 1e-4f) velocity_[a] = 0.f;  // hit the edge
        c->SetAnchoredPosition(clamped);
        pos = clamped;
    } else if (!inertia) {
        velocity_ = glm::vec2(0.f);
    }
    // Stored on idle frames too, so the first frame of a drag has a recent position to measure
    // from.
    lastPosition_ = pos;
    hasLast_ = true;
}

}  // namespace cs
