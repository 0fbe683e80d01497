// The economy simulator: bots playing the game's own components, and the figures they give.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "inventory/player_inventory.h"
#include "simulate/bot.h"
#include "simulate/simulation.h"
#include "simulate/time_model.h"
#include "support/run_cardsmith.h"
#include "support/temp_dir.h"

namespace cs::simulate {
namespace {

using Category = SpriteData::Category;

// Loads the game's content on the first call and shares it with all tests, which read it through a
// const reference. A failed load is reported once, by the first caller, and leaves an empty World.
const World& ShippedWorld() {
    static const World* world = [] {
        std::string why;
        // The check below is an EXPECT because ASSERT returns without a value and cannot be used
        // in a lambda that returns one.
        std::optional<World> w = LoadWorld(CS_CONTENT_DIR, &why);
        EXPECT_TRUE(w) << why;
        return new World(w ? std::move(*w) : World{});  // never freed: outlives every test
    }();
    return *world;
}

// An unknown name is recorded as a failure and gives a default Strategy, so the test runs on; its
// later failures then follow from the first.
Strategy Named(const std::string& name) {
    std::optional<Strategy> s = FindStrategy(name);
    EXPECT_TRUE(s) << name;
    return s.value_or(Strategy{});
}

// Turns a pack name into its position in the shipped list, which is what OpenPack takes. An
// unknown name fails the test and falls back to 0, which is some other pack, so read that first
// failure before any later one.
std::size_t PackIndex(const std::string& name) {
    const auto& packs = ShippedWorld().packs;
    for (std::size_t i = 0; i < packs.size(); ++i)
        if (packs[i].name == name) return i;
    ADD_FAILURE() << "no pack " << name;
    return 0;
}

// --- repeatable figures ---

struct SeedCase {
    // Also becomes the test's name, so it must be unique within the suite and hold letters and
    // digits only.
    std::string name;
    std::uint64_t first, second;
    bool same;
};
void PrintTo(const SeedCase& c, std::ostream* os) {
    *os << c.name;
}

class SimulatorSeeds : public ::testing::TestWithParam<SeedCase> {};

// Runs the whole simulation twice and compares what a user would see, the printed table and the
// chart, instead of single numbers. Equal seeds must give identical text, while different seeds
// must differ below the heading.
TEST_P(SimulatorSeeds, SameSeedSameFiguresOtherSeedOthers) {
    const SeedCase& c = GetParam();
    auto run = [](std::uint64_t seed) {
        Options o;
        o.players = 3;  // one of each strategy
        o.hours = 0.2;  // long enough for a trade each (the opponent's draws are seeded too)
        o.seed = seed;
        // Kept small, like the hours, because each case simulates twice.
        o.appraisalPacks = 5;
        const Figures f = Simulate(ShippedWorld(), o, {});
        const TradeRecord& t = f.strategies.at(0).trades;
        // Guards the test itself: if the saver ended no trade, equal figures would say nothing
        // about the seeding of the opponent's draws.
        EXPECT_GE(t.completed + t.deniedByOpponent + t.deniedByPlayer, 1) << "the saver did not trade";
        return std::pair(FormatTable(f, o), BalanceChartSvg(f, o));
    };
    const auto [tableA, chartA] = run(c.first);
    const auto [tableB, chartB] = run(c.second);
    if (c.same) {
        EXPECT_EQ(tableA, tableB);
        EXPECT_EQ(chartA, chartB);
    } else {
        // The headings name the seed: compare the figures below them.
        EXPECT_NE(tableA.substr(tableA.find('\n')), tableB.substr(tableB.find('\n')));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SimulatorSeeds,
                         ::testing::Values(SeedCase{"SameSeed", 7, 7, true},
                                           SeedCase{"OtherSeed", 7, 8, false}),
                         [](const auto& i) { return i.param.name; });

// --- the card maker through the bot ---

struct PackCase {
    std::string name;
    std::string pack;
    // How many packs are opened before the card is made; more packs mean more combinations to
    // choose from.
    int packs;
};
void PrintTo(const PackCase& c, std::ostream* os) {
    *os << c.name << " (" << c.packs << " x " << c.pack << ")";
}

class BotMakesCards : public ::testing::TestWithParam<PackCase> {};

// Flattens the four kinds of part into one map keyed by category and id, so two inventories
// compare with a single ==. The category has to be in the key because an id may occur in more than
// one kind.
std::map<std::pair<Category, int>, int> Parts(const PlayerInventory& inv) {
    std::map<std::pair<Category, int>, int> out;
    // Holds pointers to the inventory's own maps, which are read at once and copied into the
    // result; nothing here outlives the call.
    const std::pair<const PartCountMap*, Category> kinds[] = {{&inv.imageCounts(), Category::Img},
                                                              {&inv.imageMatCounts(), Category::ImgMaterial},
                                                              {&inv.backgroundCounts(), Category::Background},
                                                              {&inv.frameCounts(), Category::CardFrame}};
    for (const auto& [counts, category] : kinds)
        for (const auto& [id, count] : *counts) out[{category, id}] = count;
    return out;
}

// The dearest base price any choice of owned parts gives, by trying them all.
int DearestBasePrice(const std::map<std::pair<Category, int>, int>& parts) {
    const Catalogue& cat = *ShippedWorld().catalogue;
    // Lists the owned ids of one kind and leaves out entries whose count is zero.
    auto ids = [&](Category c) {
        std::vector<int> out;
        for (const auto& [key, count] : parts)
            if (key.first == c && count > 0) out.push_back(key.second);
        return out;
    };
    // Stays -1 when a kind is missing altogether, which the caller's check for a price above 0
    // then catches.
    int best = -1;
    for (int image : ids(Category::Img)) {
        const bool full = cat.Find(Category::Img, image)->isFullImage;
        // A full image takes no background. The single entry 0 lets the loop below run once, so
        // such a card is found even when no background is owned.
        std::vector<int> backgrounds = full ? std::vector<int>{0} : ids(Category::Background);
        for (int mat : ids(Category::ImgMaterial))
            for (int bg : backgrounds)
                for (int frame : ids(Category::CardFrame)) {
                    // Only the four parts are set and no skills, so the price computed here is the
                    // base price.
                    CardData d;
                    d.image = image, d.imageMat = mat, d.background = bg, d.frame = frame;
                    best = std::max(best, cat.CalculateCardPrice(d));
                }
    }
    return best;
}

// Checks the bot's choice against a brute-force search, then checks what the choice cost: one of
// each part used and the time spent on the maker screen.
TEST_P(BotMakesCards, TheDearestCardTheOwnedPartsAllowLeavesTheirPartsBehind) {
    const PackCase& c = GetParam();
    Bot bot(ShippedWorld(), 99, Named("spender"));
    for (int i = 0; i < c.packs; ++i) ASSERT_TRUE(bot.OpenPack(PackIndex(c.pack), true));
    // Taken before the card is made, because making it uses up parts, and both the search and the
    // later comparison need the full stock.
    const auto before = Parts(bot.inventory());
    const int dearest = DearestBasePrice(before);
    // Without a full set the bot could make nothing, and the checks below would have no card to
    // look at.
    ASSERT_GT(dearest, 0) << "the packs gave no full set of parts";

    double seconds = 0;
    const std::optional<CardData> card = bot.MakeBestCard(&seconds);
    ASSERT_TRUE(card);
    const Catalogue& cat = *ShippedWorld().catalogue;
    // Compares prices and not parts, since two different combinations may tie for the dearest.
    EXPECT_EQ(cat.CalculateCardPrice(*card), dearest);
    EXPECT_GE(card->price, dearest);  // skills only add
    ASSERT_EQ(bot.inventory().ownedCards().size(), 1u);
    EXPECT_EQ(bot.inventory().ownedCards().front(), *card);

    // Works out the stock that should remain: one fewer of each part used, with an entry erased
    // when it reaches zero, because a map holding a zero differs from one without the key. A part
    // the bot did not own would go to -1 here and fail the comparison.
    auto expected = before;
    const bool full = cat.Find(Category::Img, card->image)->isFullImage;
    for (auto key : {std::pair{Category::Img, card->image}, std::pair{Category::ImgMaterial, card->imageMat},
                     std::pair{Category::CardFrame, card->frame}})
        if (--expected[key] == 0) expected.erase(key);
    // The background is taken off only for a card that shows one; a full image must leave the
    // owned backgrounds untouched.
    if (!full)
        if (--expected[{Category::Background, card->background}] == 0)
            expected.erase({Category::Background, card->background});
    EXPECT_EQ(Parts(bot.inventory()), expected);

    // The screen's own reveal, counted on the engine's clock: the price, then each skill.
    const std::size_t skills = card->skills ? card->skills->size() : 0;
    // The price takes 3.0 s and a pause of 0.3 s, and each skill adds 0.5 s and 0.3 s. Two skills
    // give 3.0 + 0.3 + 2 * 0.8 = 4.9 s.
    const double reveal = 3.0 + 0.3 + static_cast<double>(skills) * (0.5 + 0.3);
    // The clock moves in steps of kStepSeconds, so the total may be off by up to three of them.
    EXPECT_NEAR(seconds, kMakerChoiceSeconds + reveal + kMakerAgainSeconds, 3 * kStepSeconds)
        << skills << " skills";
}

INSTANTIATE_TEST_SUITE_P(Cases, BotMakesCards,
                         ::testing::Values(PackCase{"OneStarter", "Starter", 1},
                                           PackCase{"ThreeStarters", "Starter", 3},
                                           PackCase{"TwoAdventurers", "Adventurer", 2},
                                           PackCase{"OneLegend", "Legend", 1}),
                         [](const auto& i) { return i.param.name; });

// A new bot owns no parts. It must notice that itself and return nothing, rather than try the
// maker and be turned down, which would count as a refusal.
TEST(BotMakesNoCard, WithoutAPartOfEveryKind) {
    Bot bot(ShippedWorld(), 5, Named("spender"));
    EXPECT_FALSE(bot.MakeBestCard());
    EXPECT_TRUE(bot.inventory().ownedCards().empty());
    EXPECT_EQ(bot.record().makerRefusals, 0);
}

// --- sales ---

struct SaleCase {
    std::string name;
    std::string strategy;
    int cards;  // made before the bot acts
    // Whether a sale is expected: false for a bot that owns no more cards than it keeps.
    bool sells;
};
void PrintTo(const SaleCase& c, std::ostream* os) {
    *os << c.name;
}

class BotSells : public ::testing::TestWithParam<SaleCase> {};

// Sorts the bot's cards by price, lets it act, and expects the sale to take the first card past
// those it keeps. With three kept that is index 3, the fourth dearest; with none kept it is the
// dearest.
TEST_P(BotSells, TheDearestCardItDoesNotKeepForItsStoredPrice) {
    const SaleCase& c = GetParam();
    const Strategy strategy = Named(c.strategy);
    Bot bot(ShippedWorld(), 11, strategy);
    while (static_cast<int>(bot.inventory().ownedCards().size()) < c.cards) {
        ASSERT_TRUE(bot.OpenPack(PackIndex("Legend"), true));
        // Makes one card and only then checks the count. The outer loop enters with too few cards,
        // so the total lands exactly on the wanted number; when the parts run out first, another
        // pack is opened.
        while (bot.MakeBestCard() && static_cast<int>(bot.inventory().ownedCards().size()) < c.cards) {
        }
    }
    bot.DiscardParts();  // no more cards to make: the next action is a sale or a pack
    // Acts until a sale (making and exchanging come first and leave the coins alone); a bot that
    // keeps what it has acts once, since its next cards would come from a new pack.
    for (int i = 0; i < (c.sells ? 6 : 1) && bot.record().cardsSold == 0; ++i) {
        // Copied afresh before each action, because an action may change the list and the sale has
        // to be judged against the cards owned just before it.
        std::vector<CardData> cards = bot.inventory().ownedCards();
        // A stable sort keeps cards of equal price in inventory order, so the card expected to go
        // is settled even in a tie; the check below compares ids, not prices.
        std::stable_sort(cards.begin(), cards.end(), [](auto& a, auto& b) { return a.price > b.price; });
        const int coins = bot.coins();
        bot.Act();
        if (bot.record().cardsSold == 0) continue;
        // Protects the index on the next line: a bot that sold while owning only the cards it
        // keeps must stop the test here.
        ASSERT_GT(cards.size(), static_cast<std::size_t>(strategy.keepCards));
        const CardData& sold = cards[static_cast<std::size_t>(strategy.keepCards)];
        // The sale pays the price stored on the card, which can be above the base price of its
        // parts because skills add to it.
        EXPECT_EQ(bot.coins(), coins + sold.price);
        for (const CardData& owned : bot.inventory().ownedCards()) EXPECT_NE(owned.cardId, sold.cardId);
        EXPECT_EQ(bot.inventory().ownedCards().size(), cards.size() - 1);
        EXPECT_EQ(bot.record().coinsFromSales, sold.price);
        if (!bot.inventory().ownedCards().empty() && strategy.keepCards > 0) {
            // With four cards and three kept, index 2 is the last card left after the sale, and it
            // must be worth at least as much as the one sold.
            EXPECT_GE(bot.inventory().ownedCards()[static_cast<std::size_t>(strategy.keepCards) - 1].price,
                      sold.price);
        }
    }
    EXPECT_EQ(bot.record().cardsSold > 0, c.sells);
    // The bot must not ask a screen for something the screen then turns down.
    EXPECT_EQ(bot.record().screenRefusals, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BotSells,
                         ::testing::Values(SaleCase{"SpenderSellsItsOnlyCard", "spender", 1, true},
                                           SaleCase{"SaverSellsTheFourthDearest", "saver", 4, true},
                                           SaleCase{"SaverKeepsThreeCards", "saver", 3, false}),
                         [](const auto& i) { return i.param.name; });

// The sale is the sell screen's: its balance stops at the largest integer instead of wrapping.
TEST(BotSellsOnTheScreen, ARichBotsBalanceStopsAtTheLargestInteger) {
    Bot bot(ShippedWorld(), 11, Named("spender"));
    ASSERT_TRUE(bot.OpenPack(PackIndex("Legend"), true));
    ASSERT_TRUE(bot.MakeBestCard());
    // Leaves the bot with one card and no parts, so selling comes before anything else it could
    // do.
    bot.DiscardParts();
    const int top = std::numeric_limits<int>::max();
    // One below the limit, so any price of 2 or more would run past the largest int if it were
    // simply added.
    bot.SetCoins(top - 1);
    for (int i = 0; i < 3 && bot.record().cardsSold == 0; ++i) bot.Act();
    EXPECT_EQ(bot.record().cardsSold, 1);
    EXPECT_EQ(bot.coins(), top);
    EXPECT_TRUE(bot.inventory().ownedCards().empty());
}

// --- exchanges ---

TEST(BotExchanges, ARecipeWorthMoreThanItTakes) {
    const World& world = ShippedWorld();
    const Catalogue& cat = *world.catalogue;
    // The first recipe whose result is worth more than its ingredients.
    SpriteDataPtr result;
    // Walks all four kinds of part in order. Once a recipe is found the `result` test skips the
    // rest, because a break would leave only the inner loop.
    for (const SpriteList* list : {&cat.illustrations, &cat.illustMats, &cat.backgrounds, &cat.frames})
        for (const SpriteDataPtr& r : *list) {
            if (result || r->exchangeData.ingredients.empty()) continue;
            // Summed as long long, since count times value over several ingredients could pass the
            // range of an int.
            long long cost = 0;
            for (const auto& in : r->exchangeData.ingredients)
                cost += static_cast<long long>(in.count) * in.ingredient->value;
            // Strictly more, so that the exchange is a gain: ingredients worth 30 need a result
            // worth at least 31.
            if (r->value > cost) result = r;
        }
    ASSERT_TRUE(result) << "the shipped recipes have no profitable exchange";
    Bot bot(world, 3, Named("saver"));
    // Gives the bot exactly what one exchange takes, so a single action can do it once and not
    // twice.
    for (const auto& in : result->exchangeData.ingredients)
        bot.inventory().AddItemToInventory(*in.ingredient, in.count, true);
    // Making a card comes before exchanging, so if these parts made one, the action below would
    // not be the exchange under test.
    ASSERT_FALSE(bot.MakeBestCard())
        << "the ingredients alone make a card; pick a fixture without all four kinds";
    // Read from the inventory instead of assumed to be zero, so the check below measures the
    // change.
    const int had = bot.inventory().GetCountPlayerHas(*result);
    bot.Act();
    EXPECT_EQ(bot.record().exchanges, 1);
    EXPECT_EQ(bot.record().screenRefusals, 0);
    EXPECT_EQ(bot.inventory().GetCountPlayerHas(*result), had + 1);
    for (const auto& in : result->exchangeData.ingredients)
        if (in.ingredient != result) {
            // The ingredients were given in the exact amounts of the recipe, so one exchange must
            // use them up.
            EXPECT_EQ(bot.inventory().GetCountPlayerHas(*in.ingredient), 0) << in.ingredient->id;
        }
    EXPECT_EQ(bot.coins(), 200);  // a new player's balance: nothing was bought or sold
}

// --- trades ---

// Bots with a few cards each trade once: every trade ends one way, a completed one exchanges the
// table's cards (the opponent giving at least what it gets, as the bot plays), and the bot is
// home again afterwards, able to make cards.
TEST(BotTrades, EachTradeEndsOnceAndACompletedOneExchangesTheTable) {
    // Counted over all seeds: a single trade may well be refused, but if none of the six went
    // through, the checks on completed trades would never have run.
    int completed = 0;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        // Adds the seed to any failure message inside the loop, so the failing bot can be played
        // again alone.
        SCOPED_TRACE("seed " + std::to_string(seed));
        Bot bot(ShippedWorld(), seed, Named("saver"));
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(bot.OpenPack(PackIndex("Adventurer"), true));
            // Makes cards until the parts no longer allow one, so the bot comes to the trade with
            // as many cards as the pack gives.
            while (bot.MakeBestCard()) {
            }
        }
        // A copy, not a reference: the trade changes the inventory's own list, and this one has to
        // stay as it was.
        const std::vector<CardData> before = bot.inventory().ownedCards();
        ASSERT_GE(before.size(), 3u);
        const int coins = bot.coins();
        const double seconds = bot.Trade();
        const TradeRecord& t = bot.record().trades;
        // Each trade must end in exactly one of the four counters. The next line rules out
        // `unfinished`, which leaves completed or refused by one side.
        EXPECT_EQ(t.completed + t.deniedByOpponent + t.deniedByPlayer + t.unfinished, 1);
        EXPECT_EQ(t.unfinished, 0);
        EXPECT_GT(seconds, 2.0);  // the opponent's opening reaction alone waits 2 s
        // Trades move cards only, so the coins must stay as they were.
        EXPECT_EQ(bot.coins(), coins);
        const std::vector<CardData>& after = bot.inventory().ownedCards();
        if (t.completed == 1) {
            ++completed;
            EXPECT_GE(t.valueReceived, t.valueGiven);
            EXPECT_GT(t.valueGiven, 0);
            long long worthBefore = 0, worthAfter = 0;
            for (const CardData& c : before) worthBefore += c.price;
            for (const CardData& c : after) worthAfter += c.price;
            // Ties the recorded values to the cards themselves. Cards worth 900 that give 100 and
            // receive 130 must be worth 930 afterwards, so a lost or doubled card shows up here.
            EXPECT_EQ(worthAfter, worthBefore - t.valueGiven + t.valueReceived);
        } else {
            // A refused trade has to leave the same cards in the same order, so whatever lay on
            // the table must have come back.
            EXPECT_EQ(after, before);
        }
        ASSERT_TRUE(bot.OpenPack(PackIndex("Legend"), true)) << "the packs are back";
        EXPECT_TRUE(bot.MakeBestCard()) << "the card maker is back";
    }
    EXPECT_GT(completed, 0) << "no trade of six was completed";
}

// --- figures ---

struct PercentileCase {
    std::string name;
    std::vector<int> values;
    double p;
    int expected;
};
void PrintTo(const PercentileCase& c, std::ostream* os) {
    *os << c.name;
}

class Percentiles : public ::testing::TestWithParam<PercentileCase> {};

// Nearest rank picks an existing value and does not interpolate. The rank is p percent of the
// count, rounded up: half of four is rank 2, which gives 2 and not 2.5, and 10 percent of one
// value rounds up to rank 1. An empty list gives 0.
TEST_P(Percentiles, NearestRank) {
    EXPECT_EQ(Percentile(GetParam().values, GetParam().p), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Percentiles,
    ::testing::Values(PercentileCase{"None", {}, 50, 0}, PercentileCase{"One", {7}, 10, 7},
                      PercentileCase{"MedianOfFour", {1, 2, 3, 4}, 50, 2},
                      PercentileCase{"TenthOfTen", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, 1},
                      PercentileCase{"NinetiethOfTen", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 90, 9},
                      PercentileCase{"Top", {1, 2, 3}, 100, 3}),
    [](const auto& i) { return i.param.name; });

TEST(BalanceChart, OneLinePerBotEndingAtItsLastBalance) {
    Figures f;
    // Each point is a time in seconds and a balance. The last ones lie at 3600 s, which is the
    // whole hour set below, so both lines reach the right edge of the plot.
    f.bots = {{"saver", {{0, 200}, {1800, 400}, {3600, 1000}}}, {"spender", {{0, 200}, {3600, 0}}}};
    Options o;
    o.players = 2;
    o.hours = 1;
    const std::string svg = BalanceChartSvg(f, o);
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
    std::size_t lines = 0;
    // Starts each search one character past the last match; starting at the match itself would
    // find it again for ever.
    for (std::size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u);
    // The axis tops at 1000: the first bot ends at the top right corner of the plot, the second at
    // the bottom right.
    EXPECT_NE(svg.find("810.0,40.0\"/>"), std::string::npos) << svg;
    // Both lines end at x = 810. SVG counts y downwards, so the balance 0 has the larger y, 490,
    // and the top of the axis has 40.
    EXPECT_NE(svg.find("810.0,490.0\"/>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">saver</text>"), std::string::npos);
    EXPECT_NE(svg.find(">spender</text>"), std::string::npos);
}

// --- the command ---

test::Result Cardsmith(const std::string& args) {
    return test::RunCardsmith(args);
}

struct UsageCase {
    std::string name;
    std::string args;
    // A prefix, so wording after it may vary, such as what the argument parser adds behind "Value
    // 0 not in range".
    std::string message;  // how the one line starts
};
void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class SimulateUsage : public ::testing::TestWithParam<UsageCase> {};

// A refused command exits with code 2 and prints its message and nothing else: at most one newline
// leaves no room for a usage text.
TEST_P(SimulateUsage, RefusedWithOneLine) {
    const test::Result r = Cardsmith("simulate " + GetParam().args);
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_EQ(r.out.rfind(GetParam().message, 0), 0u) << r.out;
    EXPECT_LE(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

// The odd rows guard against lenient number parsing. Comparisons with nan are false, so a check
// that looks only for "too small" or "too large" lets it through, and the C library's unsigned
// parsing turns -5 into a huge number. 18446744073709551615 is the largest 64-bit unsigned value.
// The tiny --hours in the seed row is valid, so the seed is the only fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimulateUsage,
    ::testing::Values(
        UsageCase{"UnknownStrategy", "--strategy hoarder",
                  "cardsmith: --strategy: unknown strategy 'hoarder'"},
        UsageCase{"NoPlayers", "--players 0", "cardsmith: --players: Value 0 not in range"},
        UsageCase{"NoHours", "--hours 0", "cardsmith: --hours: 0 is not a number from 0.001 to 1000"},
        UsageCase{"HoursNotANumber", "--hours long",
                  "cardsmith: --hours: long is not a number from 0.001 to 1000"},
        UsageCase{"HoursNan", "--hours nan", "cardsmith: --hours: nan is not a number from 0.001 to 1000"},
        UsageCase{"HoursInfinite", "--hours inf",
                  "cardsmith: --hours: inf is not a number from 0.001 to 1000"},
        UsageCase{"SeedNegative", "--hours 0.001 --seed -5",
                  "cardsmith: --seed: -5 is not a whole number from 0 to 18446744073709551615"},
        // Said before the run, so no bot plays for a chart that cannot be kept.
        UsageCase{"ChartCannotBeWritten", "--hours 1 --players 1 --chart /no/such/dir/c.svg",
                  "cardsmith: cannot write the chart to /no/such/dir/c.svg (choose another with "
                  "--chart FILE)"}),
    [](const auto& i) { return i.param.name; });

// Runs the real command once from start to finish, with two players for a few simulated minutes,
// and checks the tables it prints and the chart file it leaves.
TEST(SimulateCommand, PrintsTheTablesAndWritesTheChart) {
    test::TempDir tmp{"cs-simulate"};
    const std::string chart = (tmp.Path() / "balance.svg").string();
    // The single quotes keep the chart's path one argument even when the temporary folder has a
    // space in its name.
    const test::Result r = Cardsmith(
        "simulate --players 2 --hours 0.05 --seed 4 --strategy spender --appraisal-packs 3 --chart '" +
        chart + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find('\r'), std::string::npos) << "a progress line on a pipe";
    // The row of the chosen strategy with its two players, as --players asked.
    EXPECT_NE(r.out.find("| spender | 2 |"), std::string::npos) << r.out;
    // The 3 comes from --appraisal-packs, so this row shows that the option reached the appraisal.
    EXPECT_NE(r.out.find("| Starter | 200 | 3 |"), std::string::npos) << r.out;
    std::ifstream in(chart);
    std::stringstream svg;
    // Copies the whole file. If the chart was not written the text stays empty, and the check
    // below fails instead of passing unnoticed.
    svg << in.rdbuf();
    EXPECT_EQ(svg.str().rfind("<svg ", 0), 0u) << chart;
}

}  // namespace
}  // namespace cs::simulate
