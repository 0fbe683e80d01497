// The player's card lists and tabs, the ending screen, and the card pool files.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "packs/cardpack_definition.h"
#include "platform/data/json.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "trade_fixture.h"
#include "trading/trade_ui_manager.h"

namespace cs::testing {
namespace {

// Checks the trade screen's lists by the cells they hold, and the card pools by the level they
// choose and the problems they report. The list tests fix the player's cards before the trade
// opens, then switch tabs or tap cells and step a frame before reading the list again. A card goes
// by its number in the order of the starting cards, counted from 1, and its cell is named after
// that number. The pool tests need no trade: they build pools from JSON against the shipped
// catalogue and read the result or the report.
std::vector<std::string> CellNames(TradePlayerScroll& list) {
    std::vector<std::string> names;
    for (size_t i = 0; i < list.Contents->childCount(); ++i)
        if (Ref<GameObject>(list.Contents->child(i))) names.push_back(list.Contents->child(i)->name());
    return names;
}

class TradeListTest : public TradeTest {
  protected:
    // The cards become 1 to 5 in this order. 199 and 200 stand on the two sides of a band's edge,
    // and no price falls in 500-999, so one tab has nothing to show.
    void SetUp() override {
        // Prices in the shipped bands: 0-199, 200-499, 500-999, 1000 and more.
        startingCards = {OwnedCard(1, 120), OwnedCard(4, 250), OwnedCard(8, 199), OwnedCard(12, 200),
                         OwnedCard(15, 1000)};
        TradeTest::SetUp();
    }
    TradeUIManager& Tabs() { return *Find("/Canvas/Lists")->GetComponent<TradeUIManager>(); }
    TradePlayerScroll& List(const char* name) {
        return *Find(std::string("/Canvas/Lists/") + name)->GetComponent<TradePlayerScroll>();
    }
};

TEST_F(TradeListTest, EachTabListsItsPriceBandAndHidesTheOthers) {
    OpenTradeAndSettle();
    struct Tab {
        void (TradeUIManager::*show)();
        const char* list;
        const char* button;
        std::vector<std::string> cells;
    };
    // Normal comes last because the list left open must be the one with Card 1, whose price is
    // read after the loop.
    const Tab tabs[] = {{&TradeUIManager::Rare, "TwoStar", "Rare", {"Card 2", "Card 4"}},
                        {&TradeUIManager::SuperRare, "ThreeStar", "SuperRare", {}},
                        {&TradeUIManager::Epic, "Epic", "Epic", {"Card 5"}},
                        {&TradeUIManager::Normal, "OneStar", "Normal", {"Card 1", "Card 3"}}};
    for (const Tab& tab : tabs) {
        SCOPED_TRACE(tab.list);
        (Tabs().*tab.show)();
        Frame();
        EXPECT_EQ(ShownList(), &List(tab.list));
        EXPECT_EQ(CellNames(List(tab.list)), tab.cells);
        // The note shows exactly when the list has no cells, which here is only in ThreeStar.
        EXPECT_EQ(Find(std::string("/Canvas/Lists/") + tab.list + "/Empty")->activeSelf(), tab.cells.empty());
        // The shown list lights its own tab: its mark lies over that tab button.
        const UiRect mark = Find(std::string("/Canvas/Lists/") + tab.list + "/TabMark")
                                ->GetComponent<RectTransform>()
                                ->ScreenRect();
        const UiRect button =
            Find(std::string("/Canvas/Tabs/") + tab.button)->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_NEAR(mark.center().x, button.center().x, 0.5f);
        EXPECT_NEAR(mark.center().y, button.center().y, 0.5f);
        // Centre and width must agree to half a screen unit; the height is left free.
        EXPECT_NEAR(mark.size.x, button.size.x, 0.5f);
    }
    // Cells show the card's price.
    GameObject* cell = Cell(1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Find("Price")->GetComponent<Text>()->text, "120");
}

// A band of 2,000 cards: the list holds a few cells, scrolls to any card, and a throw from the
// middle takes out that card's cell while its neighbours close up.
class LongTradeListTest : public TradeTest {
  protected:
    void SetUp() override {
        startingCards.clear();
        // Prices run from 10 to 189, so all the cards fall in the first band. Card 1000 is made at
        // i = 999 and costs 10 + 999 % 180 = 109.
        for (int i = 0; i < 2000; ++i) startingCards.push_back(OwnedCard(1 + i % 20, 10 + i % 180));
        TradeTest::SetUp();
    }
};

TEST_F(LongTradeListTest, AThrowFromTheMiddleTakesOutItsCellOnly) {
    OpenTradeAndSettle();
    TradePlayerScroll* list = ShownList();
    ASSERT_NE(list, nullptr);
    EXPECT_LT(list->Contents->childCount(), 40u) << "only the cells near the view are built";
    // Asking for the cell also scrolls the list to it. Card 1000 is far from the top, where the
    // list opens, so the names read below and the tap depend on this call.
    EXPECT_EQ(Find("/Canvas/Lists")->GetComponent<TradeUIManager>()->ShownCellOf(1000)->name(), "Card 1000");
    Frame();
    // The cells in list order around the thrown one.
    auto names = [&] {
        std::vector<std::string> out;
        // Children that are gone or inactive are not part of what the player sees, so they are
        // left out.
        for (size_t i = 0; i < list->Contents->childCount(); ++i)
            if (GameObject* c = list->Contents->child(i); !IsGone(*c) && c->activeSelf())
                out.push_back(c->name());
        return out;
    };
    const std::vector<std::string> before = names();
    const auto at = std::find(before.begin(), before.end(), "Card 1000");
    ASSERT_NE(at, before.end());
    // The card after the thrown one is read next, so the thrown one must not be the last cell.
    ASSERT_NE(at + 1, before.end());
    const std::string next = *(at + 1);
    Tap(Cell(1000));
    Frame();
    EXPECT_EQ(Cell(1000), nullptr);
    const std::vector<std::string> after = names();
    std::vector<std::string> expected = before;
    // The iterator belongs to the other vector, so it is turned into an index before it is used on
    // the copy.
    expected.erase(expected.begin() + (at - before.begin()));
    // The view may take in one more card at its end.
    ASSERT_GE(after.size(), expected.size() - 1);
    // The last expected name is not compared, as the end of the view may change when the cells
    // close up. With 12 cells before the throw, 11 are expected and the first 10 must match in
    // order.
    for (size_t i = 0; i + 1 < expected.size() && i < after.size(); ++i) EXPECT_EQ(after[i], expected[i]);
    // The neighbour must have moved up, not gone with the thrown card.
    EXPECT_NE(std::find(after.begin(), after.end(), next), after.end());
}

TEST_F(TradeListTest, AThrownCardLeavesTheListAndStaysOutWhenTheListIsRebuilt) {
    OpenTradeAndSettle();
    GameObject* cell = Cell(3);
    ASSERT_NE(cell, nullptr);
    Tap(cell);
    Frame();
    EXPECT_EQ(Cell(3), nullptr);
    ASSERT_EQ(tm->PlayerTradingCard.size(), 1u);
    // The price of card 3, the only one thrown so far.
    EXPECT_EQ(tm->PlayerCost, 199);
    EXPECT_TRUE(tm->isPlayingAnim) << "the opponent reacts";
    ASSERT_TRUE(Until([&] { return !tm->isPlayingAnim; }, 6.f));
    // Going to another tab and back makes the list build its cells again, and the thrown card must
    // not return with them.
    Tabs().Rare();
    Frame();
    Tabs().Normal();
    Frame();
    EXPECT_EQ(CellNames(List("OneStar")), (std::vector<std::string>{"Card 1"}));
    EXPECT_FALSE(Find("/Canvas/Lists/OneStar/Empty")->activeSelf());
    // The thrown card flew onto the table and lies there.
    Seconds(2.f);
    std::vector<GameObject*> onTable;
    for (size_t i = 0; i < tm->Table->childCount(); ++i)
        if (tm->Table->child(i)->GetComponent<cs::Card>()) onTable.push_back(tm->Table->child(i));
    // The player's card and the opponent's opening card.
    ASSERT_GE(onTable.size(), 2u);
    bool found = false;
    for (GameObject* c : onTable)
        if (c->GetComponent<cs::Card>()->cardData->cardId == 3) {
            found = true;
            // The height of a card lying flat on the table, so the flight is over.
            EXPECT_NEAR(c->transform().position().y, 0.22f, 0.05f);
            EXPECT_LT(c->transform().position().z, 0.f) << "on the player's half";
        }
    EXPECT_TRUE(found);

    // The band's last card thrown: the list says it is empty.
    ASSERT_TRUE(Until([&] { return !tm->isPlayingAnim; }, 6.f));
    // Card 3 is already out, so this empties the band. The wait before it matters, because a tap
    // during the reaction would leave the cell where it is.
    Tap(Cell(1));
    Frame();
    EXPECT_TRUE(CellNames(List("OneStar")).empty());
    EXPECT_TRUE(Find("/Canvas/Lists/OneStar/Empty")->activeSelf());
}

TEST_F(TradeListTest, ATapWhileBusyKeepsTheCell) {
    // The table is not left to settle here: the opponent's opening reaction is still running, and
    // that is what makes the tap come to nothing.
    OpenTrade();
    GameObject* cell = Cell(1);
    ASSERT_NE(cell, nullptr);
    Tap(cell);
    Frame();
    // The same object is expected, not a new cell for the same card.
    EXPECT_EQ(Cell(1), cell);
    EXPECT_TRUE(tm->PlayerTradingCard.empty());
}

// The level asked for and the level of the pool that must answer.
struct LevelCase {
    const char* name;
    int saved;
    int used;
};
void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.name << " (saved " << c.saved << ", uses " << c.used << ")";
}
class PoolLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(PoolLevelTest, ALevelWithoutAPoolUsesTheHighestBelowIt) {
    TradeCardPools pools;
    // With pools for 1, 3 and 6, level 2 goes down to 1, level 5 to 3 and level 40 to 6. Nothing
    // lies below level 0, so it gets the lowest pool and not null.
    for (int level : {1, 3, 6}) pools.pools.push_back({level, {}});
    const EnemyCardPoolDatas* p = pools.ForLevel(GetParam().saved);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->pool, GetParam().used);
}

