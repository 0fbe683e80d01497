#pragma once
// A component that answers the pointer. Pointer input finds the topmost raycast target under
// a press, then the nearest target on it or above it that wants presses (buttons, sliders);
// once the pointer has moved past the drag threshold, the nearest one that wants drags
// (scroll views, sliders) takes over, and a press it does not own is cancelled (no click).
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace cs {

struct PointerEvent {
    glm::vec2 position{0.f};       // screen pixels, y down
    glm::vec2 pressPosition{0.f};  // where the press began
    glm::vec2 delta{0.f};          // since the previous event
};

class PointerTarget : public Component {
  public:
    virtual bool WantsPress() const { return false; }
    virtual bool WantsDrag() const { return false; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // Released over the object that was pressed, without a drag in between.
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

}  // namespace cs
