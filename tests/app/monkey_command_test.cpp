// `cardsmith monkey` as a player of the command line runs it: a clean run's figures, its own
// temporary save (never the player's), and exit code 1 on a failure is covered in-process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/save/save_store.h"
#include "support/run_cardsmith.h"
#include "support/temp_dir.h"

namespace cs {
namespace {

TEST(MonkeyCommand, ACleanRunReportsItsFiguresAndLeavesNoSaveBehind) {
    test::TempDir home("cs-monkey-home"), tmp("cs-monkey-tmp");
    const std::string env =
        "XDG_DATA_HOME='" + home.Path().string() + "' TMPDIR='" + tmp.Path().string() + "'";
    const test::Result r = test::RunCardsmith("monkey --actions 150 --seed 4", env, 300);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("150 actions, seed 4: every invariant held"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("actions/s"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("screens visited:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("MainMenu/Main"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::is_empty(home.Path())) << "the player's save is never opened";
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path())) << "the fresh save is removed after a clean run";
}

TEST(MonkeyCommand, PlaysOnTheSaveItIsGiven) {
    test::TempDir dir("cs-monkey");
    const std::string save = dir.File("given.db");
    const test::Result r = test::RunCardsmith("monkey --actions 60 --seed 2 --save '" + save + "'", "", 300);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(std::filesystem::exists(save)) << "the given save is kept";
}

// A given save the game repairs as it loads it (here: a balance below 0) is the save's own state, not
// a fault of play: the run says what was repaired and goes on; the copy kept for a replay goes.
TEST(MonkeyCommand, ADamagedGivenSaveIsRepairedOnceAndPlayed) {
    test::TempDir dir("cs-monkey");
    const std::string save = dir.File("given.db");
    {
        SaveStore store(save);
        store.Save("Coin", -5);
    }
    const test::Result r = test::RunCardsmith("monkey --actions 40 --seed 2 --save '" + save + "'", "", 300);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(
        r.out.find("the save was repaired when the game loaded it: Saved 'Coin' holds a negative balance"),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("40 actions, seed 2: every invariant held"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(save + ".monkey-start")) << "a clean run keeps no copy";
}

// A save that fails the checks as it is: the replay starts from a copy of it, not from a fresh save.
TEST(MonkeyCommand, AFailureOnAGivenSaveReplaysFromItsCopy) {
    test::TempDir dir("cs-monkey");
    const std::string save = dir.File("given.db");
    const std::string notADatabase(5000, 'x');
    { std::ofstream(save, std::ios::binary) << notADatabase; }
    const test::Result r = test::RunCardsmith("monkey --actions 40 --seed 2 --save '" + save + "'", "", 300);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("FAILED at action 0 of 40"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the save " + save + " itself fails the checks"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("replay: cp '" + save +
                         ".monkey-start' /tmp/replay.db && cardsmith monkey --actions 1 "
                         "--seed 2 --save /tmp/replay.db"),
              std::string::npos)
        << r.out;
    std::ifstream copy(save + ".monkey-start", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), notADatabase)
        << "the copy is the save as the run began on it";
}

TEST(MonkeyCommand, RefusesACountOfNoActions) {
    const test::Result r = test::RunCardsmith("monkey --actions 0");
    EXPECT_EQ(r.code, 2) << r.out;
}

}  // namespace
}  // namespace cs
