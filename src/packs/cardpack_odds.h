#pragma once
// The chances a pack's draws give, from the draw's own weights and walk: a pack's odds are shown
// to the player before buying. A chance is the share of r in [0, total] for which the draw's walk
// stops at that entry, so the running sums are the draw's own 32-bit sums.
#include <array>
#include <string>
#include <vector>

#include "catalogue/sprite_data.h"
#include "packs/cardpack.h"

namespace cs {

// One chance per entry (0 to 1, summing to 1); empty for an empty list.
std::vector<double> EntryChances(const Cardpack::Pool& pool);
// The chance of each category (indexed by its value) for one draw from this list.
std::array<double, kCategoryCount> CategoryChances(const Cardpack::Pool& pool);
// Percentages with one decimal ("12.5%") that add up to exactly 100.0% for chances that sum to 1:
// tenths are handed out by largest remainder, so rounding never shows 99.9% or 100.1% in total.
std::vector<std::string> PercentTexts(const std::vector<double>& chances);

}  // namespace cs
