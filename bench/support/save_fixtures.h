/*
 * Builds test data from plain counters, with no randomness, so equal arguments give equal cards.
 * One path needs no catalogue and makes cards whose part numbers are mere remainders. The other
 * takes its part and skill ids from a loaded catalogue and writes coins, part counts and cards
 * through the given store.
 */
#pragma once
// Shared by the save and inventory benchmarks: made-up owned cards (their scratch folder is the
// tests' TempDir).
#include <fmt/format.h>

#include <string>
#include <vector>

#include "catalogue/card_data.h"
#include "catalogue/catalogue.h"
#include "catalogue/monster_data.h"
#include "catalogue/pricing.h"
#include "frame/save_keys.h"
#include "platform/save/save_codec.h"
#include "platform/save/save_store.h"
#include "support/temp_dir.h"

namespace cs::bench {

using BenchDir = test::TempDir;

// The differing moduli vary the field combinations: id 50 gives image 10, imageMat 1, background
// 5, frame 0, price 150 and skills 11 and 16.
inline CardData MakeCard(int id) {
    CardData c;
    c.cardId = id;
    c.image = id % 40;
    c.imageMat = id % 7;
    c.background = id % 9;
    c.frame = id % 5;
    c.price = 100 + id % 900;
    c.cardName = fmt::format("Monster {}", id % 40);
    c.skills = std::vector<int>{id % 13, id % 17};
    return c;
}

inline std::vector<CardData> MakeCards(int n) {
    std::vector<CardData> cards;
    cards.reserve(n);
    for (int i = 0; i < n; ++i) cards.push_back(MakeCard(i));
    return cards;
}

// A collection of `cards` cards that the catalogue can show, priced by its rule, and two of
// every part it has: what a long-time player owns.
inline void WriteCollection(SaveStore& store, const Catalogue& catalogue, int cards) {
    auto ids = [](const auto& records) {
        std::vector<int> out;
        for (const auto& r : records) out.push_back(r->id);
        return out;
    };
    const std::vector<int> images = ids(catalogue.illustrations), effects = ids(catalogue.illustMats),
                           backs = ids(catalogue.backgrounds), frames = ids(catalogue.frames),
                           extras = ids(catalogue.extraItems);
    auto owned = [](const std::vector<int>& list) {
        IntMap map;
        for (int id : list) map.emplace_back(id, 2);
        return map;
    };
    store.Save(save_keys::kCoin, 1250);
    // Paired by position with kPartMaps, so the order must match and that array may not have more
    // entries than this one.
    const std::vector<int>* parts[] = {&images, &effects, &backs, &frames, &extras};
    for (size_t k = 0; k < std::size(save_keys::kPartMaps); ++k)
        store.Save(save_keys::kPartMaps[k], owned(*parts[k]));
    std::vector<CardData> made;
    made.reserve(cards);
    for (int i = 0; i < cards; ++i) {
        CardData c;
        c.cardId = i;
        // The remainders need non-empty lists. The divisors make the parts change at different
        // rates: card 25 starts from effect index 8, back 3 and frame 2 before wrapping.
        c.image = images[i % images.size()];
        c.imageMat = effects[(i / 3) % effects.size()];
        c.background = backs[(i / 7) % backs.size()];
        c.frame = frames[(i / 11) % frames.size()];
        c.cardName = catalogue.getMonsterName(c.image);
        // `images` keeps the order of the illustrations, so the same index finds the record behind
        // c.image. Other kinds of illustration leave skills unset.
        if (auto monster =
                std::dynamic_pointer_cast<const MonsterData>(catalogue.illustrations[i % images.size()])) {
            c.skills.emplace();
            // Up to two neighbouring skills, wrapping round: with three skills, card 5 takes
            // indexes 2 and 0.
            for (size_t k = 0; k < monster->skills.size() && k < 2; ++k)
                c.skills->push_back(monster->skills[(i + k) % monster->skills.size()]->id);
        }
        // Priced last, because the rule is handed the card with its parts and skills filled in.
        c.price = PriceWithSkillBonuses(catalogue, c);
        made.push_back(std::move(c));
    }
    store.Save(save_keys::kOwnCard, made);
}

}  // namespace cs::bench
