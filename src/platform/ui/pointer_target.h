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
    // Whether it takes presses: a press goes to the nearest such target on the hit object or above it.
    virtual bool WantsPress() const { return false; }
    // Whether it takes drags, found the same way once a press moves past the drag threshold.
    virtual bool WantsDrag() const { return false; }
    // A press began on it.
    virtual void OnPointerDown(const PointerEvent&) {}
    // The press that began on it ended, wherever the finger is.
    virtual void OnPointerUp(const PointerEvent&) {}
    // Released over the object that was pressed, without a drag in between.
    virtual void OnPointerClick(const PointerEvent&) {}
    // The press that began on it became a drag.
    virtual void OnBeginDrag(const PointerEvent&) {}
    // The finger moved during its drag.
    virtual void OnDrag(const PointerEvent&) {}
    // Its drag ended.
    virtual void OnEndDrag(const PointerEvent&) {}
};

}  // namespace cs
