#pragma once
// The screen that lists what the player owns: one scrolling list per part category and one of the
// finished cards, each on its own tab, and an enlarged view of a tapped card. The lists are built
// from the inventory each time the screen is shown and destroyed each time it is hidden.
//
// Base of the card maker, sell and exchange screens: they replace the virtual operations below.
#include <memory>
#include <vector>

#include "catalogue/card_data.h"
#include "catalogue/sprite_repository.h"
#include "inventory/player_inventory.h"
#include "platform/core/component.h"
#include "platform/data/template.h"

namespace cs {

class InventoryPrefab;
class PartDetailUI;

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

    virtual void LoadPlayerInventory();
    virtual void LoadCardImage();
    virtual void LoadCardImageFrame();
    virtual void LoadCardBackground();
    virtual void LoadCardFrame();
    virtual void LoadExtraItem();
    virtual void LoadPlayerCards();
    // Shows tab i and hides the others; also the tab buttons' handler.
    virtual void InventoryButtons(int i);

    void ViewThisCard(const CardData& card);
    void ViewThisPart(SpriteData::Category category, int id);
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
    // The owned (id, count) pairs of a part map, sorted by id.
    static std::vector<std::pair<int, int>> SortedById(const PartCountMap& counts);
    // One cell per (id, count) into `tab`, set up with `setup`, its quantity the plain count.
    // Returns the cells made with their part ids, for screens that add their own buttons.
    std::vector<std::pair<InventoryPrefab*, int>> ListParts(const std::vector<std::pair<int, int>>& entries,
                                                            int tab, void (InventoryPrefab::*setup)(int));
};

}  // namespace cs
