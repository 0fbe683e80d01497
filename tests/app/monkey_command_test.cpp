// `cardsmith monkey` as a player of the command line runs it: a clean run's figures, its own
// temporary save (never the player's), and exit code 1 on a failure is covered in-process.
#include <gtest/gtest.h>

#include <filesystem>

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

TEST(MonkeyCommand, RefusesACountOfNoActions) {
    const test::Result r = test::RunCardsmith("monkey --actions 0");
    EXPECT_EQ(r.code, 2) << r.out;
}

}  // namespace
}  // namespace cs
