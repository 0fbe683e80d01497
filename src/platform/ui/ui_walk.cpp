#include "platform/ui/ui_walk.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/fading_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/pointer_input.h"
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

bool Overlap(glm::vec2 lo, glm::vec2 hi, const UiRect& r) {
    return lo.x <= r.max().x && lo.y <= r.max().y && hi.x >= r.min.x && hi.y >= r.min.y;
}

// One pass over the canvases: in draw order (`reverse` false), or topmost first for hit tests,
// where `visit` may stop the walk by returning true. World matrices are carried down the tree
// rather than asked of each object, and subtrees whose rectangle lies outside the masks above
// them are skipped (a point query also skips every mask that does not hold the point).
template <class Visit>
class Walker {
  public:
    Walker(float screenHeight, bool reverse, const glm::vec2* point, Visit& visit)
        : height_(screenHeight), reverse_(reverse), point_(point), visit_(visit) {}

    bool Canvas(Canvas& c) {
        GameObject& go = c.gameObject();
        const glm::mat4 above = go.parent() ? go.parent()->transform().localToWorldMatrix() : glm::mat4(1.f);
        canvas_ = &c;
        scale_ = c.scaleFactor();
        return Walk(go, above, WalkState{});
    }

  private:
    bool Walk(GameObject& go, const glm::mat4& above, WalkState s) {
        if (!go.activeInHierarchy() || go.IsPendingDestroy()) return false;
        RectTransform* rt = go.GetComponent<RectTransform>();
        if (!rt) return false;  // nothing below an object without a rectangle is drawn
        const glm::mat4 world = above * go.transform().localMatrix();
        const UiRect r = rt->rect();
        const glm::vec2 local[4] = {r.min, {r.min.x, r.max().y}, r.max(), {r.max().x, r.min.y}};
        std::array<glm::vec2, 4> corners;
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (int i = 0; i < 4; ++i) {
            const glm::vec4 w = world * glm::vec4(local[i], 0.f, 1.f);
            corners[size_t(i)] = {w.x, height_ - w.y};
            lo = glm::min(lo, corners[size_t(i)]);
            hi = glm::max(hi, corners[size_t(i)]);
        }
        if (s.clipped) {
            if (s.clip.size.x <= 0.f || s.clip.size.y <= 0.f) return false;  // masked away entirely
            if (point_ && !s.clip.Contains(*point_)) return false;
            // A rectangle of no area may be a mere holder of children: only real ones are culled.
            if (r.size.x > 0.f && r.size.y > 0.f && !Overlap(lo, hi, s.clip)) return false;
        }
        const UiParts& parts = rt->parts();
        if (auto* f = parts.group; f && f->enabled()) {
            s.alpha = f->ignoreParentGroups ? f->alpha : s.alpha * f->alpha;
            s.blocks = f->ignoreParentGroups ? f->blocksRaycasts : s.blocks && f->blocksRaycasts;
        }
        const WalkState own = s;  // this object's graphics lie under the masks above it only
        if (auto* sv = parts.scroll; sv && sv->enabled() && sv->mask) {
            const UiRect m = sv->MaskScreenRect();
            s.clip = s.clipped ? Intersect(s.clip, m) : m;
            s.clipped = true;
        }
        if (!reverse_ && Graphics(*rt, corners, own)) return true;
        if (Children(go, parts, world, s)) return true;
        return reverse_ && Graphics(*rt, corners, own);
    }

    bool Graphics(RectTransform& rt, const std::array<glm::vec2, 4>& corners, const WalkState& s) {
        const auto& list = rt.parts().graphics;
        const size_t n = list.size();
        for (size_t k = 0; k < n; ++k) {
            Graphic* g = list[reverse_ ? n - 1 - k : k];
            if (!g->enabled() || g->IsPendingDestroy()) continue;
            UiDrawItem item;
            item.graphic = g;
            item.image = dynamic_cast<Image*>(g);
            item.text = dynamic_cast<Text*>(g);
            item.rect = &rt;
            item.canvas = canvas_;
            item.screenCorners = corners;
            item.alpha = g->color.a * s.alpha;
            item.clipped = s.clipped;
            item.clip = s.clip;
            item.blocksRaycasts = s.blocks;
            item.scaleFactor = scale_;
            if (visit_(item)) return true;
        }
        return false;
    }

