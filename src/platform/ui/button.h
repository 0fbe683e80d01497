#pragma once
// A button: fires onClick when a press is released over it, while it is interactable (its own
// flag and every fading group above it), active and enabled. While a finger holds it, the
// picture on its own object is darkened by pressedTint, so a press can be seen.
#include <glm/glm.hpp>

#include "platform/ui/pointer_target.h"
#include "platform/ui/ui_event.h"

namespace cs {

class Button : public PointerTarget {
  public:
    bool interactable = true;
    float pressedTint = 0.75f;  // 1: no pressed look
    UiEvent<> onClick;

    // Whether a tap would click it: interactable, and no fading group above it forbids it.
    bool IsInteractable() const;
    // Whether a finger is holding it down now.
    bool pressed() const { return pressed_; }

    bool WantsPress() const override { return true; }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override { Release(); }
    void OnPointerClick(const PointerEvent&) override;

  protected:
    void OnDisable() override { Release(); }

  private:
    void Release();
    bool pressed_ = false;
    bool darkened_ = false;
    // The look before the press and the one it set: restored on release unless someone else
    // changed the colour meanwhile.
    glm::vec4 unpressed_{1.f}, pressedLook_{1.f};
};

}  // namespace cs
