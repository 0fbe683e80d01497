/*
 * Fills the result list when it is enabled and empties it when it is disabled. Cells already
 * prepared by the opening sequence are moved into the list, and the rest are made from the
 * template. The collect button is locked until a delay has passed.
 */
#include "packs/cardpack_result_ui.h"

#include <vector>

#include "packs/cardpack_animation.h"
#include "packs/rarity_look.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"
#include "presentation/inventory_prefab.h"

namespace cs {

// Either component may be absent from the cell. Without a part the item view is left as it was,
// but the rarity look is still set.
void ShowResultPart(GameObject& cell, const SpriteData* part, RarityBand band) {
    if (auto* view = cell.GetComponent<InventoryPrefab>(); view && part) view->SetupForItem(*part);
    if (auto* look = cell.GetComponent<RarityLook>()) look->Show(band);
}

void CardpackResultUI::OnEnable() {
    CardpackAnimation* anim = cardpackAnim.Get();
    GameObject* holder = Content.Get();
    if (anim && anim->contents && holder) {
        // The cells the opening drew under its cards are this list's own when made from its template.
        std::vector<Ref<GameObject>> ready = anim->TakeListedCells();
        if (anim->resultPrefab != ResultPrefab) ready.clear();
        for (size_t i = 0; i < anim->contents->size(); ++i) {
            // Prepared cells match the contents by index and are not set up again here; a slot
            // whose cell is absent or gone gets a new one.
            if (GameObject* cell = i < ready.size() ? ready[i].Get() : nullptr) {
                cell->SetParent(holder, false);
                cell->SetActive(true);
            } else if (GameObject* made = Instantiate(ResultPrefab, holder)) {
                ShowResultPart(*made, (*anim->contents)[i].get(), anim->BandAt(i));
            }
        }
    }
    if (ScrollView* scroll = Scroll.Get()) scroll->SetHorizontalNormalizedPosition(0.f);
    rescroll_ = true;
    if (Button* button = collect.Get()) {
        button->interactable = false;
        StartRoutine(EnableCollect());
    }
}

Routine CardpackResultUI::EnableCollect() {
    // Counted in real time, so a changed game time scale does not alter the wait.
    co_await WaitRealtime(collectDelay);
    if (Button* button = collect.Get()) button->interactable = true;
}

void CardpackResultUI::LateUpdate() {
    if (!rescroll_) return;
    // Cleared at once, so the list is put back to its start one time per showing and later
    // scrolling by the player is kept.
    rescroll_ = false;
    if (ScrollView* scroll = Scroll.Get()) scroll->SetHorizontalNormalizedPosition(0.f);
}

void CardpackResultUI::OnDisable() {
    // Hidden before the delay ran out: the button is ready when the list shows next time.
    if (Button* button = collect.Get()) button->interactable = true;
    if (GameObject* holder = Content.Get())
        for (size_t i = 0; i < holder->childCount(); ++i) engine().Destroy(*holder->child(i));
}

}  // namespace cs
