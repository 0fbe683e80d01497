#pragma once
// What a stored inventory becomes when the game loads it: entries no play can produce, and parts a
// content update removed, are repaired the same way by the game's load and by `save export`, so
// that an exported save is the one the game plays and imports again.
#include <cstddef>
#include <string>
#include <vector>

#include "catalogue/card_data.h"
#include "catalogue/sprite_data.h"
#include "platform/save/save_store.h"

namespace cs {

class Catalogue;

// The card maker and the trading table give a card at most two skills, each once.
inline constexpr std::size_t kMaxCardSkills = 2;

struct CountsRepair {
    IntMap kept;      // in saved order
    IntMap notOwned;  // counts below one: dropped
    IntMap unknown;   // ids the catalogue does not have: set aside
    IntMap
        repeated;  // later entries of an id given before: the id keeps its first place and its largest count
    // Whether any entry was dropped, set aside or merged (and the map must be saved again).
    bool Changed() const { return !notOwned.empty() || !unknown.empty() || !repeated.empty(); }
    // "counts below one for part(s) 5 (-3), dropped; ..." for the log line.
    std::string Describe() const;
};

// `catalogue` null: no content is loaded and no id is judged unknown.
CountsRepair RepairCounts(const IntMap& stored, SpriteData::Category category, const Catalogue* catalogue);

struct CardChange {
    CardData stored;   // the card as it was saved
    std::string what;  // "card 3: effect 41, which the catalogue does not have, became the plain effect 0"
    bool setAside = false;  // no valid card could be made of it: it left the list
};

struct CardsRepair {
    std::vector<CardData> cards;      // the valid cards, in saved order
    std::vector<CardChange> changes;  // each card that was changed or set aside, in saved order
    std::vector<int> sharedIds;       // ids several cards had (or below 0); the later cards got fresh ones
    std::size_t renumbered = 0;
    // Whether anything was repaired or renumbered (and must be saved again).
    bool Changed() const { return !changes.empty() || renumbered > 0; }
    // One text for the log line naming every repair.
    std::string Describe() const;
};

// A part the catalogue lost: an effect or a background becomes the plain one (id 0) when the
// catalogue has it; an illustration or a frame has no stand-in, and the card is set aside. Unknown
// and repeated skills are dropped and at most kMaxCardSkills kept; a price below 0 becomes 0. A
// cardId given twice (or below 0) is kept by its first card; each later one takes the smallest free id.
CardsRepair RepairCards(const std::vector<CardData>& stored, const Catalogue* catalogue);

}  // namespace cs
