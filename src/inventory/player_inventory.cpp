/*
 * Keeps the player's parts and cards in memory and writes each change to the save store. Loading
 * reads five part maps and the card list, repairs entries that cannot be right, sets the originals
 * aside and rebuilds the id pool; the same path runs again after a failed write. Changes to parts
 * save their whole map. Changes to cards go through SaveCards, which is told how many cards at
 * each end are unchanged. cardsAsStored_ says whether such a claim can be relied on, and ids_ must
 * match the ids in ownedCards_ after every change.
 */
#include "inventory/player_inventory.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "catalogue/pricing.h"
#include "catalogue/sprite_repository.h"
#include "frame/save_keys.h"
#include "inventory/saved_inventory_repair.h"
#include "platform/core/log.h"
#include "platform/save/save_codec.h"
#include "platform/save/save_scope.h"
#include "platform/save/save_store.h"

namespace cs {
namespace {

constexpr const char* kImageKey = save_keys::kOwnImage;
constexpr const char* kImageMatKey = save_keys::kOwnImageMat;
constexpr const char* kBackgroundKey = save_keys::kOwnBackground;
constexpr const char* kFrameKey = save_keys::kOwnFrame;
constexpr const char* kExtraItemKey = save_keys::kOwnExtraItem;
constexpr const char* kCardKey = save_keys::kOwnCard;

}  // namespace

void PlayerInventory::Start() {
    if (gameObject().IsPendingDestroy()) return;  // a second copy, about to go
    LoadPlayerInventory();
    // An action whose saves did not reach the disk is undone here too: memory is what the file holds.
    if (SaveStore* store = Store())
        store->OnWriteFailed.Subscribe(*this,
                                       [this](const SaveStore::WriteFailure&) { LoadPlayerInventory(); });
}

SaveStore* PlayerInventory::Store() {
    // Installed by the host; without one the collections live in memory only (the engine has
    // said what is missing).
    return engine().Require<SaveStore>();
}

void PlayerInventory::LoadPlayerInventory() {
    // The empty collections of a first run and any repairs reach the file as one.
    SaveScope scope(Store());  // none without a store
    const Catalogue* catalogue = KnownParts();
    imageCounts_ = LoadRepairedCounts(kImageKey, SpriteData::Category::Img, catalogue);
    imageMatCounts_ = LoadRepairedCounts(kImageMatKey, SpriteData::Category::ImgMaterial, catalogue);
    backgroundCounts_ = LoadRepairedCounts(kBackgroundKey, SpriteData::Category::Background, catalogue);
    frameCounts_ = LoadRepairedCounts(kFrameKey, SpriteData::Category::CardFrame, catalogue);
    extraItems_ = LoadRepairedCounts(kExtraItemKey, SpriteData::Category::ExtraItem, catalogue);
    ownedCards_ = LoadPlayerCards();
    // The list was just read, so memory and file agree; RepairOwnedCards withdraws this if it
    // changes a card.
    cardsAsStored_ = true;
    RepairOwnedCards(catalogue);
    // Filled after the repair, which may replace the list, and cleared first because this method
    // also runs after failed writes.
    ids_.Clear();
    for (const CardData& c : ownedCards_) ids_.Use(c.cardId);
}

PartCountMap PlayerInventory::LoadDictionary(const std::string& key) {
    return PartCountMap::FromEntries(LoadStoredEntries(key));
}

IntMap PlayerInventory::LoadStoredEntries(const std::string& key) {
    SaveStore* store = Store();
    if (!store) return {};
    if (store->KeyExists(key)) {
        // A value that cannot be read is reported by the store and gives an empty map, unsaved.
        return store->Load(key, IntMap{});
    }
    // Writes the empty map on a first run, so that later loads find the key.
    store->Save(key, IntMap{});
    return {};
}

std::vector<CardData> PlayerInventory::LoadPlayerCards() {
    SaveStore* store = Store();
    if (!store) return {};
    if (store->KeyExists(kCardKey)) return store->Load(kCardKey, std::vector<CardData>{});
    std::vector<CardData> empty;
    store->Save(kCardKey, empty);
    return empty;
}

void PlayerInventory::SavePlayerInventory() {
    SaveStore* store = Store();
    if (!store) return;
    // Groups the five maps and the card list into one save.
    SaveScope scope(*store);
    store->Save(kImageKey, imageCounts_);
    store->Save(kImageMatKey, imageMatCounts_);
    store->Save(kBackgroundKey, backgroundCounts_);
    store->Save(kFrameKey, frameCounts_);
    store->Save(kExtraItemKey, extraItems_);
    SaveCards(0, 0);
}

PartCountMap PlayerInventory::LoadRepairedCounts(const std::string& key, SpriteData::Category category,
                                                 const Catalogue* catalogue) {
    // Read as raw entries because a PartCountMap would merge a repeated id into its last count
    // before the repair could notice it.
    const IntMap stored = LoadStoredEntries(key);
    const CountsRepair r = RepairCounts(stored, category, catalogue);
    PartCountMap counts = PartCountMap::FromEntries(r.kept);  // in saved order, as the next run will load it
    // A sound map is not written back.
    if (!r.Changed()) return counts;
    Log::Error(fmt::format("Saved '{}' held entries no play can give ({}); the repaired value is saved", key,
                           r.Describe()));
    SaveStore* store = Store();
    if (!store) return counts;
    // Everything set aside is handed over before the repaired map replaces the stored value below.
    if (!r.unknown.empty()) {
        nlohmann::json aside = nlohmann::json::object();
        for (const auto& [id, count] : r.unknown) aside[std::to_string(id)] = count;
        store->KeepAside(key, "map entries", aside.dump(), "part ids the catalogue does not have");
    }
    if (!r.repeated.empty()) {
        // An object cannot show one id twice: the stored map as its [id, count] pairs.
        store->KeepAside(key, "map entries", nlohmann::json(stored).dump(), "a part id given more than once");
    }
    store->Save(key, counts);
    return counts;
}

void PlayerInventory::RepairOwnedCards(const Catalogue* catalogue) {
    CardsRepair r = RepairCards(ownedCards_, catalogue);
    if (!r.Changed()) return;
    Log::Error(fmt::format("Saved '{}' held cards no play can give ({}); the list is saved again", kCardKey,
                           r.Describe()));
    if (SaveStore* store = Store()) {
        // Each changed card is kept in its stored form before the new list is saved over it. The
        // note for a card that was dropped includes its price.
        for (const CardChange& c : r.changes)
            store->KeepAside(kCardKey, "list item", SaveCodec<CardData>::Encode(c.stored).dump(),
                             c.setAside ? fmt::format("a card that cannot be repaired ({}); its price was {}",
                                                      c.what, c.stored.price)
                                        : fmt::format("a card repaired on load ({})", c.what));
    }
    // The list is moved out of r only now, after its changes have been read.
    ownedCards_ = std::move(r.cards);
    // Positions in memory no longer match the file, so the list cannot be saved as a partial
    // change.
    cardsAsStored_ = false;
    SaveCards(0, 0);
}

// Gives the catalogue against which saved ids are judged, or null when there is nothing to judge
// by. A catalogue with every list empty counts as none, since all owned parts would look unknown
// against it.
const Catalogue* PlayerInventory::KnownParts() {
    // Without content (a test of the inventory alone) no id can be judged.
    const SpriteRepository* repository = SpriteRepository::Instance();
    if (!repository) return nullptr;
    const Catalogue& catalogue = repository->catalogue();
    // Goes through the category values from 0 up to ExtraItem; a category placed after that one
    // would not be looked at.
    for (int c = 0; c <= static_cast<int>(SpriteData::Category::ExtraItem); ++c)
        if (!catalogue.ListOf(static_cast<SpriteData::Category>(c)).empty()) return &catalogue;
    return nullptr;
}

// Pairs a category with its map and its save key. Self lets const and non-const callers share the
// switch, and the returned pointer is const when the inventory is. A value outside the categories
// gives null and leaves saveKey as it was.
template <class Self>
auto PlayerInventory::CountsFor(Self& self, SpriteData::Category category, const char** saveKey)
    -> decltype(&self.imageCounts_) {
    switch (category) {
        case SpriteData::Category::Img:
            *saveKey = kImageKey;
            return &self.imageCounts_;
        case SpriteData::Category::ImgMaterial:
            *saveKey = kImageMatKey;
            return &self.imageMatCounts_;
        case SpriteData::Category::Background:
            *saveKey = kBackgroundKey;
            return &self.backgroundCounts_;
        case SpriteData::Category::CardFrame:
            *saveKey = kFrameKey;
            return &self.frameCounts_;
        case SpriteData::Category::ExtraItem:
            *saveKey = kExtraItemKey;
            return &self.extraItems_;
    }
    return nullptr;
}

const PartCountMap* PlayerInventory::countsOf(SpriteData::Category category) const {
    const char* key = nullptr;
    return CountsFor(*this, category, &key);
}

void PlayerInventory::AddItemToInventory(const SpriteData& item, int count, bool add) {
    const char* key = nullptr;
    PartCountMap* counts = CountsFor(*this, item.category, &key);
    if (!counts) return;
    int id = item.id;
    // A bundle stands for a number of another part: its own count replaces the caller's. A bundle
    // of 5 of part 12 changes part 12 by 5, in the map of the bundle's category.
    if (item.IsBundle()) {
        id = item.bundle->item;
        count = item.bundle->count;
    }
    UpdateItemCount(*counts, key, id, count, add);
}

void PlayerInventory::UpdateItemCount(PartCountMap& counts, const std::string& saveKey, int itemId, int count,
                                      bool add) {
    const std::optional<int> old = counts.TryGet(itemId);
    if (add) {
        // Saturates rather than wrapping round to a negative count.
        counts.Set(itemId, AddSaturated(old.value_or(0), count));
    } else if (old) {
        // Computed in long long so that the subtraction cannot overflow. Owning 3 and removing 5
        // gives -2, raised to 0, and the entry is removed instead of staying with a count of 0.
        const long long left = std::max<long long>(static_cast<long long>(*old) - count, 0);
        if (left == 0)
            counts.Remove(itemId);
        else
            counts.Set(itemId, static_cast<int>(std::min<long long>(left, INT_MAX)));
    }
    // The map is saved even when there was no entry to take from.
    if (SaveStore* store = Store()) store->Save(saveKey, counts);
}

// Saves the card list. The arguments are how many cards at the front and at the back are the same
// as in the stored list; 0 and 0 claim nothing.
void PlayerInventory::SaveCards(std::size_t unchangedFront, std::size_t unchangedBack) {
    // After a re-sort or a repair the caller's counts describe a list the file does not hold, so
    // they are dropped.
    if (!cardsAsStored_) unchangedFront = unchangedBack = 0;
    SaveStore* store = Store();
    // Cards are told apart by their ids: after a re-sort the save stores the new order, not every card.
    cardsAsStored_ = store && store->SaveListChange(kCardKey, ownedCards_, unchangedFront, unchangedBack,
                                                    [](const CardData& c) { return c.cardId; });
}

// Adds a copy of the card at the end. The chosen id is also written into the caller's card.
void PlayerInventory::AddCardtoInventory(CardData& newCard) {
    const std::size_t before = ownedCards_.size();
    // With ids 0, 1 and 3 in use the new card gets 2, so an id can come back after its card was
    // deleted.
    newCard.cardId = ids_.SmallestFree();
    ownedCards_.push_back(newCard);
    ids_.Use(newCard.cardId);
    // All cards before the new one are unchanged: with 4 owned, the call is SaveCards(4, 0).
    SaveCards(before, 0);
}

void PlayerInventory::DeleteCardById(int cardId) {
    // Ids are distinct: at most one card goes, and only it needs writing.
    const auto it = std::find_if(ownedCards_.begin(), ownedCards_.end(),
                                 [cardId](const CardData& c) { return c.cardId == cardId; });
    const std::size_t before = ownedCards_.size();
    if (it == ownedCards_.end()) {
        // No card goes, but a new order from an earlier sort is still written here, because
        // SaveCards then ignores the claim.
        SaveCards(before, 0);
        return;
    }
    // The position is taken before the erase, which invalidates the iterator.
    const auto at = static_cast<std::size_t>(it - ownedCards_.begin());
    ownedCards_.erase(it);
    ids_.Release(cardId);
    // Deleting position 1 of 5 leaves 1 card unchanged in front and 5 - 1 - 1 = 3 behind.
    SaveCards(at, before - at - 1);
}

// Sorts in memory only; the new order reaches the file with the next SaveCards. Cards of equal
// price may change places among themselves when a sort is needed.
void PlayerInventory::SortCardsByPriceDescending() {
    const auto dearerFirst = [](const CardData& a, const CardData& b) { return b.price < a.price; };
    // A list already in order stays as stored, so the next change writes only what it touches.
    if (std::is_sorted(ownedCards_.begin(), ownedCards_.end(), dearerFirst)) return;
    std::sort(ownedCards_.begin(), ownedCards_.end(), dearerFirst);
    cardsAsStored_ = false;
}

int PlayerInventory::GetCountPlayerHas(const SpriteData& itemData) const {
    const char* key = nullptr;
    const PartCountMap* counts = CountsFor(*this, itemData.category, &key);
    // An unknown category and a part without an entry both count as 0.
    return counts ? counts->Get(itemData.id) : 0;
}

}  // namespace cs
