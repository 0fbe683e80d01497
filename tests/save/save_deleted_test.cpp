// A save deleted while the game plays on it (its folder removed, or the file by another program):
// the run says so instead of going on into a file without a name, or starting a new save unsaid.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/core/log.h"
#include "platform/save/save_store.h"
#include "support/temp_dir.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

struct DeletedCase {
    const char* name;
    std::function<void(const fs::path& folder, const fs::path& file)> remove;
    bool said;  // the run names the deleted file
    friend void PrintTo(const DeletedCase& c, std::ostream* os) { *os << c.name; }
};

class SaveDeletedDuringARun : public ::testing::TestWithParam<DeletedCase> {};

TEST_P(SaveDeletedDuringARun, IsSaidWhenTheStoreClosesAndWhenItOpensAgain) {
    test::TempDir dir;
    const fs::path folder = fs::path(dir.File("data")) / "cardsmith";
    const fs::path file = folder / "save.db";
    LogCapture log;
    auto store = std::make_unique<SaveStore>(file.string());
    ASSERT_TRUE(store->IsPersistent());
    store->Save("Coin", 900);
    GetParam().remove(folder, file);
    store->Save("Coin", 950);
    store.reset();
    EXPECT_EQ(log.ContainsSubstring("Save file " + file.string() +
                                    " was deleted while the game ran; what this "
                                    "run saved is gone with it"),
              GetParam().said)
        << "when it ends";

    // The same run opens it again (a restart): a new save, said to be one.
    SaveStore again(file.string());
    EXPECT_TRUE(again.IsPersistent());
    EXPECT_EQ(again.Load<int>("Coin"), std::nullopt);
    EXPECT_EQ(log.ContainsSubstring("Save file " + file.string() +
                                    " was deleted while the game ran (with its "
                                    "folder, or by another program); a new save is started there"),
              GetParam().said)
        << "when it opens again";
    EXPECT_EQ(log.Count(LogLevel::Error), GetParam().said ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDeletedDuringARun,
    ::testing::Values(
        DeletedCase{"TheFolder", [](const fs::path& folder, const fs::path&) { fs::remove_all(folder); },
                    true},
        DeletedCase{"TheFileAndItsJournals",
                    [](const fs::path&, const fs::path& file) {
                        for (const char* end : {"", "-wal", "-shm"}) fs::remove(file.string() + end);
                    },
                    true},
        // The game's own deletion (a fresh save for a tool) is no surprise.
        DeletedCase{"RemovedOnPurpose",
                    [](const fs::path&, const fs::path& file) { SaveStore::RemoveFiles(file.string()); },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cs
