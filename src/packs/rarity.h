#pragma once
// How rare a part looks when a pack deals it. A pack's content sets the bands on its own weights
// (they are relative, so only the pack knows what a small weight is):
//
//   "rarity": {"rare": 3, "veryRare": 1.5}
//
// A part whose weight in the pack is at most "rare" is rare, at most "veryRare" very rare; a pack
// without bands deals only common-looking parts. A part's weight is the sum of its entries' weights,
// since each entry is a way to draw it.
#include <vector>

#include "catalogue/card_pack_content.h"
#include "catalogue/sprite_data.h"

namespace cs {

enum class RarityBand { Common, Rare, VeryRare };

struct RarityBands {
    // Negative: the band is not used.
    float rare = -1.f;
    float veryRare = -1.f;
};

// Very rare at or below `bands.veryRare`, else rare at or below `bands.rare`, else common.
RarityBand BandOf(float weight, const RarityBands& bands);

// The sum of the weights of the entries that deal `part` (0 when none does).
float WeightIn(const std::vector<CardPackContent>& entries, const SpriteData& part);

}  // namespace cs
