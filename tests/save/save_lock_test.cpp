// One run per save: a store that writes a file holds its lock, a second one touches nothing, and a
// run that dies (SIGKILL included) leaves the save free.
#include "platform/save/save_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/log.h"
#include "platform/save/save_store.h"
#include "support/temp_dir.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder, so no two tests meet on one lock. The member order matters: path
// is built from dir, so dir must be declared first.
class SaveLockTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    std::string path = dir.File("save.db");
    LogCapture log;
};

// The first store holds the lock, so the second works in memory: it finds no Coin, accepts the 5
// and drops it at the end of the block, while the first still loads 700.
TEST_F(SaveLockTest, ASecondStoreOnAHeldSaveNeitherReadsNorWritesIt) {
    SaveStore first(path);
    ASSERT_TRUE(first.IsPersistent());
    ASSERT_FALSE(first.HeldElsewhere());
    ASSERT_TRUE(first.Save("Coin", 700));
    {
        SaveStore second(path);
        EXPECT_TRUE(second.HeldElsewhere());
        EXPECT_FALSE(second.IsPersistent());
        EXPECT_FALSE(second.KeyExists("Coin"));  // nothing read
        EXPECT_TRUE(second.Save("Coin", 5));     // kept in its memory only
    }
    EXPECT_EQ(first.Load<int>("Coin"), 700);
    ASSERT_GE(log.Count(LogLevel::Error), 1u);
    EXPECT_NE(log.Lines().back().text.find(SaveLock::kInUseMessage), std::string::npos)
        << log.Lines().back().text;
}

TEST_F(SaveLockTest, TheSaveIsFreeOnceItsStoreIsGone) {
    { SaveStore first(path); }
    SaveStore again(path);
    EXPECT_FALSE(again.HeldElsewhere());
    EXPECT_TRUE(again.IsPersistent());
}

TEST_F(SaveLockTest, ReadersTakeNoLockAndAWatcherSeesEachCommit) {
    SaveStore game(path);
    ASSERT_TRUE(game.Save("Coin", 1));
    SaveStore exporter(path, SaveStore::Access::ReadOnly);
    SaveStore watcher(path, SaveStore::Access::Watch);
    EXPECT_FALSE(exporter.HeldElsewhere());
    EXPECT_FALSE(watcher.HeldElsewhere());
    EXPECT_EQ(exporter.Load<int>("Coin"), 1);
    ASSERT_TRUE(game.Save("Coin", 2));
    EXPECT_EQ(watcher.Load<int>("Coin"), 2);
    // A temporary store with write access is turned away and logs the one error counted below, so
    // the exporter and the watcher have logged none.
    EXPECT_FALSE(SaveStore(path).IsPersistent());  // the game still holds it
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// The holder has to be another process, one that dies without running its destructors. The pipe
// keeps the two in step: the parent's read blocks until the child has opened its store, and the
// byte says whether it got the lock.
TEST_F(SaveLockTest, AKilledHolderLeavesTheSaveFree) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SaveStore store(path);
        const char ok = store.HeldElsewhere() ? 'n' : 'y';
        (void)!::write(ready[1], &ok, 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(ok, 'y');
    EXPECT_TRUE(SaveStore(path).HeldElsewhere());
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // waitpid has returned, so the child is gone; opening any earlier could still meet its lock.
    SaveStore after(path);
    EXPECT_FALSE(after.HeldElsewhere());
    EXPECT_TRUE(after.IsPersistent());
}

TEST_F(SaveLockTest, RemovingTheFilesTakesTheLockFileOnlyWhenNoOneHoldsIt) {
    const std::string lockFile = SaveLock::LockPath(path);
    {
        SaveStore store(path);
        ASSERT_TRUE(fs::exists(lockFile));
        SaveStore::RemoveFiles(path);
        EXPECT_TRUE(fs::exists(lockFile));
        // The same process is refused as well: the lock belongs to the open store, not to the
        // process, and RemoveFiles has not broken it.
        EXPECT_EQ(SaveLock::Take(path).state(), SaveLock::State::HeldElsewhere);
    }
    SaveStore::RemoveFiles(path);
    EXPECT_FALSE(fs::exists(lockFile));
}

}  // namespace
}  // namespace cs
