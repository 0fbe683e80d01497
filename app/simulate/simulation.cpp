/*
 * Plays bots one after another against a shared World, keeps a copy of each one's record, opens
 * packs alone to price them, and condenses the results into Figures. FormatTable and
 * BalanceChartSvg then only read those Figures and the Options, so they need the same Options the
 * run had. LoadWorld comes first, and its World must outlive the bots, which hold a reference to
 * it. Every bot's seed is derived from the run's seed and its index, so no bot's draws depend on
 * how many others play.
 */
#include "simulate/simulation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "catalogue/content_loader.h"

namespace cs::simulate {

namespace {

// Each bot's seed from the run's: spread apart so neighbouring bots share no stream.
std::uint64_t BotSeed(std::uint64_t seed, std::uint64_t index) {
    // Unsigned arithmetic wraps by design here. The index + 1 keeps seed 0 with index 0 from
    // starting at zero, which the steps below would leave at zero. Each step can be undone, so
    // different indices under one run seed give different results.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (index + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// One strategy per bot, in playing order. A named strategy goes to every bot; otherwise they
// rotate, so 20 bots over three strategies split 7, 7 and 6. A name that FindStrategy does not
// know also leads to the rotation.
std::vector<Strategy> BotStrategies(const Options& o) {
    std::vector<Strategy> out;
    const std::optional<Strategy> only = o.strategy ? FindStrategy(*o.strategy) : std::nullopt;
    for (int i = 0; i < o.players; ++i)
        out.push_back(only ? *only : Strategies()[static_cast<std::size_t>(i) % Strategies().size()]);
    return out;
}

// One bot serves for all packs, with its state reset before each opening. Its seed index lies far
// above the 10000 players the command line allows, so it does not repeat a player's seed. The
// result is empty when no appraisal packs are asked for.
std::vector<PackValue> AppraisePacks(const World& world, const Options& o) {
    std::vector<PackValue> out;
    if (o.appraisalPacks <= 0) return out;
    Bot appraiser(world, BotSeed(o.seed, 0xA99A15Eull), Strategies().front());
    for (std::size_t i = 0; i < world.packs.size(); ++i) {
        PackValue v{world.packs[i].name, world.packs[i].cost, 0, 0, 0};
        long long worth = 0, cards = 0;
        for (int n = 0; n < o.appraisalPacks; ++n) {
            // Leftover parts or cards from the previous opening would be credited to this pack, so
            // both go first. The balance is then set to exactly the price, which is enough for the
            // purchase.
            appraiser.DiscardParts();
            appraiser.DiscardCards();
            appraiser.SetCoins(v.cost);
            // An opening that fails is left out of v.packs, so the averages below cover opened
            // packs only.
            if (!appraiser.OpenPack(i, false)) continue;
            ++v.packs;
            // Runs until no full set of four kinds is left; each round takes the dearest card
            // still possible, so the total is that of a greedy choice.
            while (std::optional<CardData> card = appraiser.MakeBestCard()) {
                worth += card->price;
                ++cards;
            }
        }
        // Guards the divisions. A pack that never opened is still listed, with zero averages.
        if (v.packs > 0) {
            v.cardsPerPack = static_cast<double>(cards) / v.packs;
            v.worthPerPack = static_cast<double>(worth) / v.packs;
        }
        out.push_back(v);
    }
    return out;
}

}  // namespace

std::optional<World> LoadWorld(const std::string& contentDir, std::string* error) {
    CatalogueLoad load = LoadCatalogue(contentDir);
    CardpackLoad packs = LoadCardpacks(contentDir, load.catalogue);
    // Merging first lets one test cover the catalogue and the packs. Past that test, a report that
    // is ok can only mean the pack list is empty, which is how the message below is chosen.
    load.report.Merge(packs.report);
    if (!load.report.ok() || packs.packs.empty()) {
        if (error)
            *error = load.report.ok() ? "there are no packs in " + contentDir + "/packs"
                                      : load.report.Lines().front() + " (see cardsmith validate-content)";
        return std::nullopt;
    }
    World w;
    w.content = contentDir;
    // The catalogue is moved from here, so load.catalogue must not be read after this line.
    w.catalogue = std::make_shared<const Catalogue>(std::move(load.catalogue));
    w.packs = std::move(packs.packs);
    w.ads = LoadAdsContent(contentDir);
    if (!w.ads.report.ok()) {
        if (error) *error = w.ads.report.Lines().front();
        return std::nullopt;
    }
    // Keeps World's promise of cheapest first. The stable sort leaves packs of equal cost in the
    // order they were loaded, so pack indices stay the same from run to run.
    std::stable_sort(w.packs.begin(), w.packs.end(), [](auto& a, auto& b) { return a.cost < b.cost; });
    return w;
}

// The values must be in ascending order. For 10, 20, 30, 40 and p = 50 the rank is ceil(2.0) = 2,
// giving 20; p = 10 gives ceil(0.4) = 1, giving 10. The clamp raises rank 0, from p = 0, to the
// first value.
int Percentile(const std::vector<int>& sorted, double p) {
    if (sorted.empty()) return 0;
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

Figures Simulate(const World& world, const Options& o, const std::function<void(double)>& progress) {
    Figures f;
    const double limit = o.hours * 3600.0;
    const std::vector<Strategy> strategies = BotStrategies(o);
    std::vector<BotRecord> records;
    // With 20 bots the total is 21, so the last bot ends near 95% and the rest is filled in once
    // the appraisal is over.
    const double total = static_cast<double>(strategies.size()) + 1.0;  // the appraisal counts as one bot
    double reported = -1;
    // Passes on steps of at least 0.2 percentage points, since Act() runs far more often than a
    // display needs. Starting from -1 lets the first report through.
    auto report = [&](double done) {
        if (progress && done - reported >= 0.002) progress(reported = done);
    };
    for (std::size_t i = 0; i < strategies.size(); ++i) {
        Bot bot(world, BotSeed(o.seed, i), strategies[i]);
        // The clock is tested between actions, so the last action may end past the limit. The
        // std::min below keeps the reported share from exceeding this bot's part.
        while (bot.clock() < limit) {
            bot.Act();
            report((static_cast<double>(i) + std::min(1.0, bot.clock() / limit)) / total);
        }
        // The bot and its engine are destroyed at the end of this round, so what is needed later
        // is copied out now.
        records.push_back(bot.record());
        f.bots.push_back({strategies[i].name, bot.record().balance});
    }
    f.packs = AppraisePacks(world, o);
    if (progress) progress(1.0);

    std::vector<int> prices;
    std::map<std::string, std::vector<std::size_t>> byStrategy;
    // The map sorts by name; this list keeps the order in which strategies first played, which the
    // tables follow.
    std::vector<std::string> order;
    for (std::size_t i = 0; i < records.size(); ++i) {
        prices.insert(prices.end(), records[i].madePrices.begin(), records[i].madePrices.end());
        if (!byStrategy.contains(strategies[i].name)) order.push_back(strategies[i].name);
        byStrategy[strategies[i].name].push_back(i);
    }
    std::sort(prices.begin(), prices.end());
    // Filled by position: the count, then p10 to p90, then the maximum, as Percentiles declares
    // them.
    f.cardPrices = {static_cast<int>(prices.size()),
                    Percentile(prices, 10),
                    Percentile(prices, 25),
                    Percentile(prices, 50),
                    Percentile(prices, 75),
                    Percentile(prices, 90),
                    prices.empty() ? 0 : prices.back()};

    for (const std::string& name : order) {
        StrategyFigures s;
        s.name = name;
        const std::vector<std::size_t>& bots = byStrategy[name];
        s.bots = static_cast<int>(bots.size());
        std::vector<int> ends;
        // Starts from a real balance, because starting from 0 would hide any minimum above 0.
        // Every record needs at least one balance point for front() and back().
        s.lowestBalance = records[bots.front()].balance.front().coins;
        // Turns a sum over the bots into a mean per bot and hour: 5 bots over 10 hours give 1/50,
        // so 100 packs bought count as 2 per hour.
        const double perHour = 1.0 / (o.hours * static_cast<double>(bots.size()));
        for (std::size_t i : bots) {
            const BotRecord& r = records[i];
            s.coinsPerHour += (r.balance.back().coins - r.balance.front().coins) * perHour;
            s.salesPerHour += static_cast<double>(r.coinsFromSales) * perHour;
            s.packCoinsPerHour += static_cast<double>(r.coinsOnPacks) * perHour;
            s.packsBoughtPerHour += r.packsBought * perHour;
            s.freePacksPerHour += r.packsFree * perHour;
            s.cardsMadePerHour += static_cast<double>(r.madePrices.size()) * perHour;
            s.cardsSoldPerHour += r.cardsSold * perHour;
            s.exchangesPerHour += r.exchanges * perHour;
            // Refusals and trades stay plain sums over the bots, unlike the hourly rates above.
            s.makerRefusals += r.makerRefusals;
            s.screenRefusals += r.screenRefusals;
            s.trades.completed += r.trades.completed;
            s.trades.deniedByOpponent += r.trades.deniedByOpponent;
            s.trades.deniedByPlayer += r.trades.deniedByPlayer;
            s.trades.unfinished += r.trades.unfinished;
            s.trades.patienceSpent += r.trades.patienceSpent;
            s.trades.valueGiven += r.trades.valueGiven;
            s.trades.valueReceived += r.trades.valueReceived;
            s.trades.seconds += r.trades.seconds;
            ends.push_back(r.balance.back().coins);
            for (const BalancePoint& p : r.balance) s.lowestBalance = std::min(s.lowestBalance, p.coins);
        }
        std::sort(ends.begin(), ends.end());
        // With an even number of bots this is the lower of the two middle balances, not their
        // mean.
        s.medianEndBalance = Percentile(ends, 50);
        f.strategies.push_back(s);
    }
    return f;
}

std::string FormatTable(const Figures& f, const Options& o) {
    std::string out = fmt::format("Economy of {} bot{} over {:g} game hour{} each, seed {}\n\n", o.players,
                                  o.players == 1 ? "" : "s", o.hours, o.hours == 1 ? "" : "s", o.seed);
    out +=
        "| strategy | bots | coins/h | sales/h | paid for packs/h | packs bought/h | free packs/h | "
        "cards made/h | cards sold/h | exchanges/h | median end balance | lowest balance |\n";
    out += "|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const StrategyFigures& s : f.strategies)
        out += fmt::format(
            "| {} | {} | {:.0f} | {:.0f} | {:.0f} | {:.1f} | {:.1f} | {:.1f} | {:.1f} | {:.2f} | {} | {} |\n",
            s.name, s.bots, s.coinsPerHour, s.salesPerHour, s.packCoinsPerHour, s.packsBoughtPerHour,
            s.freePacksPerHour, s.cardsMadePerHour, s.cardsSoldPerHour, s.exchangesPerHour,
            s.medianEndBalance, s.lowestBalance);
    out += "\n| pack | price | packs opened | cards per pack | worth of those cards | worth / price |\n";
    out += "|---|---|---|---|---|---|\n";
    for (const PackValue& p : f.packs)
        out +=
            fmt::format("| {} | {} | {} | {:.2f} | {:.1f} | {} |\n", p.name, p.cost, p.packs, p.cardsPerPack,
                        p.worthPerPack, p.cost > 0 ? fmt::format("{:.2f}", p.worthPerPack / p.cost) : "-");
    const Percentiles& c = f.cardPrices;
    out += "\n| cards made | p10 | p25 | median | p75 | p90 | dearest |\n|---|---|---|---|---|---|---|\n";
    out += fmt::format("| {} | {} | {} | {} | {} | {} | {} |\n", c.count, c.p10, c.p25, c.p50, c.p75, c.p90,
                       c.max);
    // Refusals are summed over all strategies and mentioned only when there are some.
    int refusals = 0, screenRefusals = 0;
    for (const StrategyFigures& s : f.strategies)
        refusals += s.makerRefusals, screenRefusals += s.screenRefusals;
    if (refusals > 0)
        out +=
            fmt::format("\nThe card maker refused {} full choice{}.\n", refusals, refusals == 1 ? "" : "s");
    if (screenRefusals > 0)
        out += fmt::format("\nThe sell and exchange screens did not carry out {} chosen step{}.\n",
                           screenRefusals, screenRefusals == 1 ? "" : "s");
    out +=
        "\n| strategy | trades | completed | denied by the opponent | denied by the player | unfinished | "
        "patience spent | given in completed trades | received | seconds per trade |\n";
    out += "|---|---|---|---|---|---|---|---|---|---|\n";
    for (const StrategyFigures& s : f.strategies) {
        const TradeRecord& t = s.trades;
        // Every way a trade can end counts, so the seconds per trade include denied and unfinished
        // ones. Without trades the cell shows a dash instead of dividing by zero.
        const int n = t.completed + t.deniedByOpponent + t.deniedByPlayer + t.unfinished;
        out += fmt::format("| {} | {} | {} | {} | {} | {} | {} | {} | {} | {} |\n", s.name, n, t.completed,
                           t.deniedByOpponent, t.deniedByPlayer, t.unfinished, t.patienceSpent, t.valueGiven,
                           t.valueReceived, n > 0 ? fmt::format("{:.1f}", t.seconds / n) : "-");
    }
    return out;
}

std::string BalanceChartSvg(const Figures& f, const Options& o) {
    constexpr double kW = 960, kH = 540, kLeft = 70, kRight = 150, kTop = 40, kBottom = 50;
    const double plotW = kW - kLeft - kRight, plotH = kH - kTop - kBottom;
    const double seconds = std::max(1.0, o.hours * 3600.0);
    // Starts at 1 so that the logarithm below is defined even when no balance rises above zero.
    int top = 1;
    for (const BotLine& b : f.bots)
        for (const BalancePoint& p : b.balance) top = std::max(top, p.coins);
    // A round top for the axis: 1, 2 or 5 times a power of ten.
    double step = std::pow(10.0, std::floor(std::log10(top)));
    double axisTop = step;
    // For a top of 3400 the step is 1000; 1000 and 2000 are too low, so the axis ends at 5000. The
    // factor 10 covers tops above five steps.
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * step >= top) {
            axisTop = m * step;
            break;
        }
    // Points past the time limit are held at the right edge of the plot.
    auto x = [&](double s) { return kLeft + plotW * std::min(s, seconds) / seconds; };
    // SVG's y grows downwards, so zero coins map to the bottom edge and axisTop to the top edge.
    auto y = [&](double c) { return kTop + plotH * (1.0 - c / axisTop); };
    static const char* kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b"};
    std::map<std::string, const char*> colour;
    // The right side of the assignment is evaluated before the entry is inserted, so the first
    // strategy gets colour 0. More than six strategies would reuse colours.
    for (const BotLine& b : f.bots)
        if (!colour.contains(b.strategy)) colour[b.strategy] = kColours[colour.size() % std::size(kColours)];

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
        "font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n"
        "<rect width=\"{0}\" height=\"{1}\" fill=\"white\"/>\n"
        "<text x=\"{2}\" y=\"24\" font-size=\"16\">Coin balance over game time ({3} bots, seed {4})</text>\n",
        kW, kH, kLeft, o.players, o.seed);
    for (int i = 0; i <= 5; ++i) {
        const double c = axisTop * i / 5, yy = y(c);
        svg += fmt::format(
            "<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#ddd\"/>\n"
            "<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"end\">{:.0f}</text>\n",
            kLeft, yy, kLeft + plotW, yy, kLeft - 6, yy + 4, c);
    }
    // About one tick per hour, from 1 to 12: 10 hours give ten steps, 100 hours give twelve steps
    // of 8.3 hours.
    const int ticks = std::clamp(static_cast<int>(std::ceil(o.hours)), 1, 12);
    for (int i = 0; i <= ticks; ++i) {
        const double s = seconds * i / ticks, xx = x(s);
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{0:.1f}\" y2=\"{2:.1f}\" stroke=\"#ddd\"/>\n"
            "<text x=\"{0:.1f}\" y=\"{3:.1f}\" text-anchor=\"middle\">{4:.1f}</text>\n",
            xx, kTop, kTop + plotH, kTop + plotH + 18, s / 3600.0);
    }
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">game hours</text>\n",
                       kLeft + plotW / 2, kH - 10);
    svg += fmt::format(
        "<text x=\"16\" y=\"{:.1f}\" transform=\"rotate(-90 16 {:.1f})\" "
        "text-anchor=\"middle\">coins</text>\n",
        kTop + plotH / 2, kTop + plotH / 2);
    for (const BotLine& b : f.bots) {
        // At most about two points per pixel column: enough for the eye, small for the file.
        const std::size_t stride =
            std::max<std::size_t>(1, b.balance.size() / static_cast<std::size_t>(plotW * 2));
        // The plot is 740 wide, so the divisor is 1480 and a line of 14800 points keeps every
        // tenth.
        std::string points;
        for (std::size_t i = 0; i < b.balance.size(); i += stride)
            points += fmt::format("{:.1f},{:.1f} ", x(b.balance[i].seconds), y(b.balance[i].coins));
        // The stride can skip the last point, so it is added explicitly and the line ends at the
        // final balance.
        if (!b.balance.empty())
            points += fmt::format("{:.1f},{:.1f}", x(b.balance.back().seconds), y(b.balance.back().coins));
        svg += fmt::format(
            "<polyline fill=\"none\" stroke=\"{}\" stroke-opacity=\"0.6\" stroke-width=\"1\" "
            "points=\"{}\"/>\n",
            colour[b.strategy], points);
    }
    double ly = kTop + 10;
    // The map yields the legend in name order, which can differ from the order of the tables.
    for (const auto& [name, c] : colour) {
        svg += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"14\" height=\"4\" fill=\"{}\"/>"
            "<text x=\"{:.1f}\" y=\"{:.1f}\">{}</text>\n",
            kLeft + plotW + 16, ly - 4, c, kLeft + plotW + 36, ly + 1, name);
        ly += 20;
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace cs::simulate
