// A save scope: the saves of one action are seen at once, and reach the file together or not at all.
#include "platform/save/save_scope.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/save/save_codec.h"
#include "save/raw_db.h"
#include "support/temp_dir.h"

namespace cs {
namespace {

struct ScopedRec {
    int id = 0;
    bool operator==(const ScopedRec&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ScopedRec, id)
void PrintTo(const ScopedRec& r, std::ostream* os) {
    *os << r.id;
}

std::vector<ScopedRec> ScopedRecs(int n) {
    std::vector<ScopedRec> v;
    for (int i = 0; i < n; ++i) v.push_back({i});
    return v;
}

class SaveScopeTest : public ::testing::Test {
  protected:
    // Declared first so that the directory exists before the store opens its file there, and is
    // destroyed only after the store is gone.
    test::TempDir dir;
    std::string path = dir.File("save.db");
    SaveStore store{path};
    LogCapture log;

    void SetUp() override {
        store.Save("Coin", 100);
        store.Save("Cards", ScopedRecs(3));
    }
    // The file as another program reads it while the store is open: "coin | card ids".
    std::string OnDisk() const {
        test::RawDb raw(path);
        return raw.Text("SELECT value FROM kv WHERE key = 'Coin'") + " | " +
               raw.Text(
                   "SELECT group_concat(json_extract(value, '$.id'), ' ') FROM "
                   "(SELECT value FROM list_items WHERE key = 'Cards' ORDER BY pos)");
    }
    // Refuses every write of the key "Refused" from now on.
    void RefuseKey() {
        test::RawDb(path).Exec(
            "CREATE TRIGGER refuse_insert BEFORE INSERT ON kv WHEN NEW.key = 'Refused' "
            "BEGIN SELECT RAISE(ABORT, 'refused for the test'); END;");
    }
};

TEST_F(SaveScopeTest, SavesAreSeenAtOnceInTheRunAndReachTheFileWhenTheScopeEnds) {
    {
        SaveScope scope(store);
        EXPECT_TRUE(store.InScope());
        EXPECT_TRUE(store.Save("Coin", 130));
        EXPECT_EQ(store.Load<int>("Coin"), 130);
        EXPECT_TRUE(store.Save("Cards", ScopedRecs(2)));
        EXPECT_EQ(store.Load<std::vector<ScopedRec>>("Cards"), ScopedRecs(2));
        EXPECT_TRUE(store.Save("New", 1));
        EXPECT_TRUE(store.KeyExists("New"));
        EXPECT_EQ(OnDisk(), "100 | 0 1 2") << "nothing of the action is in the file yet";
    }
    EXPECT_FALSE(store.InScope());
    EXPECT_EQ(OnDisk(), "130 | 0 1");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SaveScopeTest, NestedScopesCommitWhenTheOutermostEnds) {
    {
        SaveScope outer(store);
        store.Save("Coin", 90);
        {
            SaveScope inner(store);
            store.Save("Cards", ScopedRecs(4));
        }
        EXPECT_TRUE(store.InScope());
        EXPECT_EQ(OnDisk(), "100 | 0 1 2") << "the inner scope joined the outer one";
        store.Save("Coin", 80);
    }
    EXPECT_EQ(OnDisk(), "80 | 0 1 2 3");
}

TEST_F(SaveScopeTest, AFailedSaveRollsTheWholeActionBackWithOneLine) {
    RefuseKey();
    {
        SaveScope scope(store);
        EXPECT_TRUE(store.Save("Coin", 150));
        EXPECT_FALSE(store.Save("Refused", 1));
        EXPECT_TRUE(log.ContainsSubstring("refused for the test")) << "the failure says why";
        log.Clear();
        EXPECT_FALSE(store.Save("Cards", ScopedRecs(5))) << "the rest of a lost action is not written";
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsSubstring("rolled back"));
    EXPECT_EQ(OnDisk(), "100 | 0 1 2");
    EXPECT_EQ(store.Load<int>("Coin"), 100) << "this run reads the rolled-back file too";
    EXPECT_EQ(store.Load<std::vector<ScopedRec>>("Cards"), ScopedRecs(3));
    // The store works on after the loss.
    EXPECT_TRUE(store.Save("Cards", ScopedRecs(6)));
    EXPECT_EQ(OnDisk(), "100 | 0 1 2 3 4 5");
}

TEST_F(SaveScopeTest, AFailureInAnInnerScopeLosesTheOuterActionToo) {
    RefuseKey();
    {
        SaveScope outer(store);
        store.Save("Coin", 60);
        {
            SaveScope inner(store);
            store.Save("Refused", 1);
        }
        store.Save("Cards", ScopedRecs(1));
    }
    EXPECT_EQ(OnDisk(), "100 | 0 1 2");
    EXPECT_EQ(log.Count(LogLevel::Error), 2u) << "the failed save, then the rollback";
}

// The listener is where the browser build copies the file out: it must run once per action, after
// the file holds all of it, and never for an action that was rolled back.
TEST_F(SaveScopeTest, TheCommitListenerHearsEachCommitThatReachesTheFileOnce) {
    std::vector<std::string> heard;
    store.SetCommitListener([&] { heard.push_back(OnDisk()); });
    store.Save("Coin", 120);
    {
        SaveScope outer(store);
        store.Save("Coin", 110);
        {
            SaveScope inner(store);
            store.Save("Cards", ScopedRecs(2));
        }
        store.Save("Coin", 105);
    }
    RefuseKey();
    {
        SaveScope lost(store);
        store.Save("Coin", 1);
        store.Save("Refused", 1);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"120 | 0 1 2", "105 | 0 1"}));
}

TEST_F(SaveScopeTest, LeavingByAnExceptionRollsBack) {
    try {
        // No save is refused here, so the exception alone must cause the rollback. Unwinding
        // destroys the scope before the handler is entered.
        SaveScope scope(store);
        store.Save("Coin", 1);
        throw std::runtime_error("action abandoned");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(OnDisk(), "100 | 0 1 2");
    EXPECT_EQ(store.Load<int>("Coin"), 100);
    EXPECT_TRUE(log.ContainsSubstring("rolled back"));
}

// A caller that edits a list in place tells the store how much of it is unchanged; after a
// rollback that knowledge is out of date and must not be trusted.
TEST_F(SaveScopeTest, ListHintsMadeBeforeARollbackAreNotTrustedAfterIt) {
    RefuseKey();
    std::vector<ScopedRec> cards = ScopedRecs(3);
    {
        SaveScope scope(store);
        cards.push_back({3});
        store.SaveListChange("Cards", cards, 3, 0);
        store.Save("Refused", 1);
    }
    cards.push_back({4});
    EXPECT_TRUE(store.SaveListChange("Cards", cards, 4, 0));  // vouches for {3}, which was rolled back
    EXPECT_EQ(OnDisk(), "100 | 0 1 2 3 4");
}

TEST_F(SaveScopeTest, AnEmptyScopeWritesAndSaysNothing) {
    { SaveScope scope(store); }
    // Lines of every level count here, so the saves in SetUp must be silent as well.
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_EQ(OnDisk(), "100 | 0 1 2");
}

TEST(SaveScopeMemory, WorksOnAnInMemoryStore) {
    SaveStore store{std::string(SaveStore::kInMemory)};
    {
        SaveScope scope(store);
        store.Save("Coin", 7);
        store.Save("Cards", ScopedRecs(2));
    }
    EXPECT_EQ(store.Load<int>("Coin"), 7);
    EXPECT_EQ(store.Load<std::vector<ScopedRec>>("Cards"), ScopedRecs(2));
}

}  // namespace
}  // namespace cs
