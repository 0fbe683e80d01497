// The tutorial pack's parts and the step past the pack are one save: a game killed at any moment
// while giving them leaves the file with both or neither, so a restart never gives them twice.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "part_count.h"
#include "tutorial_fixture.h"

namespace cs::testing {
namespace {

using State = TutorialManager::TutorialState;
using Category = SpriteData::Category;

// The child: gives the pack again and again, the n-th time with step n % 6, until it is killed.
[[noreturn]] void GiveForever(const std::string& path, int readyFd) {
    // The child builds its own engine and store over the shared path, so each round after the
    // first starts from whatever the previous kill left in the file.
    Engine engine(7);
    SaveStore& store = engine.SetService(std::make_unique<SaveStore>(path));
    engine.CreateObject("PlayerInventory")->AddComponent<PlayerInventory>();
    // The pack touches three saved maps, with two of its parts in ownBackground, so a save cut
    // short between them would show up as unequal counts.
    auto& tutorial = engine.CreateObject("Tutorial")->AddComponent<TutorialManager>();
    *tutorial.tutorialCardpack = {Part(Category::Img, 8), Part(Category::Background, 4),
                                  Part(Category::Background, 6), Part(Category::ExtraItem, 2)};
    engine.StepFrames(1, kFrame);
    // Part 8 is in the pack once, so its count is the number of packs saved so far. With 12 in the
    // file, n goes on from 13 and the step from 13 % 6 = 1.
    const int start = Count(store.Load<IntMap>("ownImage").value_or(IntMap{}), 8);
    for (int n = start + 1;; ++n) {
        tutorial.GiveTutorialCardpack(static_cast<State>(n % 6));
        // The parent hears of the first pack only after it has been given, so the kill cannot fall
        // in the start-up. _exit leaves without running the exit handlers copied from the test
        // process.
        if (n == start + 1 && write(readyFd, &n, sizeof n) != sizeof n) _exit(4);
    }
}

TEST(TutorialPackKilled, LeavesThePartsAndTheStepTogether) {
    test::TempDir dir{"cs-tutorial-kill"};
    const std::string path = dir.File("save.db");
    std::mt19937 rng(18);
    int given = 0;
    for (int round = 0; round < 25; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            GiveForever(path, fds[1]);
        }
        // Without this the parent would itself hold the pipe's write end open, and the read below
        // would hang instead of returning 0 if the child died early.
        close(fds[1]);
        int first = 0;
        ASSERT_EQ(read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first))
            << "the child gave nothing";
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting until the child is gone keeps two processes from having the save open at once.
        waitpid(child, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";

        SaveStore store(path);
        const int times = Count(store.Load<IntMap>("ownImage").value_or(IntMap{}), 8);
        // The count may only grow from round to round, as each child goes on from the file it
        // finds.
        EXPECT_GE(times, given) << "round " << round << ": nothing saved is lost";
        EXPECT_EQ(Count(store.Load<IntMap>("ownBackground").value_or(IntMap{}), 4), times)
            << "round " << round;
        EXPECT_EQ(Count(store.Load<IntMap>("ownBackground").value_or(IntMap{}), 6), times)
            << "round " << round;
        EXPECT_EQ(Count(store.Load<IntMap>("ownExtraItem").value_or(IntMap{}), 2), times)
            << "round " << round;
        // The step tells which pack it was saved with: 14 packs go with step 2, so 14 of each part
        // beside step 1 would mean a save torn in two.
        EXPECT_EQ(store.Load<State>(TutorialManager::kProgressKey), static_cast<State>(times % 6))
            << "round " << round << ": the step saved with the " << times << "th pack";
        given = times;
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(given, 25) << "the children should have given a good number of packs";
}

}  // namespace
}  // namespace cs::testing
