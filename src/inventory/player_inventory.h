#pragma once
// Everything the player owns: part counts per category and the made or traded cards. Loaded once
// at start-up; every change saves the collection it changed before returning.
//
// Screens read the collections through the accessors; only the operations below change them, so
// that an entry exists only while its count is above zero, every owned card has its own cardId,
// and the save holds what memory holds. A save holding an impossible inventory is repaired when
// it is loaded (see LoadPlayerInventory).
#include <string>
#include <vector>

#include "catalogue/card_data.h"
#include "catalogue/sprite_data.h"
#include "frame/singleton.h"
#include "inventory/card_id_pool.h"
#include "inventory/part_count_map.h"
#include "platform/save/save_store.h"

namespace cs {

class Catalogue;
class SaveStore;

class PlayerInventory : public SingletonPersistent<PlayerInventory> {
  public:
    const PartCountMap& imageCounts() const { return imageCounts_; }            // "ownImage"
    const PartCountMap& imageMatCounts() const { return imageMatCounts_; }      // "ownImageMat"
    const PartCountMap& backgroundCounts() const { return backgroundCounts_; }  // "ownBackground"
    const PartCountMap& frameCounts() const { return frameCounts_; }            // "ownFrame"
    const PartCountMap& extraItems() const { return extraItems_; }              // "ownExtraItem"
    // The counts of one category; null for a value outside the five.
    const PartCountMap* countsOf(SpriteData::Category category) const;
    const std::vector<CardData>& ownedCards() const { return ownedCards_; }  // "ownCard"

    // Loads the six collections; entries no play can produce (a count below one, a part the
    // catalogue does not have, an id given twice, a card using a part the catalogue lost) are
    // repaired, logged once and saved repaired (saved_inventory_repair.h).
    void LoadPlayerInventory();
    // The part counts saved under `key` as stored, unrepaired; a missing key is saved empty first.
    PartCountMap LoadDictionary(const std::string& key);
    // The cards saved under "ownCard" as stored, unrepaired; a missing key is saved empty first.
    std::vector<CardData> LoadPlayerCards();
    // Saves the five part maps and the cards as one action.
    void SavePlayerInventory();

    // Adds or removes `count` of a part; a bundle extra item changes the item it names instead.
    void AddItemToInventory(const SpriteData& item, int count, bool add);
    // Gives the card the smallest free cardId (also on the caller's record), appends it, saves.
    void AddCardtoInventory(CardData& newCard);
    // Removes the card with that cardId, frees its id and saves the cards; an unknown id removes nothing.
    void DeleteCardById(int cardId);
    // How many of that part (or extra item) the player owns; 0 when none.
    int GetCountPlayerHas(const SpriteData& itemData) const;

    // The sell screen's order: the card list itself sorted by price, most expensive first (equal
    // prices in no set order). Every later reader sees it, and the next save of the cards stores it.
    void SortCardsByPriceDescending();

  protected:
    void Start() override;

  private:
    // The host's store; null when none is installed (the collections then live in memory only).
    SaveStore* Store();
    // The map and save key of a category; null for a value outside the five categories.
    template <class Self>
    static auto CountsFor(Self& self, SpriteData::Category category, const char** saveKey)
        -> decltype(&self.imageCounts_);
    void UpdateItemCount(PartCountMap& counts, const std::string& saveKey, int itemId, int count, bool add);
    // Stores ownedCards_; `unchangedFront` / `unchangedBack` cards are known to be stored already.
    void SaveCards(std::size_t unchangedFront, std::size_t unchangedBack);

    // The stored entries of a part map as saved (an id may be there twice); a missing key is stored empty.
    IntMap LoadStoredEntries(const std::string& key);
    // Load-time repairs (saved_inventory_repair.h); each logs once and saves what it repaired.
    PartCountMap LoadRepairedCounts(const std::string& key, SpriteData::Category category,
                                    const Catalogue* catalogue);
    void RepairOwnedCards(const Catalogue* catalogue);
    // The catalogue that judges part ids, or null when no content is loaded.
    static const Catalogue* KnownParts();

    PartCountMap imageCounts_;
    PartCountMap imageMatCounts_;
    PartCountMap backgroundCounts_;
    PartCountMap frameCounts_;
    PartCountMap extraItems_;
    std::vector<CardData> ownedCards_;  // in the order they were added, or the sell screen's

    CardIdPool ids_;  // the cardIds of ownedCards_
    // ownedCards_ is, card for card, what was last stored: a save need only write what changed.
    bool cardsAsStored_ = false;
};

}  // namespace cs
