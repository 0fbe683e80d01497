/*
 * Sums a part's weight over a pack's entries and sorts weights into rarity bands.
 */
#include "packs/rarity.h"

namespace cs {

RarityBand BandOf(float weight, const RarityBands& bands) {
    // Tested before rare because such a weight passes both limits: with rare 3 and veryRare 1.5, a
    // weight of 1.5 would otherwise come out Rare.
    if (bands.veryRare >= 0.f && weight <= bands.veryRare) return RarityBand::VeryRare;
    if (bands.rare >= 0.f && weight <= bands.rare) return RarityBand::Rare;
    return RarityBand::Common;
}

float WeightIn(const std::vector<CardPackContent>& entries, const SpriteData& part) {
    float sum = 0.f;
    for (const CardPackContent& e : entries)
        if (e.content && e.content->category == part.category && e.content->id == part.id)
            sum += e.probability;
    return sum;
}

}  // namespace cs
