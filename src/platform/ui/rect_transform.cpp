#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer_input.h"

namespace cs {

namespace {
// A root canvas: a canvas whose object has no rectangle above it.
Canvas* RootCanvasOn(const GameObject& go) {
    Canvas* c = go.GetComponent<Canvas>();
    if (!c) return nullptr;
    if (go.parent() && go.parent()->GetComponent<RectTransform>()) return nullptr;
    return c;
}
}  // namespace

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (GameObject* g = &gameObject(); g; g = g->parent())
        if (Canvas* c = g->GetComponent<Canvas>()) found = c;
    return found;
}

UiRect RectTransform::rect() const {
    glm::vec2 size;
    if (Canvas* c = RootCanvasOn(gameObject())) size = c->canvasSize();
    else if (RectTransform* p = parentRect()) size = (anchorMax - anchorMin) * p->rect().size + sizeDelta;
    else size = sizeDelta;
    return {-pivot * size, size};
}

void RectTransform::Place() {
    Transform& t = transform();
    const glm::vec3 lp = t.localPosition();
    if (hasPlaced_) {
        const glm::vec2 moved = glm::vec2(lp) - placed_;
        if (std::abs(moved.x) > 1e-4f || std::abs(moved.y) > 1e-4f) anchoredPosition += moved;
    }
    if (Canvas* c = RootCanvasOn(gameObject())) {
        const float s = c->scaleFactor();
        const glm::vec2 screen = c->screenSize();
        pivot = glm::vec2(0.5f);
        placed_ = screen * 0.5f;
        t.SetLocalPosition({placed_, 0.f});
        t.SetLocalScale({s, s, 1.f});
        hasPlaced_ = true;
        return;
    }
    glm::vec2 pos = anchoredPosition;
    if (RectTransform* p = parentRect()) {
        const UiRect pr = p->rect();
        const glm::vec2 amin = pr.min + anchorMin * pr.size;
        const glm::vec2 amax = pr.min + anchorMax * pr.size;
        pos += amin + pivot * (amax - amin);
    }
    t.SetLocalPosition({pos, lp.z});
    placed_ = pos;
    hasPlaced_ = true;
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    Place();  // keeps a pending move of the Transform from being lost
    anchoredPosition = p;
    Place();
}

void RectTransform::SetSizeDelta(glm::vec2 s) {
    sizeDelta = s;
    Place();
}

void RectTransform::SetSize(int axis, float size) {
    float parentSpan = 0.f;
    if (RectTransform* p = parentRect()) parentSpan = (anchorMax[axis] - anchorMin[axis]) * p->rect().size[axis];
    sizeDelta[axis] = size - parentSpan;
    Place();
}

std::array<glm::vec2, 4> RectTransform::WorldCorners() const {
    const UiRect r = rect();
    const glm::vec2 local[4] = {r.min, {r.min.x, r.max().y}, r.max(), {r.max().x, r.min.y}};
    std::array<glm::vec2, 4> out;
    for (int i = 0; i < 4; ++i) out[size_t(i)] = glm::vec2(transform().TransformPoint({local[i], 0.f}));
    return out;
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
    auto c = WorldCorners();
    const float h = engine().Service<PointerInput>().screenSize().y;
    for (auto& p : c) p.y = h - p.y;
    return c;
}

UiRect RectTransform::ScreenRect() const {
    auto c = ScreenCorners();
    glm::vec2 lo = c[0], hi = c[0];
    for (auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
    const float h = engine().Service<PointerInput>().screenSize().y;
    return glm::vec2(transform().InverseTransformPoint({screen.x, h - screen.y, 0.f}));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const { return rect().Contains(ScreenToLocal(screen)); }

}  // namespace cs
