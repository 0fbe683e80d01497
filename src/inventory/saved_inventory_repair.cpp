/*
 * Turns a stored inventory into one the game can use and reports what it changed, without touching
 * its input. Part maps go through one pass that sorts entries into kept, dropped, unknown and
 * repeated. Cards go through two: first the contents of each card are repaired or the card is set
 * aside, then clashing cardIds among the remaining cards are renumbered. The Describe methods turn
 * either result into one log text; saving is left to the caller, guided by Changed().
 */
#include "inventory/saved_inventory_repair.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "catalogue/catalogue.h"
#include "inventory/card_id_pool.h"

namespace cs {
namespace {

// Pairs are written as "id (count)", so the entries 5 with -3 and 7 with 0 give "5 (-3), 7 (0)".
std::string Listed(const IntMap& entries) {
    std::string text;
    for (const auto& [id, count] : entries)
        text += fmt::format("{}{} ({})", text.empty() ? "" : ", ", id, count);
    return text;
}

void Join(std::string& text, const std::string& more) {
    if (!text.empty()) text += "; ";
    text += more;
}

// What a card part the catalogue lost becomes: the plain record 0 of its category, or nothing.
struct PartSlot {
    SpriteData::Category category;
    int CardData::*field;
    const char* name;
    bool hasPlain;  // the category has a plain record 0 to stand in
};
constexpr PartSlot kCardParts[] = {
    {SpriteData::Category::Img, &CardData::image, "illustration", false},
    {SpriteData::Category::ImgMaterial, &CardData::imageMat, "effect", true},
    {SpriteData::Category::Background, &CardData::background, "background", true},
    {SpriteData::Category::CardFrame, &CardData::frame, "frame", false},
};

// Repairs the parts, skills and price of one card; the changes are added to `what`. False when no
// valid card can be made of it.
bool RepairCard(CardData& card, const Catalogue* catalogue, std::string& what) {
    if (catalogue) {
        for (const PartSlot& slot : kCardParts) {
            const int id = card.*slot.field;
            if (catalogue->FindRecord(slot.category, id)) continue;
            // The plain record itself has to be in the catalogue; otherwise the repair would swap
            // one unknown id for another.
            if (!slot.hasPlain || !catalogue->FindRecord(slot.category, 0)) {
                Join(what, fmt::format("{} {} is not in the catalogue", slot.name, id));
                return false;
            }
            Join(what, fmt::format("{} {}, which the catalogue does not have, became the plain {} 0",
                                   slot.name, id, slot.name));
            card.*slot.field = 0;
        }
    }
    if (card.skills) {
        std::vector<int> kept, dropped;
        // The first kMaxCardSkills known, distinct skills win, in saved order: 4, 4, 9, 7, all
        // known, keeps 4 and 9 and drops 4 and 7.
        for (int s : *card.skills) {
            const bool known = !catalogue || catalogue->getSkillByID(s);
            if (known && kept.size() < kMaxCardSkills && std::find(kept.begin(), kept.end(), s) == kept.end())
                kept.push_back(s);
            else
                dropped.push_back(s);
        }
        // A list with nothing dropped stays as stored. One that loses all its skills becomes an
        // empty list, not an absent one.
        if (!dropped.empty()) {
            Join(what, fmt::format("skill(s) {} dropped (unknown, repeated or beyond {})",
                                   fmt::join(dropped, ", "), kMaxCardSkills));
            card.skills = std::move(kept);
        }
    }
    if (card.price < 0) {
        Join(what, fmt::format("price {} became 0", card.price));
        card.price = 0;
    }
    return true;
}

}  // namespace

std::string CountsRepair::Describe() const {
    std::string what;
    if (!notOwned.empty()) Join(what, "counts below one for part(s) " + Listed(notOwned) + ", dropped");
    if (!unknown.empty())
        Join(what, "part(s) the catalogue does not have " + Listed(unknown) + ", kept in damaged_values");
    if (!repeated.empty())
        Join(what, "part(s) given more than once " + Listed(repeated) +
                       ", each kept once with its largest count (the stored map is in damaged_values)");
    return what;
}

CountsRepair RepairCounts(const IntMap& stored, SpriteData::Category category, const Catalogue* catalogue) {
    CountsRepair r;
    // Holds positions, not pointers, because `kept` may reallocate while it grows.
    std::unordered_map<int, std::size_t> at;  // id -> its place in kept
    for (const auto& [id, count] : stored) {
        // The count is tested before the id, so an unknown part with count 0 is dropped as not
        // owned rather than set aside, and such an entry never counts as a repeat.
        if (count <= 0) {
            r.notOwned.emplace_back(id, count);
        } else if (catalogue && !catalogue->FindRecord(category, id)) {
            r.unknown.emplace_back(id, count);
        } else if (auto it = at.find(id); it != at.end()) {
            // The largest count wins; counts are not summed. Entries 5 (2), 7 (1), 5 (4) give kept
            // 5 (4), 7 (1), and `repeated` lists 5 (4).
            r.repeated.emplace_back(id, count);
            r.kept[it->second].second = std::max(r.kept[it->second].second, count);
        } else {
            at.emplace(id, r.kept.size());
            r.kept.emplace_back(id, count);
        }
    }
    return r;
}

std::string CardsRepair::Describe() const {
    std::string what;
    for (const CardChange& c : changes)
        Join(what, c.setAside ? fmt::format("{}: set aside in damaged_values (it was worth {} coins)", c.what,
                                            c.stored.price)
                              : c.what);
    if (renumbered > 0)
        Join(what,
             fmt::format("one cardId given to several cards or below 0 (id {}): {} card(s) get fresh ids",
                         fmt::join(sharedIds, ", "), renumbered));
    return what;
}

CardsRepair RepairCards(const std::vector<CardData>& stored, const Catalogue* catalogue) {
    CardsRepair r;
    for (const CardData& card : stored) {
        CardData repaired = card;
        std::string what;
        const bool valid = RepairCard(repaired, catalogue, what);
        // RepairCard adds a message before it returns false, so a card that leaves the list always
        // has an entry here, with its stored form intact.
        if (!what.empty()) r.changes.push_back({card, fmt::format("card {}: {}", card.cardId, what), !valid});
        if (valid) r.cards.push_back(std::move(repaired));
    }
    CardIdPool ids;
    // Ids of the remaining cards are registered before any is renumbered. With ids 0, 0, 1 the
    // second card must not be given 1, which the third card holds. Cards set aside reserve
    // nothing.
    for (const CardData& c : r.cards) ids.Use(c.cardId);
    std::unordered_set<int> seen;
    for (CardData& card : r.cards) {
        if (card.cardId >= 0 && seen.insert(card.cardId).second) continue;
        // Each clashing id is listed once however many cards share it: three cards with id 3 give
        // one entry here and `renumbered` 2.
        if (std::find(r.sharedIds.begin(), r.sharedIds.end(), card.cardId) == r.sharedIds.end())
            r.sharedIds.push_back(card.cardId);
        // As if just added: the smallest id no other card holds.
        ids.Release(card.cardId);
        card.cardId = ids.SmallestFree();
        ids.Use(card.cardId);
        seen.insert(card.cardId);
        ++r.renumbered;
    }
    return r;
}

}  // namespace cs
