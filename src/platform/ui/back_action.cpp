/*
 * Press only counts; once a frame BeforeUpdate spends the count, asking Answerer for a handler and
 * invoking its button's onClick.
 */
#include "platform/ui/back_action.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"

namespace cs {

bool BackHandler::CanAnswer() const {
    const Button* b = button.Get();
    if (shownWith && !shownWith->activeInHierarchy()) return false;
    return isActiveAndEnabled() && b && b->isActiveAndEnabled() && b->IsInteractable();
}

BackHandler* BackInput::Answerer() const {
    BackHandler* best = nullptr;
    for (BackHandler* h : engine_.FindObjectsOfType<BackHandler>())
        if (h->CanAnswer() && (!best || h->priority >= best->priority)) best = h;
    return best;
}

void BackInput::BeforeUpdate() {
    // Chosen anew for each press, since the click before may have shown or hidden a dialog.
    for (; pending_ > 0; --pending_)
        if (BackHandler* h = Answerer()) h->button->onClick.Invoke();
}

}  // namespace cs
