/*
 * Turns the weights of a draw pool into the numbers a player reads. EntryChances measures how much
 * of the draw's range each entry takes, CategoryChances adds those shares up by category, and
 * PercentTexts turns a list of chances into texts. Results stay in input order or are indexed by
 * category value, so callers match them up by index alone.
 */
#include "packs/cardpack_odds.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace cs {

std::vector<double> EntryChances(const Cardpack::Pool& pool) {
    std::vector<double> out(pool.size(), 0.0);
    if (pool.empty()) return out;
    const float total = Cardpack::CalculateTotalProbability(pool);
    // Written as a negation so that a NaN total also ends here and never reaches the division
    // below.
    if (!(total > 0.f)) {
        // r can only be 0: the walk stops where it stops for 0.
        out[static_cast<size_t>(Cardpack::PickIndex(pool, 0.f))] = 1.0;
        return out;
    }
    float running = 0.f;
    double reached = 0.0;  // r up to here is taken by earlier entries
    for (size_t i = 0; i < pool.size(); ++i) {
        running += pool[i].probability;
        // Capped at total, so rounding in the running sum cannot push the shares past 1. Weights
        // 1, 0, 3 give upTo 1, 1, 4 and chances 0.25, 0, 0.75: an entry that does not raise the
        // sum gets nothing.
        const double upTo = std::min<double>(running, total);
        if (upTo > reached) {
            out[i] = (upTo - reached) / total;
            reached = upTo;
        }
    }
    return out;
}

std::array<double, kCategoryCount> CategoryChances(const Cardpack::Pool& pool) {
    std::array<double, kCategoryCount> out{};
    const std::vector<double> chances = EntryChances(pool);
    for (size_t i = 0; i < pool.size(); ++i) {
        // An entry without content, or with a category outside the table, is left out, so the
        // result can then sum to less than 1.
        const int c = pool[i].content ? static_cast<int>(pool[i].content->category) : -1;
        if (c >= 0 && c < kCategoryCount) out[static_cast<size_t>(c)] += chances[i];
    }
    return out;
}

std::vector<std::string> PercentTexts(const std::vector<double>& chances) {
    const double sum = std::accumulate(chances.begin(), chances.end(), 0.0);
    std::vector<long long> tenths(chances.size());
    std::vector<std::pair<double, size_t>> remainders;
    long long given = 0;
    for (size_t i = 0; i < chances.size(); ++i) {
        // Dividing by the sum makes the tenths add up whatever the input's scale. Three equal
        // chances give 333.33 each, so 999 are given and the first entry takes the last one:
        // 33.4%, 33.3%, 33.3%.
        const double exact = sum > 0 ? chances[i] / sum * 1000.0 : 0.0;
        tenths[i] = static_cast<long long>(std::floor(exact));
        given += tenths[i];
        remainders.emplace_back(exact - static_cast<double>(tenths[i]), i);
    }
    // Ties go to the earlier entry, so equal chances read the same every time.
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    const long long wanted = sum > 0 ? 1000 : 0;
    for (size_t k = 0; given < wanted && k < remainders.size(); ++k, ++given) ++tenths[remainders[k].second];
    std::vector<std::string> out;
    out.reserve(chances.size());
    for (long long t : tenths) out.push_back(fmt::format("{}.{}%", t / 10, t % 10));
    return out;
}

}  // namespace cs
