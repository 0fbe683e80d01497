#pragma once
// A scroll view: the content rectangle moves inside the viewport (the scroll view's own
// rectangle unless another is set) when the player drags, along the enabled axes, and keeps
// gliding with inertia after release, slowing by decelerationRate per second. Clamped
// movement keeps the content covering the viewport. With `mask`, nothing below is drawn or
// hit outside the viewport (the renderer clips to MaskScreenRect()).
#include <glm/glm.hpp>

#include "platform/core/object.h"
#include "platform/ui/pointer_target.h"
#include "platform/ui/rect_transform.h"

namespace cs {

enum class MovementType { Unrestricted, Clamped };

class ScrollView : public PointerTarget {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's rectangle
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    bool mask = true;

    // The viewport's rect: `viewport`, or this object's own.
    RectTransform* viewRect() const;
    // The viewport on screen (pixels, y down): the clip rectangle when `mask` is set.
    UiRect MaskScreenRect() const;

    // 0 = content's left (bottom) edge at the viewport's, 1 = right (top) edge; lays the canvas
    // out first so the content's size is current.
    float horizontalNormalizedPosition();
    // The same along the vertical axis: 0 the content's bottom at the viewport's, 1 its top.
    float verticalNormalizedPosition();
    // Scrolls to that place along the horizontal axis (clamped to 0-1).
    void SetHorizontalNormalizedPosition(float t);
    // Scrolls to that place along the vertical axis (clamped to 0-1).
    void SetVerticalNormalizedPosition(float t);
    // The content's speed after a drag, per second, slowing by decelerationRate each second.
    glm::vec2 velocity() const { return velocity_; }
    // Stops the content where it is.
    void StopMovement() { velocity_ = glm::vec2(0.f); }
    // Whether a finger is dragging the content now.
    bool dragging() const { return dragging_; }

    // A mouse wheel's turn: `lines` notches (positive: towards the end of the list, as a finger
    // dragging up), wheelStep canvas units each, along the scrolled axis; clamped as a drag.
    void Scroll(float lines);
    float wheelStep = 120.f;

    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

  protected:
    void LateUpdate() override;
    void OnDisable() override;

  private:
    // Content bounds and viewport in the viewport's local units.
    void Bounds(UiRect& view, UiRect& contentBounds) const;
    glm::vec2 ClampOffset(glm::vec2 anchored) const;
    float Normalized(int axis) const;
    void SetNormalized(int axis, float t);
    glm::vec2 PixelsToView(glm::vec2 screenDelta) const;

    bool dragging_ = false;
    glm::vec2 dragStartContent_{0.f};
    glm::vec2 dragStartPointer_{0.f};
    glm::vec2 velocity_{0.f};
    glm::vec2 lastPosition_{0.f};
    bool hasLast_ = false;
};

}  // namespace cs
