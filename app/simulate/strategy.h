#pragma once
// How a bot plays: which pack it buys, which cards it keeps, when it watches a video for a pack.
// Every bot makes a card whenever it holds the four kinds and makes the dearest card it can.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cs::simulate {

struct Strategy {
    enum class PackChoice { Cheapest, Dearest };
    enum class FreePacks { WhenBroke, Always };

    std::string name;
    std::string description;
    PackChoice packChoice = PackChoice::Cheapest;
    // Cards held back from sale (the dearest ones), unless the bot has no other way to go on.
    int keepCards = 0;
    // Coins a purchase must leave.
    int reserve = 0;
    FreePacks freePacks = FreePacks::WhenBroke;
    // Exchanges only when the result is worth more than what it takes (else whenever possible).
    bool exchangeForProfitOnly = true;
    // Game seconds between trades (0: never trades). A trade offers the cards the bot holds.
    double tradeEverySeconds = 0;
};

const std::vector<Strategy>& Strategies();
std::optional<Strategy> FindStrategy(std::string_view name);
// "saver, spender, ..." for messages and help.
std::string StrategyNames();

}  // namespace cs::simulate
