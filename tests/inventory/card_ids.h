#pragma once
// The ids of a list of cards, for comparing lists read back from a save.
#include <vector>

#include "catalogue/card_data.h"

namespace cs::testing {

inline std::vector<int> Ids(const std::vector<CardData>& cards) {
    std::vector<int> ids;
    for (const CardData& c : cards) ids.push_back(c.cardId);
    return ids;
}

}  // namespace cs::testing
