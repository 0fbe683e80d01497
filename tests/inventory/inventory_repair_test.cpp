// A save that holds an impossible inventory (edited by hand, or written by a faulty build) is
// repaired on load, said once, and stored repaired.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "card_ids.h"
#include "catalogue/sprite_repository.h"
#include "inventory/player_inventory.h"
#include "platform/core/log.h"
#include "platform/save/save_codec.h"
#include "platform/save/save_store.h"
#include "support/harness.h"
#include "support/temp_dir.h"

namespace cs::testing {
namespace {

using Category = SpriteData::Category;
using Entries = std::vector<std::pair<int, int>>;

// Parts the catalogue knows: illustrations 5 and 7, effects 0 and 2, backgrounds 0 and 1,
// frame 1, extra item 1; skill 4.
Catalogue SmallCatalogue() {
    // Only category and id are filled in; the other fields keep their defaults, so the cases below
    // can rest on those two alone.
    auto part = [](Category c, int id) {
        auto s = std::make_shared<SpriteData>();
        s->category = c;
        s->id = id;
        return s;
    };
    Catalogue cat;
    cat.illustrations = {part(Category::Img, 5), part(Category::Img, 7)};
    cat.illustMats = {part(Category::ImgMaterial, 0), part(Category::ImgMaterial, 2)};
    cat.backgrounds = {part(Category::Background, 0), part(Category::Background, 1)};
    cat.frames = {part(Category::CardFrame, 1)};
    cat.extraItems = {part(Category::ExtraItem, 1)};
    auto skill = std::make_shared<SkillData>();
    skill->id = 4;
    cat.skills = {skill};
    return cat;
}

// Illustration 5 and frame 1 are both in SmallCatalogue, so the card stays valid until a test
// damages it. The price follows the id: card 1 costs 10 + 1 = 11, a figure the set-aside check
// looks for.
CardData SavedCard(int cardId) {
    CardData c;
    c.cardId = cardId;
    c.image = 5;
    c.frame = 1;
    c.price = 10 + cardId;
    c.cardName = "Monster";
    return c;
}

// Warnings count as well as errors, so a start that should be quiet must be quiet at both levels.
std::size_t Problems(const LogCapture& log) {
    return log.Count(LogLevel::Warning) + log.Count(LogLevel::Error);
}

// The save is a real file in a temporary folder, so it outlives a Run and the next Run reads what
// the last one stored.
class InventoryRepairTest : public EngineTest {
  protected:
    test::TempDir dir;
    // Members are initialised in the order they are declared, so dir has to stay above path.
    std::string path = dir.File("save.db");

