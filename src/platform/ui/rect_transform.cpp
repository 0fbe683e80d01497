/*
 * Works out each rectangle from its anchors, writes it into the Transform, and records what the
 * next layout pass must visit. Sizes are computed on demand by recursion up to the root canvas,
 * while positions are stored in the Transform by Place(). Changes set a flag on the topmost object
 * affected and on the path above it, so a pass can find dirty subtrees from the root. Writes made
 * by Place() or during a layout pass are kept from setting those flags.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/fading_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/pointer_input.h"
#include "platform/ui/scroll_view.h"

namespace cs {

// A root canvas: a canvas on this object, with no rectangle above it.
Canvas* RectTransform::RootCanvas() const {
    if (!rootCanvas_ || rootCanvas_->IsPendingDestroy()) return nullptr;
    return parentRect() ? nullptr : rootCanvas_;
}

// The cached rectangle counts only while the parent is the same object and the reference still
// resolves. A null result is looked up again each time, so a rectangle added to the parent later
// is found.
RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    if (!p) return nullptr;
    if (p == parentKey_)
        if (RectTransform* r = parentRect_.Get()) return r;
    RectTransform* r = p->GetComponent<RectTransform>();
    parentKey_ = p;
    parentRect_ = r;
    return r;
}

const UiParts& RectTransform::parts() const {
    // Keyed by each component's address and exact type, so a changed list is noticed without
    // casting every component each pass.
    const GameObject& go = gameObject();
    const size_t n = go.componentCount();
    bool same = partsKey_.size() == n;
    for (size_t i = 0; same && i < n; ++i) {
        const Component* c = go.component(i);
        // The type is compared as well as the address, because a new component can be allocated
        // where a destroyed one stood.
        same = partsKey_[i].first == c && partsKey_[i].second == typeid(*c).name();
    }
    if (same) return parts_;
    partsKey_.clear();
    parts_ = UiParts{};
    for (size_t i = 0; i < n; ++i) {
        Component* c = go.component(i);
        partsKey_.emplace_back(c, typeid(*c).name());
        // Every graphic is kept, but only the first of each other kind, in component order.
        if (auto* g = dynamic_cast<Graphic*>(c))
            parts_.graphics.push_back(g);
        else if (auto* f = dynamic_cast<FadingGroup*>(c); f && !parts_.group)
            parts_.group = f;
        else if (auto* sv = dynamic_cast<ScrollView*>(c); sv && !parts_.scroll)
            parts_.scroll = sv;
        else if (auto* l = dynamic_cast<LayoutGroup*>(c); l && !parts_.layout)
            parts_.layout = l;
        else if (auto* cf = dynamic_cast<ContentSizeFitter*>(c); cf && !parts_.fitter)
            parts_.fitter = cf;
    }
    return parts_;
}

float RectTransform::ScreenHeight() const {
    if (!input_) input_ = &engine().Service<PointerInput>();
    return input_->screenSize().y;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // Does not stop at the first canvas found: the outermost one overwrites those nested inside
    // it.
    for (GameObject* g = &gameObject(); g; g = g->parent())
        if (Canvas* c = g->GetComponent<Canvas>()) found = c;
    return found;
}

namespace {
// Set while a layout pass runs: the pass's own writes mark nothing.
thread_local bool laying = false;
}  // namespace

// Remembers the previous state, so a nested pass ending inside another leaves marking switched off
// until the outer one ends.
LayoutPass::LayoutPass() : outer_(laying) {
    laying = true;
}
LayoutPass::~LayoutPass() {
    laying = outer_;
}

bool RectTransform::ArrangesChildren() const {
    const UiParts& p = parts();
    return (p.layout && p.layout->enabled()) || (p.fitter && p.fitter->enabled());
}

// Climbs while the parent arranges or fits to its children, since a change here can alter that
// parent's size or its siblings' places. An item in a column inside a plain panel marks the
// column, not the panel; the panel only learns that something below is dirty.
void RectTransform::MarkLayoutDirty() {
    if (laying) return;
    RectTransform* top = this;
    while (RectTransform* p = top->parentRect()) {
        if (!p->ArrangesChildren()) break;
        top = p;
    }
    top->layoutDirty_ = true;
    top->MarkPath();
}

void RectTransform::MarkPath() {
    // Stops at the first ancestor already marked, relying on everything above it being marked too.
    // Clearing childDirty_ on an ancestor while a descendant's flag stays set would hide later
    // changes.
    for (RectTransform* p = parentRect(); p && !p->childDirty_; p = p->parentRect()) p->childDirty_ = true;
}

void RectTransform::OnLocalPositionWritten() {
    if (placing_ || laying || moved_) return;
    moved_ = true;
    MarkPath();
}

RectTransform::~RectTransform() {
    // Detaches only if this is still the listener, so another one set since then is left in place.
    if (listened_ && listened_->listener() == this) listened_->SetListener(nullptr);
}

void RectTransform::Awake() {
    if (!transform().listener()) {
        listened_ = &transform();
        listened_->SetListener(this);
    }
    Place();
    MarkLayoutDirty();
}

UiRect RectTransform::rect() const {
    // A parent 1080 wide with anchors 0 to 1 and a size delta of -40 gives 1040; with pivot 0.5
    // the rectangle then starts at -520.
    glm::vec2 size;
    if (Canvas* c = RootCanvas())
        size = c->canvasSize();
    else if (RectTransform* p = parentRect())
        size = (anchorMax - anchorMin) * p->rect().size + sizeDelta;
    else
        size = sizeDelta;
    return {-pivot * size, size};
}

void RectTransform::Place() {
    placing_ = true;
    moved_ = false;
    Transform& t = transform();
    const glm::vec3 lp = t.localPosition();
    if (hasPlaced_) {
        // The difference from the last placed position is what outside code moved. If the object
        // was placed at x = -510 and a tween wrote -500, the anchored position grows by 10. The
        // tolerance keeps rounding from building up as drift.
        const glm::vec2 moved = glm::vec2(lp) - placed_;
        if (std::abs(moved.x) > 1e-4f || std::abs(moved.y) > 1e-4f) anchoredPosition += moved;
    }
    if (Canvas* c = RootCanvas()) {
        const float s = c->scaleFactor();
        const glm::vec2 screen = c->screenSize();
        // A root canvas is not placed by its anchors: its pivot is forced to the middle and set at
        // the screen's centre, (540, 960) on a 1080 by 1920 screen.
        pivot = glm::vec2(0.5f);
        placed_ = screen * 0.5f;
        t.SetLocalPosition({placed_, 0.f});
        t.SetLocalScale({s, s, 1.f});
        hasPlaced_ = true;
        placing_ = false;
        return;
    }
    glm::vec2 pos = anchoredPosition;
    if (RectTransform* p = parentRect()) {
        const UiRect pr = p->rect();
        const glm::vec2 amin = pr.min + anchorMin * pr.size;
        const glm::vec2 amax = pr.min + anchorMax * pr.size;
        // The anchored position counts from the point at the pivot's fraction of the anchors'
        // span. With a centred parent 1080 wide and both anchors at 0, that point is x = -540, so
        // an anchored x of 30 lands at -510.
        pos += amin + pivot * (amax - amin);
    }
    t.SetLocalPosition({pos, lp.z});
    placed_ = pos;
    hasPlaced_ = true;
    placing_ = false;
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    Place();  // keeps a pending move of the Transform from being lost
    anchoredPosition = p;
    Place();
    // Nothing else depends on the position, unless a parent arranges its children (and puts
    // this one back in its place).
    if (RectTransform* parent = parentRect(); parent && parent->ArrangesChildren()) MarkLayoutDirty();
}

void RectTransform::SetSizeDelta(glm::vec2 s) {
    sizeDelta = s;
    Place();
    MarkLayoutDirty();
}

void RectTransform::SetSize(int axis, float size) {
    float parentSpan = 0.f;
    if (RectTransform* p = parentRect())
        parentSpan = (anchorMax[axis] - anchorMin[axis]) * p->rect().size[axis];
    // Reverses the sum in rect(): for a size of 1000 under a parent 1080 wide that is fully
    // spanned, the delta becomes -80.
    sizeDelta[axis] = size - parentSpan;
    Place();
    MarkLayoutDirty();
}

// The anchored position keeps its value, so the object shifts along with its new anchor point.
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
    Place();
    MarkLayoutDirty();
}

// Also leaves the anchored position alone, so the rectangle shifts around it: at 100 wide, going
// from pivot 0.5 to 0 moves the left edge from 50 left of that point onto it.
void RectTransform::SetPivot(glm::vec2 p) {
    pivot = p;
    Place();
    MarkLayoutDirty();
}

std::array<glm::vec2, 4> RectTransform::WorldCorners() const {
    const UiRect r = rect();
    const glm::vec2 local[4] = {r.min, {r.min.x, r.max().y}, r.max(), {r.max().x, r.min.y}};
    const glm::mat4 m = transform().localToWorldMatrix();
    std::array<glm::vec2, 4> out;
    for (int i = 0; i < 4; ++i) out[size_t(i)] = glm::vec2(m * glm::vec4(local[i], 0.f, 1.f));
    return out;
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
    auto c = WorldCorners();
    const float h = ScreenHeight();
    // On a screen 1920 high, y = 1900 becomes 20. The order of the corners stays, so the first is
    // still the bottom-left, now with the larger y when unrotated.
    for (auto& p : c) p.y = h - p.y;
    return c;
}

UiRect RectTransform::ScreenRect() const {
    auto c = ScreenCorners();
    // All four corners are compared because a rotated rectangle can have its extremes at any of
    // them.
    glm::vec2 lo = c[0], hi = c[0];
    for (auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
    const float h = ScreenHeight();
    // The flip to y up comes first, since world space is screen pixels with y up; the inverse
    // transform then undoes canvas scale and rotation.
    return glm::vec2(transform().InverseTransformPoint({screen.x, h - screen.y, 0.f}));
}

}  // namespace cs
