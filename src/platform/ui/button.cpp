/*
 * Darkens the button's picture while it is held and passes a click on to onClick. OnPointerDown
 * and Release form a pair guarded by pressed_ and darkened_, so a press is tinted once and undone
 * once, even when OnDisable ends it.
 */
#include "platform/ui/button.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/fading_group.h"
#include "platform/ui/graphic.h"

namespace cs {

bool Button::IsInteractable() const {
    return interactable && FadingGroup::EffectiveInteractable(gameObject());
}

void Button::OnPointerDown(const PointerEvent&) {
    // A second press before the release would save the darkened colour as the unpressed one.
    if (pressed_) return;
    pressed_ = true;
    Graphic* look = GetComponent<Graphic>();
    if (!look || !IsInteractable() || pressedTint >= 1.f) return;
    unpressed_ = look->color;
    pressedLook_ = glm::vec4(glm::vec3(unpressed_) * pressedTint, unpressed_.a);
    look->color = pressedLook_;
    darkened_ = true;
}

void Button::Release() {
    if (!pressed_) return;
    pressed_ = false;
    if (!darkened_) return;
    darkened_ = false;
    if (Graphic* look = GetComponent<Graphic>(); look && look->color == pressedLook_)
        look->color = unpressed_;
}

void Button::OnPointerClick(const PointerEvent&) {
    if (!isActiveAndEnabled()) return;
    if (!IsInteractable()) {
        Log::Debug("Button " + gameObject().Path() + " pressed: not interactable, nothing happens");
        return;
    }
    Log::Debug("Button " + gameObject().Path() + " pressed");
    onClick.Invoke();
}

}  // namespace cs