    // One run of the game on the save: a fresh engine and store, the inventory started.
    struct Run {
        Engine engine{1};
        // Both pointers are borrowed from the engine and are valid only as long as this Run.
        SaveStore* store;
        PlayerInventory* inventory;
        Run(const std::string& path, bool withCatalogue) {
            // The store and the catalogue go in before the inventory starts. Loading and repair
            // are over once the single step has run, so a test can look at the result as soon as
            // the constructor returns.
            store = &engine.SetService(std::make_unique<SaveStore>(path));
            if (withCatalogue) InstallCatalogue(engine, SmallCatalogue());
            inventory = &engine.CreateObject("PlayerInventory")->AddComponent<PlayerInventory>();
            engine.Step(kFrame);
        }
    };
};

struct MapCase {
    const char* name;
    const char* key;
    // Keeps its order and may name an id twice, which the IdGivenTwice cases need.
    IntMap stored;
    // Expected in three places: in memory after the first run, in the save, and in memory after
    // the second run.
    Entries loaded;
    const char* keptAside;  // what the damaged-values table holds afterwards, if anything
    // GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
    // failure would show the raw bytes of the struct.
    friend void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }
};

class PartMapRepairTest : public InventoryRepairTest, public ::testing::WithParamInterface<MapCase> {};

// A key not named here falls through to the extra items, so a case for a further map needs its own
// line.
const PartCountMap& MapOf(const PlayerInventory& inv, const std::string& key) {
    if (key == "ownImage") return inv.imageCounts();
    if (key == "ownImageMat") return inv.imageMatCounts();
    if (key == "ownBackground") return inv.backgroundCounts();
    if (key == "ownFrame") return inv.frameCounts();
    return inv.extraItems();
}

TEST_P(PartMapRepairTest, IsRepairedSaidOnceAndStoredRepaired) {
    // The store that writes the damaged map is a temporary and the first run has its own block, so
    // each has closed the file before the next one opens it.
    const MapCase& c = GetParam();
    { SaveStore(path).Save(c.key, c.stored); }
    {
        // Capturing starts before the Run, because the repair is logged while the Run is being
        // constructed.
        LogCapture log;
        Run run(path, true);
        const PartCountMap& counts = MapOf(*run.inventory, c.key);
        // Compared as a list of pairs, so the order of the entries is checked along with the
        // counts.
        EXPECT_EQ(Entries(counts.begin(), counts.end()), c.loaded);
        // One error for the whole map, however many entries were bad: UnknownEffects loses both 40
        // and 41 and still logs once.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.ContainsSubstring(std::string("'") + c.key + "'"));
        EXPECT_EQ(run.store->Load<IntMap>(c.key), c.loaded) << "the repaired value is saved";
        std::vector<std::string> aside;
        for (const SaveStore::DamagedValue& d : run.store->DamagedValues(c.key)) aside.push_back(d.value);
        // A null keptAside demands an empty table, not just an unchecked one.
        EXPECT_EQ(aside, c.keptAside ? std::vector<std::string>{c.keptAside} : std::vector<std::string>{});
    }
    LogCapture log;
    Run again(path, true);
    const PartCountMap& counts = MapOf(*again.inventory, c.key);
    EXPECT_EQ(Entries(counts.begin(), counts.end()), c.loaded);
    EXPECT_EQ(Problems(log), 0u) << "said once, not at every start";
}

// Unknown ids with a positive count are kept aside, while zero and negative counts are simply
// dropped. In NegativeAndUnknown, 7 stays, 99 goes aside as {"99":4} and 5 with its -1 leaves no
// trace. When an id is repeated, the whole stored list is kept aside as pairs.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartMapRepairTest,
    ::testing::Values(
        MapCase{"NegativeCount", "ownImage", {{5, -3}, {7, 2}}, {{7, 2}}, nullptr},
        MapCase{"ZeroCount", "ownBackground", {{1, 1}, {0, 0}}, {{1, 1}}, nullptr},
        MapCase{"UnknownFrame", "ownFrame", {{99, 1}, {1, 2}}, {{1, 2}}, R"({"99":1})"},
        MapCase{"UnknownEffects", "ownImageMat", {{2, 1}, {40, 2}, {41, 1}}, {{2, 1}}, R"({"40":2,"41":1})"},
        MapCase{"UnknownExtraItem", "ownExtraItem", {{42, 1}, {1, 3}}, {{1, 3}}, R"({"42":1})"},
        MapCase{"NegativeAndUnknown", "ownImage", {{99, 4}, {5, -1}, {7, 1}}, {{7, 1}}, R"({"99":4})"},
        // The id keeps its first place and the largest count: the player loses nothing.
        MapCase{
            "IdGivenTwice", "ownImage", {{5, 6}, {7, 1}, {5, 2}}, {{5, 6}, {7, 1}}, "[[5,6],[7,1],[5,2]]"},
        MapCase{"IdGivenTwiceLargerLater", "ownBackground", {{1, 1}, {1, 4}}, {{1, 4}}, "[[1,1],[1,4]]"}),
    [](const auto& info) { return std::string(info.param.name); });

// A card whose parts or skills the catalogue lost (a content update): the player keeps a valid
// card where one can be made; otherwise it leaves the list, its stored form and price kept aside.
struct CardCase {
    const char* name;
    std::function<void(CardData&)> damage;  // applied to the second of three cards
    std::function<void(CardData&)> repair;  // what that card becomes; null: it is set aside
    const char* said;                       // part of the one log line and of the kept reason
    friend void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }
};

class CardRepairTest : public InventoryRepairTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(CardRepairTest, KeepsAValidCardOrSetsItAsideSaidOnce) {
    const CardCase& c = GetParam();
    std::vector<CardData> cards = {SavedCard(0), SavedCard(1), SavedCard(2)};
    // Gives each card a list that is present but empty; a case about skills replaces it in damage,
    // which runs next.
    for (CardData& card : cards) card.skills = std::vector<int>{};
    c.damage(cards[1]);
    // Copied before loading, since its JSON must later match the kept value character for
    // character.
    const CardData damaged = cards[1];
    { SaveStore(path).Save("ownCard", cards); }
    std::vector<CardData> expected = {cards[0], cards[2]};
    if (c.repair) {
        // Repair starts from the damaged card, so any field it does not touch must come through
        // the load unchanged.
        CardData repaired = damaged;
        c.repair(repaired);
        // Back at index 1: a repaired card must keep its place between its neighbours.
        expected.insert(expected.begin() + 1, repaired);
    }
    {
        LogCapture log;
        Run run(path, true);
        EXPECT_EQ(run.inventory->ownedCards(), expected);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.ContainsSubstring(c.said));
        EXPECT_EQ(run.store->Load<std::vector<CardData>>("ownCard"), expected)
            << "the repaired list is saved";
        const std::vector<SaveStore::DamagedValue> aside = run.store->DamagedValues("ownCard");
        // A card that was repaired also leaves its old form here, not only one that was removed.
        // The assertion stops the test before aside[0] is read from an empty list.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0].value, nlohmann::json(damaged).dump()) << "the card as it was stored";
        EXPECT_NE(aside[0].reason.find(c.said), std::string::npos) << aside[0].reason;
        // The price is required in the reason only when the card is gone.
        if (!c.repair) {
            EXPECT_NE(aside[0].reason.find("its price was 11"), std::string::npos) << aside[0].reason;
        }
    }
    LogCapture log;
    Run again(path, true);
    EXPECT_EQ(again.inventory->ownedCards(), expected);
    EXPECT_EQ(Problems(log), 0u) << "said once, not at every start";
}

