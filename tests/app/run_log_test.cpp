// The run's log file: where it goes, what it starts with, and how many older runs stay.
#include "run_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

std::string OldRun(int i) {
    return "cardsmith-2020010" + std::to_string(i) + "T120000Z-" + std::to_string(100 + i) + ".log";
}

struct PruneCase {
    const char* name;
    int oldRuns;
    int keep;
    int survivingOld;  // the newest of the old runs that stay
};
void PrintTo(const PruneCase& c, std::ostream* os) {
    *os << c.oldRuns << " old runs, keep " << c.keep;
}

class RunLogPruning : public ::testing::TestWithParam<PruneCase> {};

TEST_P(RunLogPruning, KeepsTheNewestRunsAndLeavesOtherFilesAlone) {
    const PruneCase& c = GetParam();
    test::TempDir tmp{"cs-runlog"};
    const fs::path folder = tmp.Path() / "state" / "cardsmith";
    fs::create_directories(folder);
    for (int i = 0; i < c.oldRuns; ++i) std::ofstream(folder / OldRun(i)) << "old run " << i << '\n';
    // Not run logs: never pruned, however many runs come.
    const std::vector<std::string> others = {"notes.txt", "cardsmith-settings.json", "cardsmith-.log"};
    for (const std::string& o : others) std::ofstream(folder / o) << "keep me\n";
    fs::create_directory(folder / "cardsmith-folder.log");

    std::string error;
    const std::optional<RunLog> log =
        RunLog::Start(folder, c.keep, "Cardsmith 1.2.3: cardsmith --headless", &error);
    ASSERT_TRUE(log) << error;

    std::set<std::string> expected(others.begin(), others.end());
    expected.insert("cardsmith-folder.log");
    for (int i = c.oldRuns - c.survivingOld; i < c.oldRuns; ++i) expected.insert(OldRun(i));
    expected.insert(log->File().filename().string());
    EXPECT_EQ(Names(folder), expected);
    EXPECT_EQ(log->File().parent_path(), folder);

    std::ifstream in(log->File());
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "Cardsmith 1.2.3: cardsmith --headless");
    EXPECT_EQ((fs::status(log->File()).permissions() & (fs::perms::group_all | fs::perms::others_all)),
              fs::perms::none)
        << "a log may name the player's files: for the owner only";
}

INSTANTIATE_TEST_SUITE_P(Cases, RunLogPruning,
                         ::testing::Values(PruneCase{"FirstRun", 0, 5, 0},
                                           PruneCase{"RoomForOneMore", 4, 5, 4},
                                           PruneCase{"FullFolder", 5, 5, 4}, PruneCase{"ManyOld", 9, 5, 4},
                                           PruneCase{"KeepOnlyThisRun", 3, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunLog, AFolderThatCannotBeMadeIsRefusedWithItsReason) {
    test::TempDir tmp{"cs-runlog"};
    std::ofstream(tmp.Path() / "a-file") << "in the way\n";
    std::string error;
    EXPECT_FALSE(RunLog::Start(tmp.Path() / "a-file" / "cardsmith", 5, "header", &error));
    EXPECT_NE(error.find((tmp.Path() / "a-file").string()), std::string::npos) << error;
}

// The XDG base directory rules: a set, absolute XDG_STATE_HOME wins; otherwise ~/.local/state.
TEST(RunLog, TheDefaultFolderFollowsTheStateHome) {
    struct Case {
        const char* state;  // null: unset
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/x/state", "/home/p", "/x/state/cardsmith"},
        {nullptr, "/home/p", "/home/p/.local/state/cardsmith"},
        {"", "/home/p", "/home/p/.local/state/cardsmith"},
        {"relative/state", "/home/p", "/home/p/.local/state/cardsmith"},  // not absolute: ignored
        {nullptr, nullptr, ""},
    };
    const char* savedState = std::getenv("XDG_STATE_HOME");
    const char* savedHome = std::getenv("HOME");
    const std::optional<std::string> state =
        savedState ? std::optional<std::string>(savedState) : std::nullopt;
    const std::optional<std::string> home = savedHome ? std::optional<std::string>(savedHome) : std::nullopt;
    auto set = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    for (const Case& c : cases) {
        set("XDG_STATE_HOME", c.state);
        set("HOME", c.home);
        EXPECT_EQ(RunLog::DefaultFolder(), fs::path(c.expected))
            << "XDG_STATE_HOME=" << (c.state ? c.state : "(unset)")
            << " HOME=" << (c.home ? c.home : "(unset)");
    }
    set("XDG_STATE_HOME", state ? state->c_str() : nullptr);
    set("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
}  // namespace cs
