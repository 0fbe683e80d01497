/*
 * Turns the owned parts into a sorted list of recipes, works out what each one offers, and fills
 * list cells from those two parallel lists as they come near the view. A press on the exchange
 * button leads straight to ProcessCraft; a press on the video button remembers the recipe and
 * reaches ProcessCraft when the reward arrives. ProcessCraft changes the inventory, starts the
 * flight, tells listeners and then rebuilds the lists. craftList and offers_ share one index, so
 * they must be rebuilt together and in that order.
 */
#include "collection/craft_ui.h"

#include <algorithm>
#include <cstdint>

#include "ads/admob.h"
#include "collection/craft_ui_cell.h"
#include "collection/ingredient_cell.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/save/save_scope.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/recycler_list.h"
#include "platform/ui/text.h"
#include "presentation/inventory_prefab.h"

namespace cs {
namespace {

// The counts are dropped, so an entry whose count is 0 would still yield its id.
std::vector<int> Keys(const PartCountMap& counts) {
    std::vector<int> ids;
    for (const auto& [id, count] : counts) ids.push_back(id);
    return ids;
}

// The category is part of the name because ids are looked up per category list, so an id alone
// does not identify a part.
std::string CellName(const SpriteData& part) {
    return "Recipe " + std::string(CategoryName(part.category)) + " " + std::to_string(part.id);
}

}  // namespace

// Rebuilds on each showing, so that inventory changes made while the screen was hidden are seen.
void CraftUI::OnEnable() {
    LoadPlayerInventory();
}

// offers_ is emptied here as well as in InstantiateCraftList, because that one returns early
// without an inventory and OffersExchange would then go on answering from the old list.
void CraftUI::LoadPlayerInventory() {
    ClearContents();
    offers_.clear();
    LoadCraftList();
    InstantiateCraftList();
}

// The set is keyed by the record's address: a result used by two owned parts enters once, while
// two results with the same id in different categories both stay.
void CraftUI::AddToCraftSet(const std::vector<int>& ids, const SpriteList& source, CraftSet& craftSet) {
    for (int id : ids) {
        auto found = std::find_if(source.begin(), source.end(),
                                  [id](const SpriteDataPtr& p) { return p && p->id == id; });
        if (found == source.end()) continue;  // a part the catalogue does not list brings no recipe
        for (const SpriteDataPtr& use : (*found)->usageList)
            if (use) craftSet.emplace(use.get(), use);
    }
}

void CraftUI::LoadCraftList() {
    craftList.clear();
    // craftList is already empty at this point, so without an inventory or repository the screen
    // shows no recipes rather than old ones.
    if (!pInventory || !repository) return;
    // Extra items are not scanned: owning one never lists a recipe by itself.
    CraftSet set;
    AddToCraftSet(Keys(pInventory->imageCounts()), repository->illustrations(), set);
    AddToCraftSet(Keys(pInventory->imageMatCounts()), repository->illustMats(), set);
    AddToCraftSet(Keys(pInventory->backgroundCounts()), repository->backgrounds(), set);
    AddToCraftSet(Keys(pInventory->frameCounts()), repository->frames(), set);
    for (auto& [raw, part] : set) craftList.push_back(part);
    // The set's iteration order is unspecified, so sorting gives the display order. Offers and
    // cells refer to recipes by position, so craftList must not be reordered once they are built.
    std::sort(craftList.begin(), craftList.end(), SpriteDataComparer{});
}

// Offers are worked out for the whole list up front, although cells exist for a part of it only;
// this lets OffersExchange and FirstOffer judge recipes that have no cell yet.
void CraftUI::InstantiateCraftList() {
    if (!pInventory) return;
    offers_.clear();
    for (const SpriteDataPtr& result : craftList) {
        Offer offer;
        // Starts true and is only ever lowered, so a recipe without ingredients counts as paid.
        offer.payable = true;
        for (const auto& [part, needed] : result->exchangeData.ingredients)
            if (part && pInventory->GetCountPlayerHas(*part) < needed) offer.payable = false;
        offer.reward = !offer.payable && CalculateRewardAvailable(*result);
        offers_.push_back(offer);
    }
    // The callback takes a position, not a record, and looks up the recipe and its offer when a
    // cell is bound. Tab 0 is the list that ListOf(0) returns elsewhere.
    ShowItems<CraftUICell>(0, craftCellPrefab, craftList.size(),
                           [this](CraftUICell& cell, size_t item) { BindRecipe(cell, item); });
}

// Relies on BindRecipe having checked pInventory. With 2 rows in the cell, a recipe of 3 parts
// refills both and makes a third; a recipe of 1 part refills the first and destroys the second.
void CraftUI::ShowIngredients(CraftUICell& cell, const SpriteData& result) {
    GameObject* parent = cell.ingredientParent.Get();
    if (!parent) return;
    std::vector<GameObject*> rows;
    // A row awaiting destruction can still be a child; refilling it would lose the ingredient when
    // it goes.
    for (size_t i = 0; i < parent->childCount(); ++i)
        if (!parent->child(i)->IsPendingDestroy()) rows.push_back(parent->child(i));
    size_t used = 0;
    for (const auto& [part, needed] : result.exchangeData.ingredients) {
        if (!part) continue;
        GameObject* made = used < rows.size() ? rows[used] : Instantiate(cell.ingredientPrefab, parent);
        IngredientCell* row = made ? made->GetComponent<IngredientCell>() : nullptr;
        if (!row) {
            Log::Error(gameObject().name() +
                       ": the recipe cell has no ingredient template with an IngredientCell");
            if (made) engine().Destroy(*made);
            // The destroyed row leaves the list and `used` stays put, so the next ingredient does
            // not pick it up and the final loop does not destroy it again.
            if (used < rows.size()) rows.erase(rows.begin() + std::ptrdiff_t(used));
            continue;
        }
        if (used >= rows.size()) rows.push_back(made);
        ++used;
        // Must come before the filling: the count is turned red below when the player is short,
        // and nothing here turns it back for a reused row.
        row->ShowTemplateLook();
        made->SetName("Ingredient " + std::string(CategoryName(part->category)) + " " +
                      std::to_string(part->id));
        const int owned = pInventory->GetCountPlayerHas(*part);
        if (row->ingredientItem) row->ingredientItem->SetupForItem(*part);
        if (row->itemCount) {
            // Owning 1 of 3 reads "1/3" in red; owning 5 of 3 reads "5/3" in the template's
            // colour.
            row->itemCount->text = std::to_string(owned) + "/" + std::to_string(needed);
            if (owned < needed) row->itemCount->color = {1.f, 0.f, 0.f, 1.f};
        }
    }
    // Rows a longer recipe left behind go.
    for (size_t i = used; i < rows.size(); ++i) engine().Destroy(*rows[i]);
}

void CraftUI::BindRecipe(CraftUICell& cell, size_t item) {
    if (!pInventory || item >= craftList.size() || item >= offers_.size()) return;
    const SpriteDataPtr& result = craftList[item];
    const Offer offer = offers_[item];
    GameObject* cellObject = &cell.gameObject();
    cellObject->SetName(CellName(*result));
    // Also removes the listeners of the recipe shown before. Without this a reused cell would
    // collect them, and one press would run several exchanges.
    cell.ShowTemplateLook();
    if (cell.resultItem) cell.resultItem->SetupForItem(*result);
    ShowIngredients(cell, *result);
    if (!offer.payable && cell.craftButton) {
        cell.craftButton->interactable = false;
        // Buttons have no look of their own for this: the cell greys its button and its
        // label out, so that it reads as one that cannot be pressed.
        if (auto* look = cell.craftButton->GetComponent<Image>()) look->color = {0.4f, 0.4f, 0.4f, 0.55f};
        if (auto* label = cell.craftButton->gameObject().GetComponentInChildren<Text>())
            label->color = {0.75f, 0.75f, 0.75f, 0.6f};
    }
    // Read from the button itself, so a cell that has no exchange button can still offer the
    // video.
    const bool craftable = cell.craftButton && cell.craftButton->interactable;
    if (!craftable && cell.rewardButton && offer.reward) {
        cell.rewardButton->gameObject().SetActive(true);
        Ref<GameObject> self(cellObject);
        // The listener holds the record, not the position, since the cell may be rebound and the
        // list rebuilt. The cell is held by Ref because it may be gone by then.
        cell.rewardButton->onClick.AddListener(*this,
                                               [this, result, self] { SetResultItem(result, self.Get()); });
    }
    if (cell.craftButton) {
        Ref<GameObject> self(cellObject);
        // ProcessCraft does not compare counts, as the rewarded path may be short on purpose; the
        // decision who may pay directly is made by the button state set above.
        cell.craftButton->onClick.AddListener(*this,
                                              [this, result, self] { ProcessCraft(result, self.Get()); });
    }
}

// For 2 parts worth 100 and 1 worth 300 the need is 500. Holding the two gives 200/500 = 0.4, no
// video; holding the one gives 300/500 = 0.6, a video. Exactly half is not enough.
bool CraftUI::CalculateRewardAvailable(const SpriteData& resultItem) const {
    if (!pInventory) return false;
    float needTotal = 0.f;
    float heldTotal = 0.f;
    for (const auto& [part, count] : resultItem.exchangeData.ingredients) {
        if (!part) continue;
        // Products in 64 bits: a huge value or count cannot wrap round into a small one.
        const std::int64_t need = std::int64_t{count} * part->value;
        const std::int64_t held = std::int64_t{pInventory->GetCountPlayerHas(*part)} * part->value;
        needTotal += static_cast<float>(need);
        // Capped per ingredient, so a surplus of one part cannot stand in for another that is
        // missing.
        heldTotal += static_cast<float>(std::min(need, held));
    }
    if (needTotal == 0.f) return false;  // nothing to pay: 0/0 is no majority
    return heldTotal / needTotal > 0.5f;
}

// Serves both paths. After a video the player may hold 2 of 3 needed parts: the removal then
// leaves 0 and the result is still granted.
void CraftUI::ProcessCraft(const SpriteDataPtr& resultItem, GameObject* itemCell) {
    if (!resultItem || !pInventory) return;
    {
        // The result first, then the ingredients (each removal clamps at zero), saved as one.
        SaveScope scope(engine().Require<SaveStore>());
        pInventory->AddItemToInventory(*resultItem, 1, true);
        for (const auto& [part, count] : resultItem->exchangeData.ingredients)
            if (part) pInventory->AddItemToInventory(*part, count, false);
    }
    // The flight and the event come before the relisting: the flight starts from a cell of the old
    // list, where the recipe may soon be missing, and listeners still see that list.
    CraftAnimation(*resultItem, itemCell);
    exchanged.Invoke(*resultItem);
    // A screen left before a rewarded exchange arrived is built afresh when it is shown again.
    if (isActiveAndEnabled()) LoadPlayerInventory();
}

void CraftUI::SetResultItem(const SpriteDataPtr& item, GameObject* itemCell) {
    currentResultItem = item;
    // Remembered and registered before the video is requested, so that a reward finds both in
    // place.
    currentItemCell = itemCell;
    // Bound to this screen: a reward that arrives once the screen is gone calls nobody.
    ADMob::OnRewardAdComplete.Register(*this, [this] { ProcessCraftWrapper(); });
    if (ADMob* ads = ADMob::Instance()) ads->ShowRewardedAd(kRewardedIndex);
}

void CraftUI::ProcessCraftWrapper() {
    // The cell may be null by now; the exchange goes ahead, and CraftAnimation looks for another
    // starting place.
    if (currentResultItem) ProcessCraft(currentResultItem, currentItemCell.Get());
}

// Compares addresses, like CraftSet. `item` is left untouched when the result is not found.
bool CraftUI::ItemOf(const SpriteData& resultItem, size_t& item) const {
    for (size_t i = 0; i < craftList.size(); ++i)
        if (craftList[i].get() == &resultItem) {
            item = i;
            return true;
        }
    return false;
}

// Null also for a listed recipe that is too far from the view to have a cell; CellOf is the
// variant that scrolls.
GameObject* CraftUI::BuiltCellOf(const SpriteData& resultItem) {
    size_t item = 0;
    RecyclerList* list = ItemOf(resultItem, item) ? ListOf(0) : nullptr;
    GameObject* cell = list ? list->CellOf(item) : nullptr;
    return cell && !cell->IsPendingDestroy() ? cell : nullptr;
}

GameObject* CraftUI::CellOf(const SpriteData& resultItem) {
    size_t item = 0;
    if (!ItemOf(resultItem, item)) return nullptr;
    // Cells exist only near the view: the list comes to the recipe first.
    if (GameObject* cell = BuiltCellOf(resultItem); cell && cell->activeSelf()) return cell;
    RecyclerList* list = ListOf(0);
    GameObject* cell = list ? list->ScrollTo(item) : nullptr;
    return cell && !cell->IsPendingDestroy() ? cell : nullptr;
}

bool CraftUI::OffersExchange() const {
    return std::any_of(offers_.begin(), offers_.end(), [](const Offer& o) { return o.payable || o.reward; });
}

// Picks the recipe from offers_ but the button from the live cell. If that cell or its button is
// not usable the answer is null; later recipes are not tried.
Button* CraftUI::FirstOffer() {
    for (size_t i = 0; i < offers_.size() && i < craftList.size(); ++i) {
        if (!offers_[i].payable && !offers_[i].reward) continue;
        GameObject* cell = CellOf(*craftList[i]);
        const auto* view = cell ? cell->GetComponent<CraftUICell>() : nullptr;
        if (!view) return nullptr;
        if (view->craftButton && view->craftButton->interactable) return view->craftButton.Get();
        if (view->rewardButton && view->rewardButton->gameObject().activeSelf())
            return view->rewardButton.Get();
        return nullptr;
    }
    return nullptr;
}

void CraftUI::CraftAnimation(const SpriteData& resultItem, GameObject* ItemCell) {
    // The remembered cell may be gone (a rebuilt or hidden list) or show another recipe now (a
    // reused cell): start from the result's place in the list shown now, or do without the flight.
    size_t shown = 0;
    const RecyclerList* list = ListOf(0);
    // The list is asked what the cell shows now, because a reused cell keeps its object while its
    // recipe changes.
    if (!ItemCell || !list || !list->ItemOf(*ItemCell, shown) || shown >= craftList.size() ||
        craftList[shown].get() != &resultItem)
        ItemCell = BuiltCellOf(resultItem);
    // The flight starts from the cell's second child, hence the need for two children. Anything
    // missing here skips only the flight; the exchange is already done.
    if (!ItemCell || ItemCell->childCount() < 2 || !flightTarget || !flightLayer || !cardsPrefab) return;
    const glm::vec3 target = flightTarget->transform().position();
    GameObject* copy = Instantiate(cardsPrefab, flightLayer.Get());
    if (!copy) return;
    copy->SetName("Flying " + CellName(resultItem));
    if (auto* view = copy->GetComponent<InventoryPrefab>()) view->SetupForItem(resultItem);
    copy->transform().SetPosition(ItemCell->child(1)->transform().position());
    // Held by Ref, since the copy can be destroyed with its layer before the sequence ends.
    Ref<GameObject> flying(copy);
    // Moving and shrinking run side by side for the same time, and the copy is destroyed on
    // arrival.
    tween::NewSequence(engine())
        .Append(tween::Move(copy->transform(), target, kFlightSeconds).SetEase(Ease::QuadOut))
        .Join(tween::Scale(copy->transform(), kFlightScale, kFlightSeconds))
        .OnComplete([flying] {
            if (GameObject* go = flying.Get()) go->engine().Destroy(*go);
        });
}

}  // namespace cs
