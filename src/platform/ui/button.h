#pragma once
// A button: fires onClick when a press is released over it, while it is interactable (its own
// flag and every fading group above it), active and enabled.
#include "platform/ui/pointer_target.h"
#include "platform/ui/ui_event.h"

namespace cs {

class Button : public PointerTarget {
  public:
    bool interactable = true;
    UiEvent<> onClick;

    bool IsInteractable() const;
    bool pressed() const { return pressed_; }

    bool WantsPress() const override { return true; }
    void OnPointerDown(const PointerEvent&) override { pressed_ = true; }
    void OnPointerUp(const PointerEvent&) override { pressed_ = false; }
    void OnPointerClick(const PointerEvent&) override;

  protected:
    void OnDisable() override { pressed_ = false; }

  private:
    bool pressed_ = false;
};

}  // namespace cs
