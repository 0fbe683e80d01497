#pragma once
// The screen that lists what the player owns: one scrolling list per part category and one of the
// finished cards, each on its own tab, and an enlarged view of a tapped card. The lists are filled
// from the inventory each time the screen is shown and emptied each time it is hidden; each builds
// only the cells in view (RecyclerList), so a large collection costs no more than a small one.
//
// Base of the card maker, sell and exchange screens: they replace the virtual operations below.
#include <functional>
#include <memory>
#include <vector>

#include "catalogue/card_data.h"
#include "catalogue/sprite_repository.h"
#include "inventory/player_inventory.h"
#include "platform/core/component.h"
#include "platform/data/template.h"

namespace cs {

class Button;
class InventoryPrefab;
class PartDetailUI;
class RecyclerList;

class InventoryScene : public Component {
  public:
    // Tab indices: the first five follow SpriteData::Category, then the card list.
    static constexpr int kCardTab = 5;

    std::vector<Ref<GameObject>> scrollViews;         // one per tab
    std::vector<Ref<GameObject>> scrollViewContents;  // the content holder of each scroll view
    std::shared_ptr<Template> contentsPrefab;         // cell of one owned part (InventoryPrefab)
    std::shared_ptr<Template> cardsPrefab;            // cell of one finished card (InventoryPrefab)
    std::string baseCardImage;                        // not read by this screen
    Ref<PlayerInventory> pInventory;
    Ref<SpriteRepository> repository;
    Ref<GameObject> cardView;    // the enlarged card (InventoryPrefab)
    Ref<PartDetailUI> partView;  // a tapped part's details; null: part cells take no taps

    // Fills every tab: the five part categories, then the finished cards.
    virtual void LoadPlayerInventory();
    // Lists the owned illustrations into tab 0, by ascending id, each with its count.
    virtual void LoadCardImage();
    // Lists the owned effects into tab 1, by ascending id, each with its count.
    virtual void LoadCardEffects();
    // Lists the owned backgrounds into tab 2, by ascending id, each with its count.
    virtual void LoadCardBackground();
    // Lists the owned frames into tab 3, by ascending id, each with its count.
    virtual void LoadCardFrame();
    // Lists the owned extra items into tab 4, in the order the inventory holds them.
    virtual void LoadExtraItem();
    // Lists the finished cards into the card tab in the inventory's order; a tap opens the card's view.
    virtual void LoadPlayerCards();
    // Shows tab i and hides the others; also the tab buttons' handler.
    virtual void InventoryButtons(int i);

    // Opens the enlarged card, its count label showing the card's price.
    void ViewThisCard(const CardData& card);
    // Opens the part's details (kind, count, value, recipes); nothing without a details panel.
    void ViewThisPart(SpriteData::Category category, int id);
    // Empties every tab's list (the screen being hidden).
    void ClearContents();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // A new object from `prefab` as the last child of tab `tab`'s content holder, named `name` (so
    // that scripts and dumps can tell the cells apart); null (logged) when the tab or the template
    // is missing.
    GameObject* MakeObject(const std::shared_ptr<Template>& prefab, int tab, const std::string& name);
    // The same, for a cell that must carry T on its root; null (logged, the object destroyed)
    // when it does not.
    template <class T>
    T* MakeCellWith(const std::shared_ptr<Template>& prefab, int tab, const std::string& name) {
        GameObject* cell = MakeObject(prefab, tab, name);
        if (!cell) return nullptr;
        T* found = cell->GetComponent<T>();
        if (!found) MissingOnCell(*cell, prefab->name(), SimpleTypeName(typeid(T)));
        return found;
    }
    InventoryPrefab* MakeCell(const std::shared_ptr<Template>& prefab, int tab, const std::string& name);
    void MissingOnCell(GameObject& cell, const std::string& prefabName, const std::string& type);
    // The list of tab `tab`, made on its content holder the first time; null (logged) when the
    // tab has none.
    RecyclerList* ListOf(int tab);
    // Shows `count` items in tab `tab`: cells of `prefab` carrying T, each set up by `bind` for
    // the item it shows (a cell shows many items in turn as the list scrolls).
    template <class T>
    void ShowItems(int tab, const std::shared_ptr<Template>& prefab, size_t count,
                   std::function<void(T& cell, size_t item)> bind) {
        ShowCells(
            tab, count,
            [this, prefab, tab](GameObject&) -> GameObject* {
                T* cell = MakeCellWith<T>(prefab, tab, "Cell");
                return cell ? &cell->gameObject() : nullptr;
            },
            [bind = std::move(bind)](GameObject& cell, size_t item) {
                if (T* found = cell.GetComponent<T>()) bind(*found, item);
            });
    }
    void ShowCells(int tab, size_t count, std::function<GameObject*(GameObject&)> make,
                   std::function<void(GameObject&, size_t)> bind);
    // The cell's button, with no listener added by code.
    static Button& FreshButton(GameObject& cell);
    // The owned (id, count) pairs of a part map, sorted by id.
    static std::vector<std::pair<int, int>> SortedById(const PartCountMap& counts);
    // Lists the (id, count) pairs in `tab`, each cell set up with `setup`, its quantity the plain
    // count; `more` adds a screen's own handling to the cell's button as it shows a part.
    using PartCellHook = std::function<void(InventoryPrefab& cell, Button& button, int id)>;
    void ListParts(std::vector<std::pair<int, int>> entries, int tab, void (InventoryPrefab::*setup)(int),
                   PartCellHook more = {});
};

}  // namespace cs