    bool Children(GameObject& go, const UiParts& parts, const glm::mat4& world, const WalkState& s) {
        // Inside a mask, a group's children are looked up by where it placed them.
        size_t first = 0, last = 0;
        if (s.clipped && parts.layout && Visible(world, s.clip, *parts.layout, first, last)) {
            const auto& slots = parts.layout->slots();
            for (size_t k = first; k < last; ++k) {
                GameObject* c = slots[reverse_ ? last - 1 - (k - first) : k].child.Get();
                if (c && c->parent() == &go && Walk(*c, world, s)) return true;
            }
            return false;
        }
        const size_t n = go.childCount();
        for (size_t k = 0; k < n; ++k)
            if (Walk(*go.child(reverse_ ? n - 1 - k : k), world, s)) return true;
        return false;
    }

    // The slots of `group` that may show through `clip` (pixels, y down).
    bool Visible(const glm::mat4& world, const UiRect& clip, const LayoutGroup& group, size_t& first,
                 size_t& last) const {
        const float det = glm::determinant(world);
        if (!(std::abs(det) > 1e-12f)) return false;
        const glm::mat4 inv = glm::inverse(world);
        const glm::vec2 screen[4] = {
            clip.min, {clip.min.x, clip.max().y}, clip.max(), {clip.max().x, clip.min.y}};
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (const glm::vec2& p : screen) {
            const glm::vec2 l = glm::vec2(inv * glm::vec4(p.x, height_ - p.y, 0.f, 1.f));
            lo = glm::min(lo, l);
            hi = glm::max(hi, l);
        }
        return group.SlotsMeeting(lo, hi, first, last);
    }

    float height_;
    bool reverse_;
    const glm::vec2* point_;
    Visit& visit_;
    class Canvas* canvas_ = nullptr;
    float scale_ = 1.f;
};

template <class Visit>
void WalkCanvases(Engine& engine, bool reverse, const glm::vec2* point, Visit visit) {
    std::vector<Canvas*> roots = Canvas::RootCanvases(engine);
    if (reverse) std::reverse(roots.begin(), roots.end());
    Walker<Visit> walker(engine.Service<PointerInput>().screenSize().y, reverse, point, visit);
    for (Canvas* c : roots)
        if (walker.Canvas(*c)) return;
}

// Is `p` inside the quad (either winding; edges count as inside)?
bool InQuad(const std::array<glm::vec2, 4>& q, glm::vec2 p) {
    bool pos = false, neg = false;
    for (size_t i = 0; i < 4; ++i) {
        const glm::vec2 a = q[i], b = q[(i + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        pos = pos || cross > 0.f;
        neg = neg || cross < 0.f;
    }
    const bool flat = q[0] == q[1] || q[1] == q[2];
    return !(pos && neg) && !flat;
}
}  // namespace

std::vector<UiDrawItem> CollectUiDrawItems(Engine& engine) {
    Canvas::ForceUpdateCanvases(engine);
    std::vector<UiDrawItem> out;
    WalkCanvases(engine, false, nullptr, [&out](const UiDrawItem& item) {
        out.push_back(item);
        return false;
    });
    return out;
}

Graphic* RaycastUi(Engine& engine, glm::vec2 screen) {
    Graphic* hit = nullptr;
    WalkCanvases(engine, true, &screen, [&](const UiDrawItem& item) {
        if (!item.graphic->raycastTarget || !item.blocksRaycasts) return false;
        if (!InQuad(item.screenCorners, screen)) return false;
        hit = item.graphic;
        return true;
    });
    return hit;
}

}  // namespace cs