INSTANTIATE_TEST_SUITE_P(Levels, PoolLevelTest,
                         ::testing::Values(LevelCase{"Listed", 3, 3}, LevelCase{"Gap", 2, 1},
                                           LevelCase{"GapHigher", 5, 3}, LevelCase{"AboveAll", 40, 6},
                                           LevelCase{"BelowAll", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PoolFileCase {
    const char* name;
    const char* text;
    const char* problem;  // empty: loads
};
void PrintTo(const PoolFileCase& c, std::ostream* os) {
    *os << c.name;
}
class PoolFileTest : public ::testing::TestWithParam<PoolFileCase> {};

TEST_P(PoolFileTest, RefusesBrokenPools) {
    // The texts here are all well-formed JSON, so what is tested is the check of their content; a
    // text that cannot be parsed comes in the last test.
    Json doc = Json::parse(GetParam().text);
    LoadReport report;
    auto pools = TradeCardPools::FromJson("test", doc, ShippedCatalogue(), "trading/test.json", report);
    if (std::string(GetParam().problem).empty()) {
        EXPECT_TRUE(report.ok()) << report.ToString();
        EXPECT_NE(pools, nullptr);
    } else {
        // A file with a problem yields no pools at all, not the part that could be read.
        EXPECT_EQ(pools, nullptr);
        // The case may give only a piece of the message, so it is searched for and not compared
        // whole.
        EXPECT_NE(report.ToString().find(GetParam().problem), std::string::npos) << report.ToString();
    }
}

// A problem text that begins with the file's path also pins the place in it, such as
// pools[0].datas[0]. "Typo" differs from "Good" in the case of one letter: an unknown key is
// refused, not skipped.
INSTANTIATE_TEST_SUITE_P(
    Files, PoolFileTest,
    ::testing::Values(
        PoolFileCase{"Good", R"({"pools": [{"pool": 1, "datas": [{"image": 1, "frameList": [1]}]}]})", ""},
        PoolFileCase{"NoLevelOne", R"({"pools": [{"pool": 2, "datas": [{"image": 1}]}]})",
                     "no pool for level 1"},
        PoolFileCase{"EmptyPool", R"({"pools": [{"pool": 1, "datas": []}]})",
                     "trading/test.json: pools[0]: datas: field-value: must not be empty"},
        PoolFileCase{"UnknownPart",
                     R"({"pools": [{"pool": 1, "datas": [{"image": 1, "backgroundList": [77]}]}]})",
                     "trading/test.json: pools[0].datas[0]: backgroundList[0]: unknown-record: no Background "
                     "with id 77"},
        PoolFileCase{"UnknownMonster", R"({"pools": [{"pool": 1, "datas": [{"image": 999}]}]})",
                     "no Img with id 999"},
        PoolFileCase{"NotAList", R"({"pools": {"pool": 1}})",
                     "trading/test.json: pools: field-type: wrong type: expected a list, found an object"},
        PoolFileCase{
            "Typo", R"({"pools": [{"pool": 1, "datas": [{"image": 1, "framelist": [1]}]}]})",
            "trading/test.json: pools[0].datas[0]: framelist: unknown-field: unknown field \"framelist\""},
        PoolFileCase{"NoPools", R"({"pool": 1})",
                     "trading/test.json: pools: missing-field: required field \"pools\" is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShippedPools, EveryShippedPoolFileIsValid) {
    const LoadReport report = ValidateTradePools(CS_CONTENT_DIR, ShippedCatalogue());
    // One failure for each line, so a single run shows every problem in the shipped files.
    for (const std::string& line : report.Lines()) ADD_FAILURE() << line;
}

TEST(ShippedPools, EveryLevelAShippedPackSavesHasItsOwnOpponentAndScamPool) {
    const CardpackLoad packs = LoadCardpacks(CS_CONTENT_DIR, ShippedCatalogue());
    ASSERT_TRUE(packs.report.ok()) << packs.report.ToString();
    // With no packs the loops below would check nothing and pass.
    ASSERT_FALSE(packs.packs.empty());
    for (const char* name : {"opponent_pools", "scam_pools"}) {
        LoadReport report;
        auto doc = LoadContentJson(CS_CONTENT_DIR, std::string("trading/") + name + ".json", report);
        ASSERT_TRUE(doc) << report.ToString();
        auto pools = TradeCardPools::FromJson(name, *doc, ShippedCatalogue(), name, report);
        ASSERT_NE(pools, nullptr) << report.ToString();
        for (const CardpackDefinition& pack : packs.packs) {
            const EnemyCardPoolDatas* p = pools->ForLevel(pack.poolLevel);
            ASSERT_NE(p, nullptr);
            // Getting a pool is not enough, since a level without one falls back to a lower pool.
            // Only an equal number shows that the level has its own.
            EXPECT_EQ(p->pool, pack.poolLevel)
                << name << " has no pool of its own for level " << pack.poolLevel;
        }
    }
}

TEST(ShippedPools, AValidationNamesTheBrokenFileAndTheRule) {
    // The process id keeps test programs that run at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("cs_pools_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "trading");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before they are validated.
    std::ofstream(dir / "trading/good.json") << R"({"pools": [{"pool": 1, "datas": [{"image": 1}]}]})";
    std::ofstream(dir / "trading/late.json") << R"({"pools": [{"pool": 2, "datas": [{"image": 1}]}]})";
    std::ofstream(dir / "trading/torn.json") << R"({"pools": [)";
    const LoadReport report = ValidateTradePools(dir, ShippedCatalogue());
    // Removed before the checks, because a failed ASSERT leaves the test at once and would leave
    // the folder behind. The report is a value and needs the files no longer.
    std::filesystem::remove_all(dir);
    // The good file adds no problem, and the other two add one each.
    ASSERT_EQ(report.size(), 2u);
    // The order is checked too: late.json comes before torn.json. The first parses but lacks level
    // 1, while the second breaks off in the middle of a list, so they fall under different rules.
    EXPECT_EQ(report.problems()[0].file, "trading/late.json");
    EXPECT_EQ(report.problems()[0].rule, "trade-pool");
    EXPECT_EQ(report.problems()[1].file, "trading/torn.json");
    EXPECT_EQ(report.problems()[1].rule, "parse");
}

}  // namespace
}  // namespace cs::testing