// Effects and backgrounds have a plain part, id 0, to fall back on, so the card survives losing
// them. Illustrations and frames have none, so the card is set aside.
INSTANTIATE_TEST_SUITE_P(
    Cases, CardRepairTest,
    ::testing::Values(CardCase{"RemovedEffectBecomesThePlainOne", [](CardData& d) { d.imageMat = 41; },
                               [](CardData& d) { d.imageMat = 0; },
                               "effect 41, which the catalogue does not have"},
                      CardCase{"RemovedBackgroundBecomesThePlainOne", [](CardData& d) { d.background = 8; },
                               [](CardData& d) { d.background = 0; },
                               "background 8, which the catalogue does not have"},
                      CardCase{"RemovedIllustrationSetsTheCardAside", [](CardData& d) { d.image = 99; },
                               nullptr, "illustration 99 is not in the catalogue"},
                      CardCase{"RemovedFrameSetsTheCardAside", [](CardData& d) { d.frame = 3; }, nullptr,
                               "frame 3 is not in the catalogue"},
                      CardCase{"UnknownAndRepeatedSkillsAreDropped",
                               [](CardData& d) {
                                   // 9 is unknown and the second 4 is a repeat, so the first 4
                                   // stays and the log names the dropped ones in list order: 9, 4.
                                   d.skills = std::vector<int>{4, 9, 4};
                               },
                               [](CardData& d) { d.skills = std::vector<int>{4}; }, "skill(s) 9, 4 dropped"},
                      CardCase{"NegativePriceBecomesZero", [](CardData& d) { d.price = -50; },
                               [](CardData& d) { d.price = 0; }, "price -50 became 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// Frame 99 is the id that UnknownFrame loses. With no catalogue to ask, it must load untouched and
// unremarked; otherwise a host without one would strip the player's parts.
TEST_F(InventoryRepairTest, WithoutACatalogueNoIdIsJudgedUnknown) {
    { SaveStore(path).Save("ownFrame", IntMap{{99, 1}}); }
    LogCapture log;
    Run run(path, false);
    EXPECT_EQ(run.inventory->frameCounts().Get(99), 1);
    EXPECT_EQ(Problems(log), 0u);
}

TEST_F(InventoryRepairTest, DuplicateCardIdsGetFreshIdsTheFirstKeepsItsOwn) {
    {
        SaveStore(path).Save("ownCard",
                             std::vector<CardData>{SavedCard(0), SavedCard(0), SavedCard(1), SavedCard(0)});
    }
    {
        LogCapture log;
        Run run(path, true);
        // A fresh id must also avoid ids held further down the list. The second card cannot take
        // 1, which the third one holds, so it gets 2 and the last gets 3.
        EXPECT_EQ(Ids(run.inventory->ownedCards()), (std::vector<int>{0, 2, 1, 3}));
        EXPECT_EQ(run.inventory->ownedCards()[3].price, 10) << "the cards themselves are unchanged";
        // Two cards were renumbered, yet there is one error for the list.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.ContainsSubstring("'ownCard'"));
        // Selling one of the former twins sells that card only.
        run.inventory->DeleteCardById(0);
        EXPECT_EQ(Ids(run.inventory->ownedCards()), (std::vector<int>{2, 1, 3}));
    }
    LogCapture log;
    // The ids are now unique in the file, so this start finds nothing to repair, and the sold card
    // stays gone.
    Run again(path, true);
    EXPECT_EQ(Ids(again.inventory->ownedCards()), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(Problems(log), 0u);
}

}  // namespace
}  // namespace cs::testing
