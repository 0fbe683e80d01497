/*
 * Holds the fixed list of strategies and looks them up by name; the rotation of bots, the lookup
 * and the help text all read this one list.
 */
#include "simulate/strategy.h"

namespace cs::simulate {

// Built on the first call and kept until the program ends, so references into it stay valid.
// Values follow Strategy's field order; watcher omits the last one, leaving tradeEverySeconds at
// 0, so it never trades.
const std::vector<Strategy>& Strategies() {
    static const std::vector<Strategy> all = {
        {"saver", "buys the cheapest pack, keeps its three dearest cards unsold, trades every 10 minutes",
         Strategy::PackChoice::Cheapest, 3, 0, Strategy::FreePacks::WhenBroke, true, 600},
        {"spender",
         "buys the dearest pack it can pay, sells every card, exchanges whenever it can, trades every 10 "
         "minutes",
         Strategy::PackChoice::Dearest, 0, 0, Strategy::FreePacks::WhenBroke, false, 600},
        {"watcher",
         "opens the dearest pack after a rewarded video every time, never pays, sells every card, never "
         "trades",
         Strategy::PackChoice::Dearest, 0, 0, Strategy::FreePacks::Always, true},
    };
    return all;
}

// The match is exact, including case.
std::optional<Strategy> FindStrategy(std::string_view name) {
    for (const Strategy& s : Strategies())
        if (s.name == name) return s;
    return std::nullopt;
}

std::string StrategyNames() {
    std::string out;
    for (const Strategy& s : Strategies()) out += (out.empty() ? "" : ", ") + s.name;
    return out;
}

}  // namespace cs::simulate
