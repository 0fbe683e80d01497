// The monkey soak: its checks catch a planted fault in memory, in the save file and in the error
// log, and a failure replays from its seed with the same action number and the same last actions.
#include "monkey/monkey.h"

#include <gtest/gtest.h>

#include <functional>

#include "frame/save_keys.h"
#include "game_setup.h"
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

const Catalogue& ShippedCatalogue() {
    static const Catalogue* catalogue = [] {
        std::optional<Catalogue> c = LoadGameContent(CS_CONTENT_DIR);
        EXPECT_TRUE(c) << "the shipped content loads";
        return new Catalogue(c ? std::move(*c) : Catalogue{});  // never freed: outlives every test
    }();
    return *catalogue;
}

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

TEST(MonkeyRun, APlantedZeroCountStopsTheRunAtThatActionWithTheLastTwentyActions) {
    test::TempDir dir("cs-monkey");
    const MonkeyReport r = RunMonkey(dir.File("save.db"), 7, 200, 60);
    ASSERT_TRUE(r.failure) << r.Format();
    EXPECT_EQ(r.failedAction, 60);
    EXPECT_NE(r.failure->find("\"ownImage\" holds part"), std::string::npos) << *r.failure;
    EXPECT_NE(r.failure->find("with count 0"), std::string::npos) << *r.failure;
    ASSERT_EQ(r.lastActions.size(), 20u);
    EXPECT_EQ(r.lastActions.front().rfind("41: ", 0), 0u) << r.lastActions.front();
    EXPECT_EQ(r.lastActions.back().rfind("60: ", 0), 0u) << r.lastActions.back();
    const std::string text = r.Format();
    EXPECT_NE(text.find("FAILED at action 60 of 200 (seed 7)"), std::string::npos) << text;
    EXPECT_NE(text.find("replay: cardsmith monkey --actions 60 --seed 7"), std::string::npos) << text;
}

TEST(MonkeyRun, AFailureReplaysFromItsSeedWithTheSameActions) {
    test::TempDir dir("cs-monkey");
    const MonkeyReport first = RunMonkey(dir.File("first.db"), 11, 300, 150);
    const MonkeyReport again = RunMonkey(dir.File("again.db"), 11, 300, 150);
    const MonkeyReport other = RunMonkey(dir.File("other.db"), 12, 300, 150);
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

// The checker over a running game whose save file is then changed behind its back.
struct FileFault {
    const char* name;
    std::function<void(SaveStore&)> change;
    const char* expected;  // part of the checker's line
    friend void PrintTo(const FileFault& f, std::ostream* os) { *os << f.name; }
};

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
    ::testing::Values(FileFault{"a count only the file has",
                                [](SaveStore& s) {
                                    s.Save(save_keys::kOwnFrame, IntMap{{1, 2}});
                                },
                                "\"ownFrame\" is {} in memory but {1: 2} in the save file"},
                      FileFault{"coins only the file has",
                                [](SaveStore& s) { s.Save(save_keys::kCoin, 5000); },
                                "the balance is 200 in memory but 5000 in the save file"},
                      FileFault{"a card only the file has",
                                [](SaveStore& s) {
                                    CardData card;
                                    card.image = 1;
                                    s.Save(save_keys::kOwnCard, std::vector<CardData>{card});
                                },
                                "\"ownCard\" holds 0 cards in memory but 1 in the save file"}),
    ByName());

struct LogCase {
    const char* name;
    const char* line;
    bool allowed;
    friend void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name << ": " << c.line; }
};

class ErrorLogLines : public ::testing::TestWithParam<LogCase> {};

TEST_P(ErrorLogLines, OnlyTheAdvertisingLinesPass) {
    ErrorLogWatch watch;
    Log::Error(GetParam().line);
    Log::Warning("a warning is no fault");
    const std::optional<std::string> fault = watch.TakeFault();
    EXPECT_EQ(!fault, GetParam().allowed);
    EXPECT_EQ(watch.allowedLines(), GetParam().allowed ? 1 : 0);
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
