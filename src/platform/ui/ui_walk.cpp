#include "platform/ui/ui_walk.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/fading_group.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"

namespace cs {

namespace {
struct WalkState {
    float alpha = 1.f;
    bool blocks = true;
    bool clipped = false;
    UiRect clip;
};

UiRect Intersect(const UiRect& a, const UiRect& b) {
    const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max(), b.max());
    return {lo, glm::max(hi - lo, glm::vec2(0.f))};
}

void Walk(GameObject& go, WalkState s, Canvas* canvas, float scale, std::vector<UiDrawItem>& out) {
    if (!go.activeInHierarchy() || go.IsPendingDestroy()) return;
    if (auto* f = go.GetComponent<FadingGroup>(); f && f->enabled()) {
        s.alpha = f->ignoreParentGroups ? f->alpha : s.alpha * f->alpha;
        s.blocks = f->ignoreParentGroups ? f->blocksRaycasts : s.blocks && f->blocksRaycasts;
    }
    RectTransform* rt = go.GetComponent<RectTransform>();
    if (rt)
        for (size_t i = 0; i < go.componentCount(); ++i) {
            auto* g = dynamic_cast<Graphic*>(go.component(i));
            if (!g || !g->enabled() || g->IsPendingDestroy()) continue;
            UiDrawItem item;
            item.graphic = g;
            item.image = dynamic_cast<Image*>(g);
            item.text = dynamic_cast<Text*>(g);
            item.rect = rt;
            item.canvas = canvas;
            item.screenCorners = rt->ScreenCorners();
            item.alpha = g->color.a * s.alpha;
            item.clipped = s.clipped;
            item.clip = s.clip;
            item.blocksRaycasts = s.blocks;
            item.scaleFactor = scale;
            out.push_back(item);
        }
    if (auto* sv = go.GetComponent<ScrollView>(); sv && sv->enabled() && sv->mask) {
        const UiRect m = sv->MaskScreenRect();
        s.clip = s.clipped ? Intersect(s.clip, m) : m;
        s.clipped = true;
    }
    for (size_t i = 0; i < go.childCount(); ++i) Walk(*go.child(i), s, canvas, scale, out);
}
}  // namespace

std::vector<UiDrawItem> CollectUiDrawItems(Engine& engine) {
    std::vector<Canvas*> roots;
    for (Canvas* c : engine.FindObjectsOfType<Canvas>()) {
        GameObject* p = c->gameObject().parent();
        if (p && p->GetComponent<RectTransform>()) continue;
        roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<UiDrawItem> out;
    for (Canvas* c : roots) {
        c->UpdateLayout();
        Walk(c->gameObject(), WalkState{}, c, c->scaleFactor(), out);
    }
    return out;
}

}  // namespace cs
