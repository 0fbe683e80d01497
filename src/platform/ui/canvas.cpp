#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/pointer_input.h"
#include "platform/ui/rect_transform.h"

namespace cs {

void Canvas::Awake() {
    engine().Service<PointerInput>();  // the input step also lays canvases out
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
    UpdateLayout();
}

glm::vec2 Canvas::screenSize() const { return engine().Service<PointerInput>().screenSize(); }

float Canvas::scaleFactor() const {
    const glm::vec2 screen = screenSize();
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
    const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    const float lw = std::log2(screen.x / referenceResolution.x);
    const float lh = std::log2(screen.y / referenceResolution.y);
    return std::pow(2.f, lw + (lh - lw) * m);
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

namespace {
void FitBottomUp(GameObject& go) {
    if (!go.activeInHierarchy()) return;
    for (size_t i = 0; i < go.childCount(); ++i) FitBottomUp(*go.child(i));
    if (auto* f = go.GetComponent<ContentSizeFitter>(); f && f->enabled()) f->Fit();
}
void PlaceTopDown(GameObject& go) {
    if (!go.activeInHierarchy()) return;
    if (auto* rt = go.GetComponent<RectTransform>()) rt->Place();
    if (auto* g = go.GetComponent<LayoutGroup>(); g && g->enabled()) g->Arrange();
    for (size_t i = 0; i < go.childCount(); ++i) PlaceTopDown(*go.child(i));
}
}  // namespace

void Canvas::UpdateLayout() {
    FitBottomUp(gameObject());
    PlaceTopDown(gameObject());
}

void Canvas::ForceUpdateCanvases(Engine& engine) {
    for (Canvas* c : engine.FindObjectsOfType<Canvas>()) {
        GameObject* p = c->gameObject().parent();
        if (p && p->GetComponent<RectTransform>()) continue;  // laid out with its root canvas
        c->UpdateLayout();
    }
}

}  // namespace cs
