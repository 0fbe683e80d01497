#pragma once
// The phone's back action (Escape or Backspace on a desktop, the back key on a phone): the
// platform reports it to the BackInput service and, in the frame's input step, the one
// BackHandler that should answer presses its button. That is the active handler of the
// highest priority (a viewer or a dialog above the screen it covers), the last in hierarchy
// order among equals; a handler whose button cannot be pressed now, or whose `shownWith`
// object is not shown, is passed over. A scene can so keep all its handlers in one place.
#include "platform/core/component.h"
#include "platform/core/engine_system.h"

namespace cs {

class Button;

class BackHandler : public Component {
  public:
    Ref<Button> button;         // pressed on back, as a finger would press it
    Ref<GameObject> shownWith;  // answers only while this is shown (null: always)
    int priority = 0;

    // Whether the button is there to be pressed (active, enabled, interactable) and the
    // screen it belongs to is shown.
    bool CanAnswer() const;
};

class BackInput : public EngineSystem {
  public:
    // The back action of `e`'s scenes.
    explicit BackInput(Engine& e) : engine_(e) {}

    // Notes one back press; the frame's input step answers it.
    void Press() { ++pending_; }
    // The handler that would answer a back press now, or null.
    BackHandler* Answerer() const;

    void BeforeUpdate() override;

  private:
    Engine& engine_;
    int pending_ = 0;
};

}  // namespace cs
