#pragma once
// The economy simulator: bot players through the game's own components, headless and at full
// speed, and the figures of what they did.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "simulate/bot.h"

namespace cs::simulate {

struct Options {
    int players = 20;
    double hours = 10;
    std::uint64_t seed = 1;
    std::optional<std::string> strategy;  // none: the bots take the strategies in turn
    int appraisalPacks = 200;             // packs of each kind opened alone to price them
};

// One strategy's bots, per bot and per hour of game time.
struct StrategyFigures {
    std::string name;
    int bots = 0;
    double coinsPerHour = 0;      // change of the balance
    double salesPerHour = 0;      // coins from sales
    double packCoinsPerHour = 0;  // coins paid for packs
    double packsBoughtPerHour = 0, freePacksPerHour = 0;
    double cardsMadePerHour = 0, cardsSoldPerHour = 0, exchangesPerHour = 0;
    int medianEndBalance = 0;
    int lowestBalance = 0;
    int makerRefusals = 0;
    int screenRefusals = 0;  // sales and exchanges the sell or exchange screen did not carry out
    TradeRecord trades;      // summed over the bots
};

// A pack opened alone: the cards its own parts make, dearest first while every kind lasts.
struct PackValue {
    std::string name;
    int cost = 0;
    int packs = 0;
    double cardsPerPack = 0;
    double worthPerPack = 0;  // the made cards' prices
};

struct Percentiles {
    int count = 0;
    int p10 = 0, p25 = 0, p50 = 0, p75 = 0, p90 = 0, max = 0;
};

struct BotLine {
    std::string strategy;
    std::vector<BalancePoint> balance;
};

struct Figures {
    std::vector<StrategyFigures> strategies;
    std::vector<PackValue> packs;
    Percentiles cardPrices;
    std::vector<BotLine> bots;
};

// The world from a content folder; nothing (with *error set) when its content is broken.
std::optional<World> LoadWorld(const std::string& contentDir, std::string* error);

// Runs every bot for the hours asked, then appraises the packs. `progress` (may be empty) hears
// the share done, from 0 to 1, now and then.
Figures Simulate(const World& world, const Options& options, const std::function<void(double)>& progress);

// Nearest-rank percentile of sorted values; 0 for none.
int Percentile(const std::vector<int>& sorted, double p);

// The figures as Markdown tables.
std::string FormatTable(const Figures& figures, const Options& options);
// Every bot's balance over game time as an SVG picture, one line per bot, coloured by strategy.
std::string BalanceChartSvg(const Figures& figures, const Options& options);

}  // namespace cs::simulate
