#pragma once
// Shared by the save and inventory benchmarks: made-up owned cards (their scratch folder is the
// tests' TempDir).
#include <fmt/format.h>

#include <string>
#include <vector>

#include "catalogue/card_data.h"
#include "support/temp_dir.h"

namespace cs::bench {

using BenchDir = test::TempDir;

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

}  // namespace cs::bench
