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

// Only objects with rectangles are drawn, and nothing below an object without one.
void Walk(GameObject& go, WalkState s, Canvas* canvas, float scale, bool corners, std::vector<UiDrawItem>& out) {
    if (!go.activeInHierarchy() || go.IsPendingDestroy()) return;
    RectTransform* rt = go.GetComponent<RectTransform>();
    if (!rt) return;
    const UiParts& parts = rt->parts();
    if (auto* f = parts.group; f && f->enabled()) {
        s.alpha = f->ignoreParentGroups ? f->alpha : s.alpha * f->alpha;
        s.blocks = f->ignoreParentGroups ? f->blocksRaycasts : s.blocks && f->blocksRaycasts;
    }
    for (Graphic* g : parts.graphics) {
        if (!g->enabled() || g->IsPendingDestroy()) continue;
        UiDrawItem item;
        item.graphic = g;
        item.image = dynamic_cast<Image*>(g);
        item.text = dynamic_cast<Text*>(g);
        item.rect = rt;
        item.canvas = canvas;
        if (corners) item.screenCorners = rt->ScreenCorners();
        item.alpha = g->color.a * s.alpha;
        item.clipped = s.clipped;
        item.clip = s.clip;
        item.blocksRaycasts = s.blocks;
        item.scaleFactor = scale;
        out.push_back(item);
    }
    if (auto* sv = parts.scroll; sv && sv->enabled() && sv->mask) {
        const UiRect m = sv->MaskScreenRect();
        s.clip = s.clipped ? Intersect(s.clip, m) : m;
        s.clipped = true;
    }
    for (size_t i = 0; i < go.childCount(); ++i) Walk(*go.child(i), s, canvas, scale, corners, out);
}
}  // namespace

std::vector<UiDrawItem> CollectUiDrawItems(Engine& engine, bool layOut, bool corners) {
    const std::vector<Canvas*> roots = Canvas::RootCanvases(engine);
    std::vector<UiDrawItem> out;
    for (Canvas* c : roots) {
        if (layOut) c->UpdateLayout();
        Walk(c->gameObject(), WalkState{}, c, c->scaleFactor(), corners, out);
    }
    return out;
}

}  // namespace cs
