#pragma once
// Everything the player owns: part counts per category and the made or traded cards. Loaded once
// at start-up; every change saves the collection it changed before returning.
#include <string>
#include <vector>

#include "catalogue/card_data.h"
#include "catalogue/sprite_data.h"
#include "frame/singleton.h"
#include "inventory/card_id_pool.h"
#include "inventory/part_count_map.h"

namespace cs {

class SaveStore;

class PlayerInventory : public SingletonPersistent<PlayerInventory> {
  public:
    // Read freely; change only through the operations below.
    PartCountMap imageCounts;          // "ownImage"
    PartCountMap imageMatCounts;       // "ownImageMat"
    PartCountMap backgroundCounts;     // "ownBackground"
    PartCountMap frameCounts;          // "ownFrame"
    PartCountMap extraItems;           // "ownExtraItem"
    std::vector<CardData> ownedCards;  // "ownCard", in the order they were added

    void LoadPlayerInventory();
    PartCountMap LoadDictionary(const std::string& key);
    std::vector<CardData> LoadPlayerCards();
    void SavePlayerInventory();

    // Adds or removes `count` of a part; a bundle extra item changes the item it names instead.
    void AddItemToInventory(const SpriteData& item, int count, bool add);
    void UpdateItemCount(PartCountMap& counts, const std::string& saveKey, int itemId, int count, bool add);
    // Gives the card the smallest free cardId (also on the caller's record), appends it, saves.
    void AddCardtoInventory(CardData& newCard);
    void DeleteCardById(int cardId);
    int GetCountPlayerHas(const SpriteData& itemData) const;

  protected:
    void Start() override;

  private:
    // The host's store; null when none is installed (the collections then live in memory only).
    SaveStore* Store();
    // The map and save key of a category; null for a value outside the five categories.
    template <class Self>
    static auto CountsFor(Self& self, SpriteData::Category category, const char** saveKey)
        -> decltype(&self.imageCounts);
    void RebuildIdPool();
    // ownedCards is card for card what was last stored (a screen may have re-sorted it since).
    bool CardsAsSaved() const;
    // Stores ownedCards; `unchangedFront` / `unchangedBack` cards are known to be stored already.
    void SaveCards(std::size_t unchangedFront, std::size_t unchangedBack);

    CardIdPool ids_;
    std::vector<int> savedIds_;  // cardIds in the order last stored
};

}  // namespace cs
