// The monkey soak: its checks catch a planted fault in memory, in the save file and in the error
// log, and a failure replays from its seed with the same action number and the same last actions.
#include "monkey/monkey.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>

#include "frame/save_keys.h"
#include "game_setup.h"
#include "inventory/player_inventory.h"
#include "monkey/error_log_watch.h"
#include "monkey/invariant_checker.h"
#include "monkey/monkey_game.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/save/save_codec.h"
#include "platform/save/save_store.h"
#include "support/case_name.h"
#include "support/temp_dir.h"

namespace cs::monkey {
namespace {

using cs::testing::ByName;

// The first call loads the shipped content and the later ones return the same object, so every run
// and checker in the process shares one catalogue. A failed load is recorded as a test failure and
// an empty catalogue takes its place, which keeps the returned reference valid.
const Catalogue& ShippedCatalogue() {
    static const Catalogue* catalogue = [] {
        std::optional<Catalogue> c = LoadGameContent(CS_CONTENT_DIR);
        EXPECT_TRUE(c) << "the shipped content loads";
        return new Catalogue(c ? std::move(*c) : Catalogue{});  // never freed: outlives every test
    }();
    return *catalogue;
}

// Runs the soak to its end and hands back the report by value, so that two runs can be compared
// afterwards. Leaving out plantFaultAfter asks for a run without a planted fault.
MonkeyReport RunMonkey(const std::string& save, std::uint64_t seed, long long actions,
                       std::optional<long long> plantFaultAfter = std::nullopt) {
    MonkeyOptions o;
    o.actions = actions;
    o.seed = seed;
    o.save = save;
    o.content = CS_CONTENT_DIR;
    o.plantFaultAfter = plantFaultAfter;
    return Monkey(o, ShippedCatalogue()).Run();
}

// The fault planted after action 60 must be found at action 60, not some actions later. The report
// then keeps the twenty actions that end there, 41 to 60, since 60 - 20 + 1 = 41.
TEST(MonkeyRun, APlantedZeroCountStopsTheRunAtThatActionWithTheLastTwentyActions) {
    test::TempDir dir("cs-monkey");
    const MonkeyReport r = RunMonkey(dir.File("save.db"), 7, 200, 60);
    ASSERT_TRUE(r.failure) << r.Format();
    EXPECT_EQ(r.failedAction, 60);
    EXPECT_NE(r.failure->find("\"ownImage\" holds part"), std::string::npos) << *r.failure;
    EXPECT_NE(r.failure->find("with count 0"), std::string::npos) << *r.failure;
    ASSERT_EQ(r.lastActions.size(), 20u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "141: " would not pass for "41: ".
    EXPECT_EQ(r.lastActions.front().rfind("41: ", 0), 0u) << r.lastActions.front();
    EXPECT_EQ(r.lastActions.back().rfind("60: ", 0), 0u) << r.lastActions.back();
    const std::string text = r.Format();
    EXPECT_NE(text.find("FAILED at action 60 of 200 (seed 7)"), std::string::npos) << text;
    // The replay asks for 60 actions and not the 200 of this run, because the failing action is
    // the last one needed.
    EXPECT_NE(text.find("replay: cardsmith monkey --actions 60 --seed 7"), std::string::npos) << text;
}

// Each run has its own save file, so the second run cannot start from what the first one left
// behind. Seed 11 twice must agree down to the frame count and the visits, while seed 12 must
// differ.
TEST(MonkeyRun, AFailureReplaysFromItsSeedWithTheSameActions) {
    test::TempDir dir("cs-monkey");
    const MonkeyReport first = RunMonkey(dir.File("first.db"), 11, 300, 150);
    const MonkeyReport again = RunMonkey(dir.File("again.db"), 11, 300, 150);
    const MonkeyReport other = RunMonkey(dir.File("other.db"), 12, 300, 150);
    // This has to stop the test if a failure is absent, because the failure texts are dereferenced
    // below.
    ASSERT_TRUE(first.failure && again.failure && other.failure);
    EXPECT_EQ(again.failedAction, first.failedAction);
    EXPECT_EQ(again.lastActions, first.lastActions);
    EXPECT_EQ(*again.failure, *first.failure);
    EXPECT_EQ(again.frames, first.frames);
    EXPECT_EQ(again.visits, first.visits);
    EXPECT_NE(other.lastActions, first.lastActions) << "another seed plays other actions";
}

TEST(MonkeyRun, AShortCleanRunHoldsEveryInvariantAndVisitsTheMenu) {
    test::TempDir dir("cs-monkey");
    const MonkeyReport r = RunMonkey(dir.File("save.db"), 3, 400);
    EXPECT_FALSE(r.failure) << r.Format();
    EXPECT_EQ(r.actionsDone, 400);
    EXPECT_GT(r.frames, 400);
    EXPECT_EQ(r.visits.count("Start"), 1u) << r.Format();
    EXPECT_GE(r.visits.count("MainMenu/Main"), 1u) << r.Format();
    EXPECT_GE(r.visits.size(), 4u) << "the taps reach other screens: " << r.Format();
}

// The replay line names what the actions replay from: a fresh save, or a copy of the given save as
// the run began on it; a failure before any action is the given save's own.
struct ReplayCase {
    const char* name;
    const char* save;  // the run's given save; empty: a fresh one
    long long failedAction;
    std::vector<std::string> lines;  // the report's lines after the last actions
    friend void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.name; }
};

class ReplayHint : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(ReplayHint, NamesTheSaveTheActionsReplayFrom) {
    const ReplayCase& c = GetParam();
    MonkeyReport r;
    r.seed = 9;
    r.actionsAsked = 50;
    r.failure = "the coin balance is -1";
    r.failedAction = c.failedAction;
    r.save = c.save;
    if (!r.save.empty()) r.saveAtStart = r.save + ".monkey-start";
    std::string expected = fmt::format(
        "cardsmith monkey: FAILED at action {} of 50 (seed 9): the coin balance is -1\n"
        "the last 0 actions:\n",
        c.failedAction);
    for (const std::string& line : c.lines) expected += line + "\n";
    EXPECT_EQ(r.Format(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayHint,
    ::testing::Values(
        ReplayCase{"FreshSave", "", 7, {"replay: cardsmith monkey --actions 7 --seed 9 (on a fresh save)"}},
        ReplayCase{
            "GivenSave",
            "/p/s.db",
            7,
            {"replay: cp '/p/s.db.monkey-start' /tmp/replay.db && cardsmith monkey --actions 7 --seed 9 "
             "--save /tmp/replay.db (the save as this run began on it)"}},
        ReplayCase{
            "GivenSaveFailsBeforeAnyAction",
            "/p/s.db",
            0,
            {"the save /p/s.db itself fails the checks, before any action: a fresh save does not show it",
             "replay: cp '/p/s.db.monkey-start' /tmp/replay.db && cardsmith monkey --actions 1 --seed 9 "
             "--save /tmp/replay.db (the save as this run began on it)"}}),
    ByName());

// The checker over a running game whose save file is then changed behind its back.
struct FileFault {
    const char* name;
    std::function<void(SaveStore&)> change;
    const char* expected;                                    // part of the checker's line
    std::function<void(PlayerInventory&)> before = nullptr;  // what the game does first, saved as usual
    friend void PrintTo(const FileFault& f, std::ostream* os) { *os << f.name; }
};

// A card of the shipped catalogue's parts.
CardData ValidCard(int price) {
    CardData card;
    card.image = 5;
    card.imageMat = 1;
    card.background = 1;
    card.frame = 7;
    card.price = price;
    card.cardName = "Blaze Fox";
    return card;
}

class InvariantCheckerOnFile : public ::testing::TestWithParam<FileFault> {};

TEST_P(InvariantCheckerOnFile, SeesTheFileDifferFromMemory) {
    test::TempDir dir("cs-monkey");
    AppOptions app;
    app.save = dir.File("save.db");
    app.content = CS_CONTENT_DIR;
    MonkeyGame game(app, ShippedCatalogue());
    std::string why;
    ASSERT_TRUE(game.Start(5, &why)) << why;
    game.Play(3);
    if (GetParam().before) GetParam().before(*game.engine().FindObjectOfType<PlayerInventory>());
    InvariantChecker checker(ShippedCatalogue(), app.save);
    ASSERT_EQ(checker.Check(game.engine()), std::nullopt) << "a fresh game holds every invariant";
    // Through the game's own store: the managers' memory is not told (no other run may write it).
    GetParam().change(*game.engine().FindService<SaveStore>());
    const std::optional<std::string> fault = checker.Check(game.engine());
    ASSERT_TRUE(fault);
    EXPECT_NE(fault->find(GetParam().expected), std::string::npos) << *fault;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InvariantCheckerOnFile,
    ::testing::Values(
        FileFault{"a count only the file has",
                  [](SaveStore& s) {
                      s.Save(save_keys::kOwnFrame, IntMap{{1, 2}});
                  },
                  "\"ownFrame\" is {} in memory but {1: 2} in the save file"},
        FileFault{"coins only the file has", [](SaveStore& s) { s.Save(save_keys::kCoin, 5000); },
                  "the balance is 200 in memory but 5000 in the save file"},
        FileFault{"a card only the file has",
                  [](SaveStore& s) {
                      CardData card;
                      card.image = 1;
                      s.Save(save_keys::kOwnCard, std::vector<CardData>{card});
                  },
                  "\"ownCard\" holds 0 cards in memory and 1 in the save file: card 0 is only in "
                  "the save file: {\"background\":0,\"cardId\":0,"},
        FileFault{"a card the file holds otherwise",
                  [](SaveStore& s) { s.Save(save_keys::kOwnCard, std::vector<CardData>{ValidCard(6)}); },
                  "\"ownCard\" holds 1 cards in memory and 1 in the save file: card 0 is "
                  "{\"background\":1,\"cardId\":0,\"cardName\":\"Blaze Fox\",\"frame\":7,\"image\":5,"
                  "\"imageMat\":1,\"price\":5,\"skills\":null} in memory but {\"background\":1,"
                  "\"cardId\":0,\"cardName\":\"Blaze Fox\",\"frame\":7,\"image\":5,\"imageMat\":1,"
                  "\"price\":6,\"skills\":null} in the save file",
                  [](PlayerInventory& inventory) {
                      CardData card = ValidCard(5);
                      inventory.AddCardtoInventory(card);
                  }}),
    ByName());

struct LogCase {
    const char* name;
    const char* line;
    // True when the watch should count the line but not report it as a fault.
    bool allowed;
    friend void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name << ": " << c.line; }
};

class ErrorLogLines : public ::testing::TestWithParam<LogCase> {};

// The repairs of the save the run was given are its state, not a fault; the same line after the
// first load (a restart repairing again, a store that cannot read a value) is one.
TEST(ErrorLogRepairs, AreKeptWhileLoadingAndFaultsAfterwards) {
    const std::string repair = "Saved 'Coin' holds a negative balance (-5); it is set to 0 and saved";
    const std::string unreadable = "Saved value 'ownImage' is not a valid map of integers (x); it is kept";
    ErrorLogWatch watch;
    Log::Error(repair);
    EXPECT_EQ(watch.TakeFault(/*loading=*/true), std::nullopt);
    EXPECT_EQ(watch.loadRepairs(), std::vector<std::string>{repair});
    Log::Error(unreadable);
    EXPECT_EQ(watch.TakeFault(/*loading=*/true), unreadable)
        << "the store could not read it: nothing repaired";
    Log::Error(repair);
    EXPECT_EQ(watch.TakeFault(), repair);
}

TEST_P(ErrorLogLines, OnlyTheAdvertisingLinesPass) {
    // The watch is made before anything is logged, so both lines fall within its life.
    ErrorLogWatch watch;
    Log::Error(GetParam().line);
    // This warning comes after each error line. If the watch took warnings for faults, the allowed
    // cases would fail here too.
    Log::Warning("a warning is no fault");
    const std::optional<std::string> fault = watch.TakeFault();
    // The negation is true when no fault was found, so one comparison covers both the allowed and
    // the forbidden lines.
    EXPECT_EQ(!fault, GetParam().allowed);
    EXPECT_EQ(watch.allowedLines(), GetParam().allowed ? 1 : 0);
    // For a forbidden line the first call has already taken the fault; for an allowed line there
    // was none to take.
    EXPECT_EQ(watch.TakeFault(), std::nullopt) << "a line is reported once";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorLogLines,
    ::testing::Values(
        LogCase{"no fill", "Rewarded ad failed to load an ad with error : No fill", true},
        LogCase{"not ready", "Interstitial ad is not ready yet.", true},
        LogCase{"failed to open",
                "Rewarded ad failed to open full screen content. id : 1 with error : expired", true},
        LogCase{"a wrong index is the game's fault", "Invalid ad index: 3", false},
        LogCase{"a save problem", "Save store: the saves of one action were rolled back", false},
        LogCase{"a missing service", "No SaveStore is installed", false}),
    ByName());

}  // namespace
}  // namespace cs::monkey
