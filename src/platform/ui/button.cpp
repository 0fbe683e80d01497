/*
 * Turns a click into onClick, checking the state when the click arrives, so a button disabled
 * mid-press stays silent.
 */
#include "platform/ui/button.h"

#include "platform/core/game_object.h"
#include "platform/ui/fading_group.h"

namespace cs {

bool Button::IsInteractable() const {
    return interactable && FadingGroup::EffectiveInteractable(gameObject());
}

void Button::OnPointerClick(const PointerEvent&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace cs
