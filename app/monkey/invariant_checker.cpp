/*
 * Checks the running game against the catalogue and against its own save file. Check goes through
 * its tests in a fixed order and returns at the first fault, so later tests may rely on earlier
 * ones. Parts and cards are put in id order on both sides before they are compared, because their
 * order is not part of what must hold. Nothing here changes the game's state.
 */
#include "monkey/invariant_checker.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "catalogue/catalogue.h"
#include "frame/game_manager.h"
#include "frame/save_keys.h"
#include "inventory/player_inventory.h"
#include "platform/core/destroyed_call_check.h"
#include "platform/core/engine.h"
#include "platform/save/save_codec.h"
#include "platform/save/save_store.h"

namespace cs::monkey {
namespace {

// Works on its own copy, so the caller's entries keep their order.
IntMap Sorted(IntMap m) {
    std::sort(m.begin(), m.end());
    return m;
}

// Turns the live counts into the type the save is loaded as, in the same order, so that a plain
// comparison works.
IntMap Entries(const PartCountMap& counts) {
    IntMap out;
    for (const auto& [id, count] : counts) out.emplace_back(id, count);
    return Sorted(std::move(out));
}

std::string Show(const IntMap& m) {
    std::string out = "{";
    // The text starts as a lone brace, so a size above 1 means an entry is already there and a
    // comma is due: {3: 1, 7: 2}.
    for (const auto& [id, count] : m) out += fmt::format("{}{}: {}", out.size() > 1 ? ", " : "", id, count);
    return out + "}";
}

std::vector<CardData> ById(std::vector<CardData> cards) {
    // Stable, so cards sharing a cardId, which the file might hold, keep their order and the
    // result is the same each time.
    std::stable_sort(cards.begin(), cards.end(),
                     [](const CardData& a, const CardData& b) { return a.cardId < b.cardId; });
    return cards;
}

// Both sides are shown in the save's own encoding, so their texts can be compared field by field.
std::string Show(const CardData& card) {
    return SaveCodec<CardData>::Encode(card).dump();
}

// The first card, by cardId, that memory and the file do not share or hold differently.
std::string FirstDifference(const std::vector<CardData>& inMemory, const std::vector<CardData>& onFile) {
    // Walks both lists in step, which needs them sorted by cardId. With 1, 3 in memory and 1, 2, 3
    // on file, card 1 matches, then 2 < 3 tells that card 2 is only in the save file.
    std::size_t m = 0, f = 0;
    while (m < inMemory.size() || f < onFile.size()) {
        // The end of the file's list is tested first, so onFile[f] is not read past it; the loop
        // condition then guarantees that inMemory[m] exists.
        if (f == onFile.size() || (m < inMemory.size() && inMemory[m].cardId < onFile[f].cardId))
            return fmt::format("card {} is only in memory: {}", inMemory[m].cardId, Show(inMemory[m]));
        if (m == inMemory.size() || onFile[f].cardId < inMemory[m].cardId)
            return fmt::format("card {} is only in the save file: {}", onFile[f].cardId, Show(onFile[f]));
        // Neither id is smaller here, so both entries are the same card and only its contents can
        // differ.
        if (inMemory[m] != onFile[f])
            return fmt::format("card {} is {} in memory but {} in the save file", inMemory[m].cardId,
                               Show(inMemory[m]), Show(onFile[f]));
        ++m;
        ++f;
    }
    return "the cards are the same";  // not reached: the lists differ
}

}  // namespace

InvariantChecker::InvariantChecker(const Catalogue& catalogue, const std::string& savePath)
    : catalogue_(catalogue), file_(std::make_unique<SaveStore>(savePath, SaveStore::Access::Watch)) {}

InvariantChecker::~InvariantChecker() = default;

std::optional<std::string> InvariantChecker::Check(Engine& engine) {
    if (DestroyedCallCheck::Count() > 0)
        return "a call reached a destroyed object: " + DestroyedCallCheck::FirstReport();
    // Either manager may not be made yet (the first frame) or be gone between engines.
    auto* gm = engine.FindObjectOfType<GameManager>();
    // Stays null when there is no manager or its balance is not made yet; both coin tests are then
    // skipped.
    const std::shared_ptr<ObservableInt> coin = gm ? gm->_coin : nullptr;
    if (coin && coin->Value() < 0) return fmt::format("the coin balance is {}", coin->Value());
    if (auto* inv = engine.FindObjectOfType<PlayerInventory>()) {
        if (auto fault = CheckParts(*inv)) return fault;
        if (auto fault = CheckCards(*inv)) return fault;
    }
    return coin ? CheckSavedCoins(coin->Value()) : std::nullopt;
}

std::optional<std::string> InvariantChecker::CheckParts(const PlayerInventory& inv) {
    // The index picks both the save key and the category, so kPartMaps must keep the order of
    // SpriteData::Category.
    for (int category = 0; category < 5; ++category) {
        const char* key = save_keys::kPartMaps[static_cast<size_t>(category)];
        const PartCountMap& counts = *inv.countsOf(static_cast<SpriteData::Category>(category));
        for (const auto& [id, count] : counts) {
            // Zero is a fault too: a part that is used up has to leave the map, not stay in it.
            if (count <= 0) return fmt::format("\"{}\" holds part {} with count {}", key, id, count);
            if (!catalogue_.FindRecord(static_cast<SpriteData::Category>(category), id))
                return fmt::format("\"{}\" holds part {}, which the catalogue does not have", key, id);
        }
        const IntMap inMemory = Entries(counts);
        // A key the file lacks loads as an empty map, which matches a category with nothing owned.
        const IntMap onFile = Sorted(file_->Load<IntMap>(key, {}));
        if (inMemory != onFile)
            return fmt::format("\"{}\" is {} in memory but {} in the save file", key, Show(inMemory),
                               Show(onFile));
    }
    return std::nullopt;
}

std::optional<std::string> InvariantChecker::CheckCards(const PlayerInventory& inv) {
    std::set<int> ids;
    for (const CardData& card : inv.ownedCards()) {
        // Must come before the comparison below, whose walk pairs cards by cardId and expects each
        // id once in memory.
        if (!ids.insert(card.cardId).second)
            return fmt::format("two owned cards have cardId {}", card.cardId);
        if (auto problems = catalogue_.CardProblems(card); !problems.empty())
            return fmt::format("card {}: {}", card.cardId, problems.front());
    }
    // The sell screen reorders the list in memory and the next save stores the order: compare
    // the cards, not their order.
    const std::vector<CardData> inMemory = ById(inv.ownedCards());
    const std::vector<CardData> onFile = ById(file_->Load<std::vector<CardData>>(save_keys::kOwnCard, {}));
    if (inMemory != onFile)
        return fmt::format("\"{}\" holds {} cards in memory and {} in the save file: {}", save_keys::kOwnCard,
                           inMemory.size(), onFile.size(), FirstDifference(inMemory, onFile));
    return std::nullopt;
}

std::optional<std::string> InvariantChecker::CheckSavedCoins(int inMemory) {
    // A file without the key counts as holding the first-run balance, so a new game that has not
    // saved its coins yet still passes.
    const int onFile = file_->Load<int>(save_keys::kCoin, GameManager::kFirstRunCoins);
    if (onFile != inMemory)
        return fmt::format("the balance is {} in memory but {} in the save file", inMemory, onFile);
    return std::nullopt;
}

}  // namespace cs::monkey
