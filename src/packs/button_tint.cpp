/*
 * Repaints the picture from the button's interactable flag at each late update, taking the colour
 * found at wake as the enabled look.
 */
#include "packs/button_tint.h"

#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace cs {

void ButtonTint::Awake() {
    if (!button) button = GetComponent<Button>();
    if (!graphic) graphic = GetComponent<Graphic>();
    if (Graphic* g = graphic.Get()) enabledColor_ = g->color;
}

void ButtonTint::LateUpdate() {
    Button* b = button.Get();
    Graphic* g = graphic.Get();
    if (b && g) g->color = b->IsInteractable() ? enabledColor_ : disabledColor;
}

}  // namespace cs
