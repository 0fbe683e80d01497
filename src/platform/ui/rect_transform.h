#pragma once
// The rectangle of a user-interface object inside its parent's rectangle.
//
// Units are canvas units (the reference resolution, 1080 x 1920 portrait), y up. The rectangle
// is placed by anchors (fractions of the parent's rectangle), a pivot (fraction of its own),
// the anchored position (pivot relative to the anchor point) and the size delta (size beyond
// the anchors' span). The object's Transform carries the result: its local position is the
// pivot relative to the parent's pivot, its scale and rotation apply around the pivot. A root
// canvas maps canvas units to screen pixels, so world positions of canvas objects are screen
// pixels with y up. Moving the Transform (a tween, say) moves the anchored position with it.
//
// Layout runs only where something changed. The setters, activation, hierarchy changes and
// components coming and going mark the object dirty (and its parent, when the parent arranges
// or fits to its children); the next layout pass lays out the dirty subtrees alone. Code that
// writes the fields directly calls MarkLayoutDirty() afterwards.
#include <array>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace cs {

struct UiRect {
    glm::vec2 min{0.f};
    glm::vec2 size{0.f};
    // The corner opposite `min`.
    glm::vec2 max() const { return min + size; }
    // The middle of the rectangle.
    glm::vec2 center() const { return min + size * 0.5f; }
    // Whether `p` lies inside, edges included.
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

class Canvas;
class PointerInput;
class Graphic;
class FadingGroup;
class ScrollView;
class LayoutGroup;
class ContentSizeFitter;

// The user-interface components on one object, as the layout pass and the canvas walk need them.
struct UiParts {
    std::vector<Graphic*> graphics;
    FadingGroup* group = nullptr;
    ScrollView* scroll = nullptr;
    LayoutGroup* layout = nullptr;
    ContentSizeFitter* fitter = nullptr;
};

// While one lives, a layout pass is running: the pass's own writes mark nothing dirty.
class LayoutPass {
  public:
    // Starts a layout pass, or joins the one running.
    LayoutPass();
    ~LayoutPass();
    LayoutPass(const LayoutPass&) = delete;
    LayoutPass& operator=(const LayoutPass&) = delete;

  private:
    bool outer_;
};

class RectTransform : public Component, private TransformListener {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.f, 0.f};
    glm::vec2 sizeDelta{100.f, 100.f};

    ~RectTransform() override;

    // Setters place the object at once and mark what depends on it for the next layout pass.
    void SetAnchoredPosition(glm::vec2 p);
    // Sets the size beyond what the anchors span, and marks the layout.
    void SetSizeDelta(glm::vec2 s);
    // Sets the size along an axis (0 horizontal, 1 vertical) whatever the anchors span.
    void SetSize(int axis, float size);
    // Sets the anchors (fractions of the parent's rectangle), and marks the layout.
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    // Sets the pivot (the fraction of its own rectangle it is placed and turned by), and marks the layout.
    void SetPivot(glm::vec2 p);

    // Something this object's layout reads has changed: it is laid out again at the next pass,
    // with its parent when the parent arranges or fits to its children.
    void MarkLayoutDirty();
    // Waiting for the next layout pass (itself or something below it).
    bool layoutPending() const { return layoutDirty_ || childDirty_ || moved_; }

    // Own rectangle relative to the pivot, in own local units.
    UiRect rect() const;
    // Its own width and height, in own local units.
    glm::vec2 size() const { return rect().size; }
    // The rect of its parent object; null when the parent has none.
    RectTransform* parentRect() const;
    Canvas* canvas() const;  // the root canvas above (or on) this object

    // Corners in world space = screen pixels with y up, origin bottom-left:
    // bottom-left, top-left, top-right, bottom-right. As of the last layout pass.
    std::array<glm::vec2, 4> WorldCorners() const;
    // The same corners in screen pixels with y down, origin top-left (what the renderer draws
    // and pointer input uses), same order.
    std::array<glm::vec2, 4> ScreenCorners() const;
    // Axis-aligned bounds of ScreenCorners.
    UiRect ScreenRect() const;
    // A screen point in this rectangle's local units, relative to its pivot.
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;

    // Absorbs any move of the Transform into the anchored position, then writes the local
    // position from the anchors and the parent's rectangle.
    void Place();

    // This object's user-interface components (remembered until its component list changes).
    const UiParts& parts() const;

  protected:
    void Awake() override;
    void OnEnable() override { MarkLayoutDirty(); }
    void OnDisable() override { MarkLayoutDirty(); }
    void OnTransformParentChanged() override { MarkLayoutDirty(); }
    void OnTransformChildrenChanged() override { MarkLayoutDirty(); }

  private:
    friend class Canvas;
    // Whether this object's size or its children's places follow its children.
    bool ArrangesChildren() const;
    // A move of the Transform from outside (a tween): taken into the anchored position at the
    // next pass, which only places this object again.
    void OnLocalPositionWritten() override;
    void MarkPath();
    Canvas* RootCanvas() const;
    float ScreenHeight() const;
    glm::vec2 placed_{0.f};
    bool hasPlaced_ = false;
    bool layoutDirty_ = true;  // this subtree is laid out again at the next pass
    bool childDirty_ = false;  // something below is
    bool moved_ = false;       // only to be placed again
    bool placing_ = false;
    Transform* listened_ = nullptr;
    // Lookups every layout pass repeats: the parent's rectangle (for the parent it was found
    // under) and the pointer input service, which outlives every object.
    mutable const GameObject* parentKey_ = nullptr;
    mutable Ref<RectTransform> parentRect_;
    mutable PointerInput* input_ = nullptr;
    Canvas* rootCanvas_ = nullptr;  // set by a root canvas on this object
    mutable std::vector<std::pair<const Component*, const char*>> partsKey_;
    mutable UiParts parts_;
};

}  // namespace cs
