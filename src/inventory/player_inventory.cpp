#include "inventory/player_inventory.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "platform/core/log.h"
#include "platform/save/save_store.h"

namespace cs {
namespace {

constexpr const char* kImageKey = "ownImage";
constexpr const char* kImageMatKey = "ownImageMat";
constexpr const char* kBackgroundKey = "ownBackground";
constexpr const char* kFrameKey = "ownFrame";
constexpr const char* kExtraItemKey = "ownExtraItem";
constexpr const char* kCardKey = "ownCard";

}  // namespace

void PlayerInventory::Start() {
    if (gameObject().IsPendingDestroy()) return;  // a second copy, about to go
    LoadPlayerInventory();
}

SaveStore* PlayerInventory::Store() {
    // Installed by the host; without one the collections live in memory only (the engine has
    // said what is missing).
    return engine().Require<SaveStore>();
}

void PlayerInventory::LoadPlayerInventory() {
    imageCounts = LoadDictionary(kImageKey);
    imageMatCounts = LoadDictionary(kImageMatKey);
    backgroundCounts = LoadDictionary(kBackgroundKey);
    frameCounts = LoadDictionary(kFrameKey);
    extraItems = LoadDictionary(kExtraItemKey);
    ownedCards = LoadPlayerCards();
    RebuildIdPool();
    savedIds_.clear();
    for (const CardData& c : ownedCards) savedIds_.push_back(c.cardId);
}

PartCountMap PlayerInventory::LoadDictionary(const std::string& key) {
    SaveStore* store = Store();
    if (!store) return {};
    if (store->KeyExists(key)) {
        // A value that cannot be read is reported by the store and gives an empty map, unsaved.
        return PartCountMap::FromEntries(store->Load(key, IntMap{}));
    }
    PartCountMap empty;
    store->Save(key, empty);
    return empty;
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
    store->Save(kImageKey, imageCounts);
    store->Save(kImageMatKey, imageMatCounts);
    store->Save(kBackgroundKey, backgroundCounts);
    store->Save(kFrameKey, frameCounts);
    store->Save(kExtraItemKey, extraItems);
    store->Save(kCardKey, ownedCards);
}

template <class Self>
auto PlayerInventory::CountsFor(Self& self, SpriteData::Category category, const char** saveKey)
    -> decltype(&self.imageCounts) {
    switch (category) {
        case SpriteData::Category::Img:
            *saveKey = kImageKey;
            return &self.imageCounts;
        case SpriteData::Category::ImgMaterial:
            *saveKey = kImageMatKey;
            return &self.imageMatCounts;
        case SpriteData::Category::Background:
            *saveKey = kBackgroundKey;
            return &self.backgroundCounts;
        case SpriteData::Category::CardFrame:
            *saveKey = kFrameKey;
            return &self.frameCounts;
        case SpriteData::Category::ExtraItem:
            *saveKey = kExtraItemKey;
            return &self.extraItems;
    }
    return nullptr;
}

void PlayerInventory::AddItemToInventory(const SpriteData& item, int count, bool add) {
    const char* key = nullptr;
    PartCountMap* counts = CountsFor(*this, item.category, &key);
    if (!counts) return;
    int id = item.id;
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
        const long long sum = static_cast<long long>(old.value_or(0)) + count;
        counts.Set(itemId, static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
    } else if (old) {
        const long long left = std::max<long long>(static_cast<long long>(*old) - count, 0);
        if (left == 0)
            counts.Remove(itemId);
        else
            counts.Set(itemId, static_cast<int>(std::min<long long>(left, INT_MAX)));
    }
    if (SaveStore* store = Store()) store->Save(saveKey, counts);
}

void PlayerInventory::RebuildIdPool() {
    ids_.Clear();
    for (const CardData& c : ownedCards) ids_.Use(c.cardId);
}

bool PlayerInventory::CardsAsSaved() const {
    if (!ids_.AllDistinct() || savedIds_.size() != ownedCards.size()) return false;
    for (std::size_t i = 0; i < ownedCards.size(); ++i)
        if (ownedCards[i].cardId != savedIds_[i]) return false;
    return true;
}

void PlayerInventory::SaveCards(std::size_t unchangedFront, std::size_t unchangedBack) {
    SaveStore* store = Store();
    if (!store || !store->SaveListChange(kCardKey, ownedCards, unchangedFront, unchangedBack)) {
        savedIds_.assign(1, -1);  // unknown: the next save compares everything
        return;
    }
    if (unchangedFront + unchangedBack == 0 || savedIds_.size() != ownedCards.size()) {
        savedIds_.clear();
        for (const CardData& c : ownedCards) savedIds_.push_back(c.cardId);
    }
}

void PlayerInventory::AddCardtoInventory(CardData& newCard) {
    if (ids_.Total() != ownedCards.size()) RebuildIdPool();  // the list was changed directly
    const bool asSaved = CardsAsSaved();
    const std::size_t before = ownedCards.size();
    newCard.cardId = ids_.SmallestFree();
    ownedCards.push_back(newCard);
    ids_.Use(newCard.cardId);
    if (asSaved) savedIds_.push_back(newCard.cardId);
    SaveCards(asSaved ? before : 0, 0);
}

void PlayerInventory::DeleteCardById(int cardId) {
    if (ids_.Total() != ownedCards.size()) RebuildIdPool();
    if (CardsAsSaved()) {
        // Ids are distinct: at most one card goes, and only it needs writing.
        const std::size_t before = ownedCards.size();
        const auto it = std::find(savedIds_.begin(), savedIds_.end(), cardId);
        const auto at = static_cast<std::size_t>(it - savedIds_.begin());
        if (it != savedIds_.end()) {
            ownedCards.erase(ownedCards.begin() + static_cast<std::ptrdiff_t>(at));
            savedIds_.erase(it);
            ids_.Release(cardId);
        }
        SaveCards(std::min(at, ownedCards.size()), before - std::min(at + 1, before));
        return;
    }
    const std::size_t removed =
        std::erase_if(ownedCards, [cardId](const CardData& c) { return c.cardId == cardId; });
    for (std::size_t i = 0; i < removed; ++i) ids_.Release(cardId);
    SaveCards(0, 0);
}

int PlayerInventory::GetCountPlayerHas(const SpriteData& itemData) const {
    const char* key = nullptr;
    const PartCountMap* counts = CountsFor(*this, itemData.category, &key);
    return counts ? counts->Get(itemData.id) : 0;
}

}  // namespace cs
