#include "collection/craft_ui_cell.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/inventory_prefab.h"

namespace cs {
namespace {

Image* LookOf(Button* button) {
    return button ? button->GetComponent<Image>() : nullptr;
}
Text* LabelOf(Button* button) {
    return button ? button->gameObject().GetComponentInChildren<Text>() : nullptr;
}

}  // namespace

void CraftUICell::ShowTemplateLook() {
    if (resultItem) resultItem->ShowTemplateLook();
    Button* craft = craftButton.Get();
    Button* reward = rewardButton.Get();
    if (!remembered_) {
        // The first call sees the cell as its template made it.
        remembered_ = true;
        if (craft) {
            craftInteractable_ = craft->interactable;
            craftScale_ = craft->transform().localScale();
        }
        if (Image* look = LookOf(craft)) craftColor_ = look->color;
        if (Text* label = LabelOf(craft)) craftLabelColor_ = label->color;
        if (reward) rewardActive_ = reward->gameObject().activeSelf();
        return;
    }
    // Pulses started on the buttons for the recipe shown before (the tutorial's) stop with it,
    // as they would have with a cell of its own.
    for (Button* button : {craft, reward}) {
        if (!button) continue;
        TweenSystem& tweens = engine().Service<TweenSystem>();
        tweens.KillTweensOf(button->gameObject());
        if (Image* look = LookOf(button)) tweens.KillTweensOf(*look);
    }
    if (craft) {
        craft->transform().SetLocalScale(craftScale_);
        craft->interactable = craftInteractable_;
        craft->onClick.RemoveAllListeners();
    }
    if (Image* look = LookOf(craft)) look->color = craftColor_;
    if (Text* label = LabelOf(craft)) label->color = craftLabelColor_;
    if (reward) {
        reward->onClick.RemoveAllListeners();
        if (reward->gameObject().activeSelf() != rewardActive_) reward->gameObject().SetActive(rewardActive_);
    }
}

}  // namespace cs
