/*
 * Works out how many pixels a canvas unit takes and lays out the rectangles below a canvas.
 * UpdateLayout marks the root when the screen or scale changed, then LayOutDirty follows the dirty
 * flags down; a dirty subtree is fitted from the leaves up and then placed from the top down.
 * Enabled canvases register in PointerInput's list, from which RootCanvases picks and orders those
 * that ForceUpdateCanvases lays out.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/pointer_input.h"
#include "platform/ui/rect_transform.h"

namespace cs {

void Canvas::Awake() {
    input_ = &engine().Service<PointerInput>();  // the input step also lays canvases out
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) rt = &gameObject().AddComponent<RectTransform>();
    rt->rootCanvas_ = this;
    rt->MarkLayoutDirty();
    UpdateLayout();
}

void Canvas::OnDestroy() {
    if (RectTransform* rt = GetComponent<RectTransform>(); rt && rt->rootCanvas_ == this)
        rt->rootCanvas_ = nullptr;
}

glm::vec2 Canvas::screenSize() const {
    // input_ is null until Awake has run, so the service is asked directly.
    return input_ ? input_->screenSize() : engine().Service<PointerInput>().screenSize();
}

glm::vec2 Canvas::canvasSize() const {
    glm::vec2 size = screenSize() / scaleFactor();
    // On a 2000 x 2000 screen with the default reference the scale is 1.0417 and the canvas would
    // be 1920 units wide; it is cut to 1080 and stays 1920 high.
    if (expand) size.x = std::min(size.x, referenceResolution.x);
    return size;
}

float Canvas::scaleFactor() const {
    const glm::vec2 screen = screenSize();
    // The settings are public fields that change without notice, so every input of Compute is
    // compared, not just the screen.
    if (screen == memoScreen_ && referenceResolution == memoReference_ && matchWidthOrHeight == memoMatch_ &&
        expand == memoExpand_)
        return memoScale_;
    memoScreen_ = screen;
    memoReference_ = referenceResolution;
    memoMatch_ = matchWidthOrHeight;
    memoExpand_ = expand;
    memoScale_ = Compute(screen);
    return memoScale_;
}

float Canvas::Compute(glm::vec2 screen) const {
    // A zero size would end in a division by zero or a logarithm of zero.
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f)
        return 1.f;
    if (expand) return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    // Blending logarithms treats doubling and halving alike: twice the width (1) and half the
    // height (-1) at match 0.5 give 2^0 = 1.
    const float lw = std::log2(screen.x / referenceResolution.x);
    const float lh = std::log2(screen.y / referenceResolution.y);
    return std::pow(2.f, lw + (lh - lw) * m);
}

RectTransform* Canvas::rectTransform() const {
    return GetComponent<RectTransform>();
}

// Objects without a rectangle are not laid out, nor is anything below them. An inactive one
// forgets that it waited: it is marked again when it comes back.
RectTransform* Canvas::RectOf(GameObject& go) {
    if (!go.activeInHierarchy() || go.IsPendingDestroy()) {
        if (auto* rt = go.GetComponent<RectTransform>())
            rt->layoutDirty_ = rt->childDirty_ = rt->moved_ = false;
        return nullptr;
    }
    return go.GetComponent<RectTransform>();
}
void Canvas::FitBottomUp(GameObject& go, RectTransform& rt) {
    // Children first: a fitter sizes its rectangle from theirs, so they must be fitted already.
    for (size_t i = 0; i < go.childCount(); ++i)
        if (RectTransform* c = RectOf(*go.child(i))) FitBottomUp(*go.child(i), *c);
    if (auto* f = rt.parts().fitter; f && f->enabled()) f->Fit();
}
void Canvas::PlaceTopDown(GameObject& go, RectTransform& rt) {
    // The rectangle needs its final size before its group arranges children in it, and the group
    // sets the children's anchors and sizes before they are placed in turn.
    rt.Place();
    rt.layoutDirty_ = rt.childDirty_ = false;
    if (auto* g = rt.parts().layout; g && g->enabled()) g->Arrange();
    for (size_t i = 0; i < go.childCount(); ++i)
        if (RectTransform* c = RectOf(*go.child(i))) PlaceTopDown(*go.child(i), *c);
}
// Down the marked path only; a dirty subtree is laid out whole, as a full pass would.
void Canvas::LayOutDirty(GameObject& go, RectTransform& rt) {
    if (rt.layoutDirty_) {
        FitBottomUp(go, rt);
        PlaceTopDown(go, rt);
        return;
    }
    // A move alone needs no fitting or arranging, but the slots the parent's group recorded still
    // hold the old position.
    if (rt.moved_) {
        rt.Place();
        if (RectTransform* p = rt.parentRect())
            if (auto* g = p->parts().layout) g->ForgetSlots();
    }
    rt.childDirty_ = false;
    for (size_t i = 0; i < go.childCount(); ++i)
        if (RectTransform* c = RectOf(*go.child(i)); c && (c->layoutDirty_ || c->childDirty_ || c->moved_))
            LayOutDirty(*go.child(i), *c);
}

void Canvas::UpdateLayout() {
    RectTransform* rt = RectOf(gameObject());
    if (!rt) return;
    // The screen or the scale changed: every rectangle follows the canvas's.
    const glm::vec2 screen = screenSize();
    const float scale = scaleFactor();
    if (screen != laidOutScreen_ || scale != laidOutScale_) rt->layoutDirty_ = true;
    if (!rt->layoutDirty_ && !rt->childDirty_ && !rt->moved_) return;
    laidOutScreen_ = screen;
    laidOutScale_ = scale;
    LayoutPass pass;
    LayOutDirty(gameObject(), *rt);
}

void Canvas::OnEnable() {
    engine().Service<PointerInput>().canvases_.push_back(this);
    // RectOf clears the marks of inactive rectangles, so the canvas is marked as a whole on its
    // return.
    if (RectTransform* rt = GetComponent<RectTransform>()) rt->MarkLayoutDirty();
}
void Canvas::OnDisable() {
    auto& list = engine().Service<PointerInput>().canvases_;
    std::erase_if(list, [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

std::vector<Canvas*> Canvas::RootCanvases(Engine& engine) {
    std::vector<std::pair<std::pair<int, size_t>, Canvas*>> keyed;
    const auto scenes = engine.scenes().LiveScenes();
    for (const Ref<Canvas>& r : engine.Service<PointerInput>().canvases_) {
        Canvas* c = r.Get();
        if (!c || !c->isActiveAndEnabled() || c->IsPendingDestroy()) continue;
        GameObject* p = c->gameObject().parent();
        if (p && p->GetComponent<RectTransform>()) continue;  // laid out and drawn with its root canvas
        // Scene order: the scene's place among the live scenes, then the root's place in it.
        GameObject* root = c->gameObject().root();
        // Root 5 of scene 2 gets 2000005: the scene decides first, then the root, while a scene
        // has fewer than a million roots.
        size_t order = 0;
        for (size_t s = 0; s < scenes.size(); ++s)
            if (root->scene() == scenes[s])
                order = s * 1000000 + size_t(std::max(0, root->GetSiblingIndex()));
        keyed.push_back({{c->sortingOrder, order}, c});
    }
    // Canvases with equal keys keep the order in which they were enabled.
    std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<Canvas*> out;
    for (auto& k : keyed) out.push_back(k.second);
    return out;
}

void Canvas::ForceUpdateCanvases(Engine& engine) {
    for (Canvas* c : RootCanvases(engine)) c->UpdateLayout();
}

}  // namespace cs
