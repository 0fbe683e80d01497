/*
 * Fills the tabs' lists from the player's inventory, switches between them and opens a detail view
 * for a tapped card or part. OnEnable runs the virtual loaders, then selects the card tab;
 * OnDisable empties the lists. Each loader hands an item count and a bind function to ShowItems,
 * and the RecyclerList on the tab's holder calls that function whenever a cell takes an item. Part
 * lists work on a copied set of id and count pairs, while the card list reads the inventory again
 * at each bind.
 */
#include "collection/inventory_scene.h"

#include <algorithm>

#include "collection/part_detail_ui.h"
#include "frame/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/recycler_list.h"
#include "platform/ui/text.h"
#include "presentation/inventory_prefab.h"

namespace cs {

// A screen that overrides Awake has to call this one too, as the loaders do nothing while
// pInventory is null.
void InventoryScene::Awake() {
    pInventory = PlayerInventory::Instance();
    repository = SpriteRepository::Instance();
}

void InventoryScene::OnEnable() {
    // Loading comes first because InventoryButtons refreshes the list of the tab it shows, and on
    // the first run that list exists only once a loader has made it.
    LoadPlayerInventory();
    InventoryButtons(kCardTab);
}

void InventoryScene::OnDisable() {
    ClearContents();
}

void InventoryScene::LoadPlayerInventory() {
    LoadCardImage();
    LoadCardEffects();
    LoadCardBackground();
    LoadCardFrame();
    LoadExtraItem();
    LoadPlayerCards();
}

std::vector<std::pair<int, int>> InventoryScene::SortedById(const PartCountMap& counts) {
    std::vector<std::pair<int, int>> list(counts.begin(), counts.end());
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return list;
}

GameObject* InventoryScene::MakeObject(const std::shared_ptr<Template>& prefab, int tab,
                                       const std::string& name) {
    if (tab < 0 || tab >= static_cast<int>(scrollViewContents.size()) || !scrollViewContents[tab]) {
        Log::Error(gameObject().name() + ": no content holder for list " + std::to_string(tab));
        return nullptr;
    }
    if (!prefab) {
        Log::Error(gameObject().name() + ": no cell template for list " + std::to_string(tab));
        return nullptr;
    }
    GameObject* cell = Instantiate(prefab, scrollViewContents[tab].Get());
    if (cell) cell->SetName(name);
    return cell;
}

// Destroying the cell here keeps a template without the needed component from leaving a stray
// object under the holder.
void InventoryScene::MissingOnCell(GameObject& cell, const std::string& prefabName, const std::string& type) {
    Log::Error(gameObject().name() + ": cell template \"" + prefabName + "\" has no " + type);
    engine().Destroy(cell);
}

InventoryPrefab* InventoryScene::MakeCell(const std::shared_ptr<Template>& prefab, int tab,
                                          const std::string& name) {
    return MakeCellWith<InventoryPrefab>(prefab, tab, name);
}

RecyclerList* InventoryScene::ListOf(int tab) {
    if (tab < 0 || tab >= static_cast<int>(scrollViewContents.size()) || !scrollViewContents[tab]) {
        Log::Error(gameObject().name() + ": no content holder for list " + std::to_string(tab));
        return nullptr;
    }
    GameObject& holder = *scrollViewContents[tab];
    // The list stays on the holder, so a reload of the same tab reuses it, and InventoryButtons
    // and ClearContents find it by the same lookup.
    if (auto* list = holder.GetComponent<RecyclerList>()) return list;
    return &holder.AddComponent<RecyclerList>();
}

void InventoryScene::ShowCells(int tab, size_t count, std::function<GameObject*(GameObject&)> make,
                               std::function<void(GameObject&, size_t)> bind) {
    if (RecyclerList* list = ListOf(tab)) list->SetSource({std::move(make), std::move(bind)}, count);
}

Button& InventoryScene::FreshButton(GameObject& cell) {
    Button* button = cell.GetComponent<Button>();
    if (!button) button = &cell.AddComponent<Button>();
    // A recycled cell still has the listener of the item it showed before; without this, one tap
    // would open both.
    button->onClick.RemoveAllListeners();
    return *button;
}

void InventoryScene::ListParts(std::vector<std::pair<int, int>> entries, int tab,
                               void (InventoryPrefab::*setup)(int), PartCellHook more) {
    // Read before the call below, whose lambda moves entries away: arguments have no fixed
    // left-to-right order, so size() inside the call could see an empty vector.
    const size_t count = entries.size();
    // With neither a details panel nor a hook, the cells are not given a Button at all.
    const bool tappable = bool(partView) || bool(more);
    ShowItems<InventoryPrefab>(tab, contentsPrefab, count,
                               [this, entries = std::move(entries), tab, setup, tappable,
                                more = std::move(more)](InventoryPrefab& cell, size_t item) {
                                   // This count is how many of the part are owned, not the number
                                   // of entries above. With entries (3, 2) and (7, 1), item 1
                                   // gives id 7 and count 1, so the cell is named "Cell 7" and
                                   // shows "1".
                                   const auto [id, count] = entries[item];
                                   cell.gameObject().SetName("Cell " + std::to_string(id));
                                   // The cell may still show another part, so the reset has to
                                   // come before the setup; after it, the reset would undo the new
                                   // look.
                                   cell.ShowTemplateLook();
                                   (cell.*setup)(id);
                                   if (cell.quantity) cell.quantity->SetText(std::to_string(count));
                                   if (!tappable) return;
                                   Button& button = FreshButton(cell.gameObject());
                                   if (partView) {
                                       // The tab index doubles as the category, so ListParts with
                                       // a details panel suits only tabs 0 to 4.
                                       const auto category = static_cast<SpriteData::Category>(tab);
                                       button.onClick.AddListener(
                                           *this, [this, category, id = id] { ViewThisPart(category, id); });
                                   }
                                   // Runs last, once the details listener is in place, so a hook
                                   // can add to the button's listeners or replace them.
                                   if (more) more(cell, button, id);
                               });
}

void InventoryScene::LoadCardImage() {
    if (pInventory) ListParts(SortedById(pInventory->imageCounts()), 0, &InventoryPrefab::SetupForMainImage);
}

void InventoryScene::LoadCardEffects() {
    if (pInventory)
        ListParts(SortedById(pInventory->imageMatCounts()), 1, &InventoryPrefab::SetupForMainImageMat);
}

void InventoryScene::LoadCardBackground() {
    if (pInventory)
        ListParts(SortedById(pInventory->backgroundCounts()), 2, &InventoryPrefab::SetupForBackground);
}

void InventoryScene::LoadCardFrame() {
    if (pInventory) ListParts(SortedById(pInventory->frameCounts()), 3, &InventoryPrefab::SetupForCardFrame);
}

void InventoryScene::LoadExtraItem() {
    // In the map's own order, not by id.
    if (!pInventory) return;
    const std::vector<std::pair<int, int>> entries(pInventory->extraItems().begin(),
                                                   pInventory->extraItems().end());
    ListParts(entries, 4, &InventoryPrefab::SetupForExtraItem);
}

void InventoryScene::LoadPlayerCards() {
    if (!pInventory) return;
    ShowItems<InventoryPrefab>(
        kCardTab, cardsPrefab, pInventory->ownedCards().size(), [this](InventoryPrefab& cell, size_t item) {
            // Binding happens later than the count was taken, so the list may have become shorter;
            // an index past its end leaves the cell as it is.
            if (!pInventory || item >= pInventory->ownedCards().size()) return;
            const CardData& card = pInventory->ownedCards()[item];
            cell.gameObject().SetName("Card " + std::to_string(card.cardId));
            cell.SetupComplete(card);
            // The cell's own copy: the inventory's list may change before the tap.
            FreshButton(cell.gameObject()).onClick.AddListener(*this, [this, card] { ViewThisCard(card); });
        });
}

void InventoryScene::InventoryButtons(int i) {
    // A refused index returns before any view is hidden, so the current tab stays on screen.
    if (i < 0 || i >= static_cast<int>(scrollViews.size())) {
        Log::Error(gameObject().name() + ": there is no tab " + std::to_string(i));
        return;
    }
    for (auto& view : scrollViews)
        if (view) view->SetActive(false);
    if (scrollViews[i]) scrollViews[i]->SetActive(true);
    // The shown list's cells are those of its view now, not of when it was hidden.
    if (i < static_cast<int>(scrollViewContents.size()) && scrollViewContents[i])
        if (auto* list = scrollViewContents[i]->GetComponent<RecyclerList>()) list->Refresh();
}

void InventoryScene::ViewThisCard(const CardData& card) {
    if (!cardView) return;
    // A viewer without this component still opens, only without being filled.
    if (auto* view = cardView->GetComponent<InventoryPrefab>()) {
        view->SetupComplete(card);
        // The viewer's count label is the card's price: what a sale would bring.
        if (view->quantity) view->quantity->SetText(GameManager::FormatNumber(card.price));
    }
    cardView->SetActive(true);
}

void InventoryScene::ViewThisPart(SpriteData::Category category, int id) {
    PartDetailUI* view = partView.Get();
    if (!view || !repository || !pInventory) return;
    const SpriteData* part = repository->catalogue().FindRecord(category, id);
    // An id the catalogue does not know leaves the panel as it was.
    if (!part) return;
    // The count is asked for at the tap, so it is current even if the cell was bound earlier.
    view->Show(*part, pInventory->GetCountPlayerHas(*part));
}

// The holders and their list components stay, ready for the next load to fill them again.
void InventoryScene::ClearContents() {
    for (auto& holder : scrollViewContents) {
        if (!holder) continue;
        if (auto* list = holder->GetComponent<RecyclerList>()) list->Clear();
        for (size_t i = 0; i < holder->childCount(); ++i) engine().Destroy(*holder->child(i));
    }
}

}  // namespace cs
