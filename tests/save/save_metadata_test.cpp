// The file's metadata: which versions of the game played a save first and last.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/log.h"
#include "platform/save/save_store.h"
#include "save/raw_db.h"
#include "support/temp_dir.h"

namespace cs {
namespace {

class SaveMetadataTest : public ::testing::Test {
  protected:
    test::TempDir dir{"cs-save-meta"};
    const std::string path = dir.File("save.db");
};

// Three runs on one file. The first finds no version and records 1.0.0, which the second finds as
// both first and last. The second records 1.2.0, and the third must see only the last version
// moved. Each block closes its store, because the next one needs the lock.
TEST_F(SaveMetadataTest, TheFirstVersionStaysAndTheLastFollowsEachRun) {
    {
        SaveStore store(path);
        EXPECT_EQ(store.Metadata(SaveStore::kFirstVersion), std::nullopt);
        ASSERT_TRUE(store.RecordGameVersion("1.0.0"));
        store.Save("Coin", 50);
    }
    {
        SaveStore store(path);
        EXPECT_EQ(store.Metadata(SaveStore::kFirstVersion), "1.0.0");
        EXPECT_EQ(store.Metadata(SaveStore::kLastVersion), "1.0.0");
        ASSERT_TRUE(store.RecordGameVersion("1.2.0 (v1.2.0-4-gabcdef0)"));
    }
    SaveStore store(path);
    EXPECT_EQ(store.Metadata(SaveStore::kFirstVersion), "1.0.0");
    EXPECT_EQ(store.Metadata(SaveStore::kLastVersion), "1.2.0 (v1.2.0-4-gabcdef0)");
    EXPECT_EQ(store.Load<int>("Coin"), 50);
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"Coin"}) << "metadata is not a saved key";
}

// A save from before the metadata: it opens without a complaint, keeps its values, and its first
// run records the version.
TEST_F(SaveMetadataTest, AnOlderFileLoadsAsBeforeAndGainsTheVersion) {
    {
        // No version is recorded in this run, so the file has no meta table, as the raw query
        // below confirms, and can pass for an older save.
        SaveStore store(path);
        store.Save("Coin", 70);
    }
    {
        test::RawDb raw(path);
        EXPECT_EQ(raw.Int("SELECT count(*) FROM sqlite_schema WHERE name = 'meta'"), 0);
    }
    // Created only now, so the counts below cover the opening of the older file and nothing before
    // it.
    LogCapture log;
    SaveStore store(path);
    EXPECT_EQ(store.Metadata(SaveStore::kLastVersion), std::nullopt);
    EXPECT_EQ(store.Load<int>("Coin"), 70);
    EXPECT_TRUE(store.RecordGameVersion("0.1.0"));
    EXPECT_EQ(store.Metadata(SaveStore::kFirstVersion), "0.1.0");
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);
}

TEST_F(SaveMetadataTest, TheSameVersionAgainWritesNothing) {
    {
        SaveStore store(path);
        ASSERT_TRUE(store.RecordGameVersion("0.1.0"));
    }
    // Read while no store is open, so the journal has been folded into the file and equal bytes
    // mean that the second run changed nothing.
    const std::string bytes = test::ReadFile(path);
    {
        SaveStore store(path);
        EXPECT_TRUE(store.RecordGameVersion("0.1.0"));
    }
    EXPECT_EQ(test::ReadFile(path), bytes);
}

// Both ways of not writing the file make RecordGameVersion return false: a store opened read-only,
// whose file must keep its bytes, and a store in memory, which has no file.
TEST_F(SaveMetadataTest, AStoreThatDoesNotWriteItsFileRecordsNothing) {
    {
        SaveStore store(path);
        store.Save("Coin", 5);
    }
    const std::string bytes = test::ReadFile(path);
    {
        SaveStore store(path, SaveStore::Access::ReadOnly);
        EXPECT_FALSE(store.RecordGameVersion("9.9.9"));
    }
    EXPECT_EQ(test::ReadFile(path), bytes);
    SaveStore memory{std::string(SaveStore::kInMemory)};
    EXPECT_FALSE(memory.RecordGameVersion("9.9.9"));
}

}  // namespace
}  // namespace cs
