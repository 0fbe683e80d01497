// A disk that fills up: an action or a lone save that does not reach the file is rolled back, its
// listeners hear why (SQLite's first error, not the rollback's echo), the file keeps the old state,
// and once there is room again the next action is saved whole. A disk with no room at start shows
// the saved progress without writing it.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/core/log.h"
#include "platform/save/save_codec.h"
#include "platform/save/save_disk_limit.h"
#include "platform/save/save_scope.h"
#include "platform/save/save_store.h"
#include "save/raw_db.h"
#include "support/temp_dir.h"

namespace cs {
namespace {

using Cause = SaveStore::WriteFailure::Cause;

struct Item {
    int id = 0;
    std::string name;
    bool operator==(const Item&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Item, id, name)

std::vector<Item> Items(int n) {
    std::vector<Item> v;
    for (int i = 0; i < n; ++i)
        v.push_back({i, "an item with a name long enough to fill pages " + std::to_string(i)});
    return v;
}

class DiskFull : public ::testing::Test {
  protected:
    SaveDiskLimit disk;  // outlives every store below
    test::TempDir dir;
    std::string path = dir.File("save.db");
    LogCapture log;
    std::vector<SaveStore::WriteFailure> heard;

    // A store holding 500 coins and 40 items, on a disk with no room left.
    std::unique_ptr<SaveStore> FullStore() {
        auto store = std::make_unique<SaveStore>(path);
        store->Save("Coin", 500);
        store->Save("items", Items(40));
        store->OnWriteFailed.Subscribe([this](const SaveStore::WriteFailure& f) { heard.push_back(f); });
        disk.SetFreeBytes(0);
        return store;
    }
    long long FileCoins() { return test::RawDb(path).Int("SELECT value FROM kv WHERE key = 'Coin'"); }
    long long FileItems() {
        return test::RawDb(path).Int("SELECT count(*) FROM list_items WHERE key = 'items'");
    }
};

TEST_F(DiskFull, AnActionIsRolledBackAndItsListenersHearTheFirstError) {
    auto store = FullStore();
    {
        SaveScope scope(*store);
        store->Save("Coin", 900);
        std::vector<Item> fewer = Items(40);
        fewer.erase(fewer.begin() + 3);
        store->Save("items", fewer);
    }
    ASSERT_EQ(heard.size(), 1u) << "one action, one notice";
    EXPECT_EQ(heard[0].cause, Cause::DiskFull);
    EXPECT_EQ(heard[0].detail, "database or disk is full");
    EXPECT_TRUE(heard[0].action);
    EXPECT_TRUE(log.ContainsSubstring("rolled back (database or disk is full)"));
    EXPECT_FALSE(log.ContainsSubstring("ended early"));
    EXPECT_FALSE(log.ContainsSubstring("no transaction is active"));
    // The store's own readers see the file's state again.
    EXPECT_EQ(store->Load<int>("Coin"), 500);
    EXPECT_EQ(store->Load<std::vector<Item>>("items"), Items(40));
    EXPECT_EQ(FileCoins(), 500);
    EXPECT_EQ(FileItems(), 40);
}

TEST_F(DiskFull, ALoneSaveFailsAloudAndWhatListenersSaveMeanwhileIsRefusedQuietly) {
    auto store = FullStore();
    int resaved = -1;
    store->OnWriteFailed.Subscribe([&](const SaveStore::WriteFailure&) {
        // A holder that reads the file back and saves what it read writes nothing and hears nothing more.
        const int coins = store->Load("Coin", 0);
        SaveScope scope(*store);
        resaved = store->Save("Coin", coins) ? 1 : 0;
    });
    std::vector<Item> more = Items(400);
    EXPECT_FALSE(store->Save("items", more));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].cause, Cause::DiskFull);
    EXPECT_FALSE(heard[0].action);
    EXPECT_EQ(resaved, 0);
    EXPECT_EQ(store->WriteFailureCount(), 1);
    EXPECT_EQ(store->Load<std::vector<Item>>("items"), Items(40));
    EXPECT_EQ(FileItems(), 40);
}

TEST_F(DiskFull, WithRoomAgainTheNextActionIsSavedWholeAndNothingOfTheLostOne) {
    auto store = FullStore();
    {
        SaveScope scope(*store);
        store->Save("Coin", 900);
        std::vector<Item> lost = Items(40);
        lost.erase(lost.begin());
        store->Save("items", lost);
    }
    ASSERT_EQ(heard.size(), 1u);
    disk.SetFreeBytes(SaveDiskLimit::kUnlimited);
    {
        // The next action starts from what the file holds: item 0 is still there.
        SaveScope scope(*store);
        store->Save("Coin", 510);
        std::vector<Item> kept = store->Load<std::vector<Item>>("items").value();
        kept.pop_back();
        store->Save("items", kept);
    }
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(FileCoins(), 510);
    store.reset();
    EXPECT_EQ(SaveStore(path).Load<std::vector<Item>>("items"), Items(39));
}

TEST_F(DiskFull, WithNoRoomAtStartTheSavedProgressIsShownAndNothingWritten) {
    {
        SaveStore first(path);
        first.Save("Coin", 500);
        first.Save("items", Items(40));
    }
    // Closed cleanly: only the file is left, and its journal index must be made anew.
    ASSERT_FALSE(std::filesystem::exists(path + "-shm"));
    disk.SetFreeBytes(1024);
    const std::string before = test::ReadFile(path);
    SaveStore store(path);
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_EQ(store.ReadOnlyReason(), SaveStore::ReadOnlyCause::DiskFull);
    EXPECT_FALSE(store.ReadOnlyDetail().empty());
    EXPECT_EQ(store.Load<int>("Coin"), 500);
    EXPECT_EQ(store.Load<std::vector<Item>>("items"), Items(40));
    EXPECT_TRUE(log.ContainsSubstring("the disk is full"));
    // Changes are kept for the run only.
    EXPECT_TRUE(store.Save("Coin", 1));
    EXPECT_EQ(store.Load<int>("Coin"), 1);
    EXPECT_EQ(test::ReadFile(path), before);
}

TEST_F(DiskFull, AStoreThatWritesItsFileHasNoReadOnlyCause) {
    SaveStore store(path);
    EXPECT_EQ(store.ReadOnlyReason(), SaveStore::ReadOnlyCause::None);
    EXPECT_FALSE(store.LastWriteFailure().has_value());
}

}  // namespace
}  // namespace cs
