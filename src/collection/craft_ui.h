#pragma once
// The exchange screen: every recipe that uses a part the player owns, with each ingredient's
// owned and needed counts. A recipe paid in full is exchanged at once; one the player holds more
// than half the value of can be exchanged after a rewarded video. The new part flies from the
// recipe to `flightTarget` (in the main menu, the bottom bar's Inventory button), both set in
// scene data; without them there is no flight.
#include <memory>
#include <unordered_map>
#include <vector>

#include "collection/inventory_scene.h"
#include "platform/core/event.h"
#include "platform/data/template.h"

namespace cs {

class Button;
class CraftUICell;
class InventoryPrefab;

class CraftUI : public InventoryScene {
  public:
    static constexpr int kRewardedIndex = 2;  // the exchange's rewarded unit
    static constexpr float kFlightSeconds = 1.5f;
    static constexpr float kFlightScale = 0.1f;

    Ref<GameObject> flightTarget;                  // where the new part flies to
    Ref<GameObject> flightLayer;                   // the flying part is made under it (a canvas)
    Ref<GameObject> menuButtons;                   // not read here
    Ref<GameObject> exchangeUI;                    // not read here
    SpriteList craftList;                          // the results on screen, in display order
    std::shared_ptr<Template> craftCellPrefab;     // carries a CraftUICell
    std::vector<Ref<InventoryPrefab>> ingredient;  // not read here
    SpriteDataPtr currentResultItem;               // the result of the rewarded path
    Ref<GameObject> currentItemCell;

    // Parts compared by identity (the record, not its id).
    using CraftSet = std::unordered_map<const SpriteData*, SpriteDataPtr>;

    void LoadPlayerInventory() override;
    // The results of every recipe that uses an owned part (extra items aside), in category and id order.
    void LoadCraftList();
    // Adds to the set the uses of every owned id that source lists.
    void AddToCraftSet(const std::vector<int>& ids, const SpriteList& source, CraftSet& craftSet);
    // Lists the recipes, each cell showing its ingredients as have/need; the exchange button only when
    // all are paid, the video button when more than half the value is. Only the cells near the
    // view are built, and reused as the list scrolls.
    void InstantiateCraftList();
    // Whether a video may pay for the recipe: the owned ingredients are worth more than half of what it
    // needs.
    bool CalculateRewardAvailable(const SpriteData& resultItem) const;
    // The exchange: adds the result and takes the ingredients as one saved action, flies the result to the
    // bottom bar, relists.
    void ProcessCraft(const SpriteDataPtr& resultItem, GameObject* itemCell);
    // The video button: remembers the recipe and plays the rewarded video that pays for it.
    void SetResultItem(const SpriteDataPtr& item, GameObject* itemCell);
    // The video's reward: exchanges the remembered recipe.
    void ProcessCraftWrapper();
    // Flies a copy of the result from its cell to the inventory button of the bottom bar.
    void CraftAnimation(const SpriteData& resultItem, GameObject* ItemCell);

    // The live recipe cell listing this result, the list scrolled to it; null when the list
    // does not hold the result.
    GameObject* CellOf(const SpriteData& resultItem);
    // Whether the list shown now has a recipe to press: one paid in full, or one for a video.
    bool OffersExchange() const;
    // The button of the first such recipe (its exchange button, else its video button), the
    // list scrolled to it; null when there is none.
    Button* FirstOffer();

    // After every exchange, direct or rewarded, with its result (the tutorial follows it).
    Event<const SpriteData&> exchanged;

  protected:
    void OnEnable() override;

  private:
    // What each listed recipe offers, as of its listing (the cells show the same).
    struct Offer {
        bool payable = false;  // every ingredient held
        bool reward = false;   // not payable, and a video may pay
    };
    void BindRecipe(CraftUICell& cell, size_t item);
    // The recipe's ingredient rows, as many as it has, reusing those the cell already holds.
    void ShowIngredients(CraftUICell& cell, const SpriteData& result);
    // The item listing this result; false when the list does not hold it.
    bool ItemOf(const SpriteData& resultItem, size_t& item) const;
    // The cell built for this result now, without scrolling; null when none is.
    GameObject* BuiltCellOf(const SpriteData& resultItem);
    std::vector<Offer> offers_;  // one per craftList entry
};

}  // namespace cs
