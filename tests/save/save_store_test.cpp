/*
 * Saves values through a store and checks them by a second route: a store opened anew, a Watch
 * reader beside the open one, or raw SQL on the file. Raw SQL also plants what the store would not
 * write itself, such as wrong types, spoiled orders and other format versions, and triggers count
 * the rows that a list save touches. A store with write access holds the save's lock, so a test
 * either closes it before opening the next or reads through Watch. Captured log lines tell whether
 * a problem was reported, and how often.
 */
#include "platform/save/save_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <random>

#include "platform/core/log.h"
#include "platform/save/save_codec.h"
#include "save/raw_db.h"
#include "support/case_name.h"
#include "support/temp_dir.h"

namespace cs {
namespace {

struct TaggedRec {
    int id = 0;
    std::string name;
    std::vector<int> tags;
    bool operator==(const TaggedRec&) const = default;
};
// Makes the JSON conversions, with the member names as keys. The rows planted by raw SQL further
// down spell out the same names, so renaming a member here means changing them too.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TaggedRec, id, name, tags)

enum class Stage : int { First = 0, Second = 1, Last = 7 };

// Ids and names count up from the given start, but the tags follow the index within the list:
// MakeRecs(2, 10) gives ids 10 and 11 with tags {0, 0} and {1, 1}.
std::vector<TaggedRec> MakeRecs(int n, int from = 0) {
    std::vector<TaggedRec> v;
    for (int i = 0; i < n; ++i) v.push_back({from + i, "card " + std::to_string(from + i), {i % 3, i % 5}});
    return v;
}

using test::RawDb;
using test::ReadFile;
using test::WriteFile;

// Finds the saves that were moved aside as damaged. Journals moved along with a save carry the
// same mark in their names and are skipped, so that one damaged save counts as one file.
std::vector<std::filesystem::path> AsideFiles(const test::TempDir& dir) {
    std::vector<std::filesystem::path> found;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        if (std::string n = e.path().filename().string();
            n.find(".damaged-") != std::string::npos && !n.ends_with("-wal") && !n.ends_with("-shm"))
            found.push_back(e.path());
    return found;
}

// The log capture is a member, so it is listening before a test opens its first store, and
// messages from the opening count as well. path is built from dir and has to follow it.
class SaveStoreTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    std::string path = dir.File("save.db");
    LogCapture log;
};

// ---- values survive closing and reopening the file ---------------------------------------------

TEST_F(SaveStoreTest, EveryValueTypeSurvivesReopen) {
    const IntMap map{{9, 1}, {-3, 2147483647}, {4, -2}};  // saved order is kept, not sorted
    const std::vector<TaggedRec> recs = MakeRecs(5);
    {
        SaveStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
        // putting a minus before it would not give an int constant.
        EXPECT_TRUE(store.Save("Coin", -2147483647 - 1));
        EXPECT_TRUE(store.Save("Stage", Stage::Last));
        EXPECT_TRUE(store.Save("Map", map));
        EXPECT_TRUE(store.Save("EmptyMap", IntMap{}));
        EXPECT_TRUE(store.Save("Cards", recs));
        EXPECT_TRUE(store.Save("NoCards", std::vector<TaggedRec>{}));
    }
    SaveStore store(path);
    EXPECT_EQ(store.Load<int>("Coin"), -2147483647 - 1);
    EXPECT_EQ(store.Load<Stage>("Stage"), Stage::Last);
    EXPECT_EQ(store.Load<IntMap>("Map"), map);
    EXPECT_EQ(store.Load<IntMap>("EmptyMap"), IntMap{});
    EXPECT_EQ(store.Load<std::vector<TaggedRec>>("Cards"), recs);
    EXPECT_EQ(store.Load<std::vector<TaggedRec>>("NoCards"), std::vector<TaggedRec>{});
    for (const char* key : {"Coin", "Stage", "Map", "EmptyMap", "Cards", "NoCards"})
        EXPECT_TRUE(store.KeyExists(key)) << key;
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// The two forms of Load differ on a missing key: without a default it returns nullopt, with one it
// returns that default. A missing key is normal in a new save, so neither form may log an error.
TEST_F(SaveStoreTest, AbsentKeysGiveNothingOrTheDefaultWithoutComplaint) {
    SaveStore store(path);
    EXPECT_FALSE(store.KeyExists("Coin"));
    EXPECT_EQ(store.Load<int>("Coin"), std::nullopt);
    EXPECT_EQ(store.Load("Coin", 200), 200);
    EXPECT_EQ(store.Load("Stage", Stage::Second), Stage::Second);
    EXPECT_EQ(store.Load<std::vector<TaggedRec>>("Cards"), std::nullopt);
    EXPECT_FALSE(store.KeyExists("Coin"));  // loading a default stores nothing
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SaveStoreTest, SavingAnotherTypeReplacesTheValue) {
    SaveStore store(path);
    store.Save("k", MakeRecs(3));
    store.Save("k", 5);
    EXPECT_EQ(store.Load<int>("k"), 5);
    store.Save("k", MakeRecs(2, 10));
    EXPECT_EQ(store.Load<std::vector<TaggedRec>>("k"), MakeRecs(2, 10));
    RawDb raw(path);
    // Two rows, not five: saving the 5 in between must also have removed the three rows of the
    // first list.
    EXPECT_EQ(raw.Int("SELECT count(*) FROM list_items"), 2);
}

TEST_F(SaveStoreTest, ValuesAreReadableJsonText) {
    {
        SaveStore store(path);
        store.Save("Coin", 250);
        // The id 5 is saved before 1 and must come first in the text too, which a JSON object
        // sorted by key would not give.
        store.Save("ownImage", IntMap{{5, 2}, {1, 1}});
        store.Save("ownCard", std::vector<TaggedRec>{{3, "Imp", {1}}});
    }
    RawDb raw(path);
    EXPECT_EQ(raw.Text("SELECT value FROM kv WHERE key = 'Coin'"), "250");
    EXPECT_EQ(raw.Text("SELECT value FROM kv WHERE key = 'ownImage'"), R"({"5":2,"1":1})");
    EXPECT_EQ(raw.Text("SELECT value FROM list_items WHERE key = 'ownCard'"),
              R"({"id":3,"name":"Imp","tags":[1]})");
}

TEST_F(SaveStoreTest, KeysAreBoundNotSplicedIntoSql) {
    // Spliced into a statement, this key would close the string and the bracket and then drop the
    // table kv. Bound as a value it is only an odd name, so all three keys load again.
    const std::string evil = "x'); DROP TABLE kv; --";
    SaveStore store(path);
    EXPECT_TRUE(store.Save(evil, 1));
    EXPECT_TRUE(store.Save(evil + "list", MakeRecs(2)));
    EXPECT_TRUE(store.Save("plain", 2));
    EXPECT_EQ(store.Load<int>(evil), 1);
    EXPECT_EQ(store.Load<std::vector<TaggedRec>>(evil + "list"), MakeRecs(2));
    EXPECT_EQ(store.Load<int>("plain"), 2);
}

// A store in memory reports itself as not persistent, yet it must save and load like one on a
// file.
TEST(SaveStoreMemory, InMemoryStoreWorks) {
    SaveStore store{std::string(SaveStore::kInMemory)};
    EXPECT_FALSE(store.IsPersistent());
    store.Save("Coin", 3);
    store.Save("Cards", MakeRecs(3));
    EXPECT_EQ(store.Load<int>("Coin"), 3);
    EXPECT_EQ(store.Load<std::vector<TaggedRec>>("Cards"), MakeRecs(3));
}

// ---- where the file lives --------------------------------------------------------------------

class ScopedEnv {
  public:
    // A null value removes the variable for the lifetime of the object. The old value is copied
    // first, because setenv may invalidate the pointer that getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // Restores the old state, including the difference between a variable that was unset and one
    // that was empty.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    // Only the pointer is kept, and the destructor uses it again, so the name must outlive the
    // object; the string literals passed below do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(SaveStoreTest, DefaultPathFollowsXdgDataHomeThenHome) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", dir.File("data").c_str());
        EXPECT_EQ(SaveStore::DefaultPath(), dir.File("data") + "/cardsmith/save.db");
    }
    ScopedEnv home("HOME", dir.File("home").c_str());
    // Unset, empty and relative values of XDG_DATA_HOME all count as not given, so the path falls
    // back to the one under HOME.
    for (const char* xdgValue : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv xdg("XDG_DATA_HOME", xdgValue);
        EXPECT_EQ(SaveStore::DefaultPath(), dir.File("home") + "/.local/share/cardsmith/save.db");
    }
}

TEST_F(SaveStoreTest, MissingDirectoriesAreCreatedOwnerOnly) {
    ScopedEnv xdg("XDG_DATA_HOME", dir.File("data").c_str());
    {
        // Built without a path, so the store takes the default one, which lies in the test's
        // folder while xdg is alive. Neither data nor data/cardsmith exists yet.
        SaveStore store;
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.Save("Coin", 1));
    }
    for (const char* sub : {"data", "data/cardsmith"}) {
        // The word struct is needed here, since stat is also the name of the function called on
        // the next line.
        struct stat st {};
        ASSERT_EQ(stat(dir.File(sub).c_str(), &st), 0) << sub;
        // The folders must have exactly the owner's rights, 0700. For the file below it is enough
        // that group and others have none.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << sub;
    }
    struct stat st {};
    ASSERT_EQ(stat(dir.File("data/cardsmith/save.db").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
    EXPECT_EQ(SaveStore().Load<int>("Coin"), 1);
}

TEST_F(SaveStoreTest, UnusablePathFallsBackToMemoryWithAnError) {
    // A regular file stands where the path needs a folder, so save.db can be neither opened nor
    // created below it. The last check makes sure that the blocker was not removed to make room.
    WriteFile(dir.File("blocker"), "x");
    SaveStore store(dir.File("blocker") + "/save.db");
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(log.ContainsSubstring("cannot be used"));
    EXPECT_TRUE(store.Save("Coin", 4));
    EXPECT_EQ(store.Load<int>("Coin"), 4);
    EXPECT_EQ(ReadFile(dir.File("blocker")), "x");
}

// ---- damaged files ---------------------------------------------------------------------------

struct DamageCase {
    const char* name;
    // Turns a good save file's bytes into damaged ones.
    std::string (*damage)(const std::string& good);
    // Lets a failed test show the case by its name; without it GoogleTest would print the raw
    // bytes of the struct.
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

// SaveStoreTest already is a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class DamagedFileTest : public SaveStoreTest, public ::testing::WithParamInterface<DamageCase> {};

// A good save is closed, damaged and opened again. The damaged bytes must turn up unchanged in
// exactly one file beside it, and the store must carry on with a new, empty save at the old path.
TEST_P(DamagedFileTest, IsMovedAsideUntouchedAndTheGameStartsFromDefaults) {
    {
        SaveStore store(path);
        store.Save("Coin", 777);
        store.Save("Cards", MakeRecs(2000));  // several pages, so truncation cuts into data
    }
    const std::string damaged = GetParam().damage(ReadFile(path));
    WriteFile(path, damaged);

    SaveStore store(path);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_FALSE(store.KeyExists("Coin"));
    EXPECT_EQ(store.Load("Coin", 200), 200);

    auto aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0].string()), damaged);
    // One and the same error line must hold both paths, so that a player can find the old save
    // from the message alone.
    bool named = false;
    for (const LogLine& l : log.Lines())
        named |= l.level == LogLevel::Error && l.text.find(path) != std::string::npos &&
                 l.text.find(aside[0].string()) != std::string::npos;
    EXPECT_TRUE(named) << "the error names the file and where it went";

    EXPECT_TRUE(store.Save("Coin", 5));
    // The first store is still open and holds the lock, so a second one with write access would be
    // refused; Watch reads the file beside it.
    EXPECT_EQ(SaveStore(path, SaveStore::Access::Watch).Load<int>("Coin"), 5);
    EXPECT_EQ(ReadFile(aside[0].string()), damaged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFileTest,
    ::testing::Values(
        DamageCase{"Garbage", [](const std::string&) { return std::string(5000, '\x5a'); }},
        DamageCase{"TextFile", [](const std::string&) { return std::string("{\"Coin\": 200}\n"); }},
        DamageCase{"TruncatedHalf", [](const std::string& g) { return g.substr(0, g.size() / 2); }},
        DamageCase{"TruncatedHeader", [](const std::string& g) { return g.substr(0, 60); }},
        DamageCase{"ScribbledPages",
                   [](const std::string& g) {
                       std::string d = g;
                       // Overwrites 64 bytes in every block of 4096, beginning at 4196, then 8292
                       // and so on. The first block with SQLite's header stays whole, so the file
                       // still looks like a database and the damage shows only further in.
                       for (std::size_t i = 4096 + 100; i < d.size(); i += 4096) d.replace(i, 64, 64, '\xff');
                       return d;
                   }}),
    cs::testing::ByName());

TEST_F(SaveStoreTest, SomeoneElsesDatabaseIsMovedAside) {
    {
        // A valid SQLite database that is not a save. It must be told apart from a save and moved
        // aside with its content intact, not emptied or filled with the store's tables.
        RawDb raw(path);
        raw.Exec("CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('keep me')");
    }
    SaveStore store(path);
    EXPECT_TRUE(log.ContainsSubstring("not a Cardsmith save file"));
    auto aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(RawDb(aside[0].string()).Text("SELECT t FROM notes"), "keep me");
}

TEST_F(SaveStoreTest, AHealthyFileHeldByAnotherProgramIsLeftAlone) {
    { SaveStore(path).Save("Coin", 321); }
    // A second connection takes SQLite's own exclusive lock on the file and keeps its transaction
    // open. The store cannot read the file then, but must not take that for damage: it falls back
    // to memory and moves nothing aside.
    RawDb other(path);
    other.Exec(
        "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE kv SET value = '322' WHERE key = 'Coin'");
    {
        SaveStore store(path);  // waits a moment for the lock, then gives up
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(log.ContainsSubstring("cannot be used"));
    }
    EXPECT_TRUE(AsideFiles(dir).empty());
    other.Exec("COMMIT; PRAGMA locking_mode=NORMAL; SELECT 1");
}

TEST_F(SaveStoreTest, ASaveOfANewerVersionIsShownReadOnlyAndKeepsItsVersion) {
    { SaveStore(path).Save("Coin", 900); }
    const int newer = SaveStore::kFormatVersion + 1;
    RawDb(path).Exec("PRAGMA user_version=" + std::to_string(newer));
    // Read-write and read-only opening must come to the same result. Each pass saves 1 for itself,
    // so the second pass finding 900 again shows that the first one wrote nothing to the file.
    for (SaveStore::Access access : {SaveStore::Access::ReadWrite, SaveStore::Access::ReadOnly}) {
        SaveStore store(path, access);
        EXPECT_TRUE(store.IsReadOnly());
        EXPECT_EQ(store.NewerFormat(), newer);
        EXPECT_EQ(store.Load<int>("Coin"), 900);
        EXPECT_TRUE(store.Save("Coin", 1));  // for this run only
    }
    EXPECT_EQ(RawDb(path).Int("PRAGMA user_version"), newer);
    EXPECT_EQ(RawDb(path).Text("SELECT value FROM kv WHERE key = 'Coin'"), "900");
    EXPECT_TRUE(log.ContainsSubstring("written by a newer version of Cardsmith"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SaveStoreTest, StrayJournalsWithoutTheirDatabaseAreNotAdopted) {
    {
        SaveStore store(path);
        store.Save("Coin", 5);
    }
    // Journals left behind by a move aside that was cut short.
    WriteFile(path + "-wal", std::string(8192, '\x01'));
    // Now the journal stands alone. If the new database took it over, 8192 bytes of junk would be
    // read as part of the save; instead the store must report it and start empty.
    std::filesystem::remove(path);
    SaveStore store(path);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_FALSE(store.KeyExists("Coin"));
    EXPECT_TRUE(log.ContainsSubstring("stray journal"));
    EXPECT_TRUE(store.Save("Coin", 6));
    EXPECT_EQ(SaveStore(path, SaveStore::Access::Watch).Load<int>("Coin"), 6);
}

// ---- stored values of the wrong type ---------------------------------------------------------

struct WrongValueCase {
    const char* name;
    const char* kind;
    // Goes into the SQL between single quotes as it stands, so a case must not contain a single
    // quote; the same holds for kind.
    const char* value;
    friend void PrintTo(const WrongValueCase& c, std::ostream* os) {
        *os << c.name << ": " << c.kind << " " << c.value;
    }
};

class WrongValueTest : public SaveStoreTest, public ::testing::WithParamInterface<WrongValueCase> {};

// Plants one value under the key k that does not fit the type it is loaded as. The load must act
// as if the key were absent and log one error, and the text must still be found in damaged_values
// after the game has saved over the key.
TEST_P(WrongValueTest, CountsAsAbsentIsLoggedAndKept) {
    { SaveStore(path).Save("other", 1); }
    {
        RawDb raw(path);
        raw.Exec(std::string("INSERT INTO kv(key, kind, value) VALUES('k', '") + GetParam().kind + "', '" +
                 GetParam().value + "')");
    }
    SaveStore store(path);
    const std::string name = GetParam().name;
    // The start of the case's name picks the type to load: Int, Map, or a list for anything else.
    // A new case has to be named accordingly, or it tests the wrong type.
    if (name.starts_with("Int")) {
        EXPECT_EQ(store.Load("k", 200), 200);
    } else if (name.starts_with("Map")) {
        EXPECT_EQ(store.Load<IntMap>("k"), std::nullopt);
    } else {
        EXPECT_EQ(store.Load<std::vector<TaggedRec>>("k"), std::nullopt);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsSubstring("'k'"));
    // The undecodable value survives being overwritten by the game.
    store.Save("k", 1);
    RawDb raw(path);
    EXPECT_EQ(raw.Text("SELECT value FROM damaged_values WHERE key = 'k'"), GetParam().value);
}

// 4294967296 is 2 to the power of 32, which a plain cast to a 32-bit int would turn into 0, and
// 2.5 would become 2. Both must be refused rather than bent into a wrong number. The other cases
// mix up the kinds or break the JSON, its keys or its counts.
INSTANTIATE_TEST_SUITE_P(Cases, WrongValueTest,
                         ::testing::Values(WrongValueCase{"IntFromText", "int", "\"abc\""},
                                           WrongValueCase{"IntTooLarge", "int", "4294967296"},
                                           WrongValueCase{"IntFromFloat", "int", "2.5"},
                                           WrongValueCase{"IntFromMap", "map", "{}"},
                                           WrongValueCase{"MapFromInt", "int", "3"},
                                           WrongValueCase{"MapBadKey", "map", "{\"x\":1}"},
                                           WrongValueCase{"MapBadCount", "map", "{\"1\":\"two\"}"},
                                           WrongValueCase{"MapNotJson", "map", "{1:"},
                                           WrongValueCase{"MapNestedValue", "map", "{\"1\":{\"2\":3}}"},
                                           WrongValueCase{"ListFromMap", "map", "{\"1\":1}"}),
                         cs::testing::ByName());

// A stored map that names one id twice ("2" twice, or "02" and "2") is handed back entry by entry in
// its stored order: which count is meant is its owner's to decide (the inventory keeps the largest
// and says so), not a reason to lose the whole map.
struct RepeatedIdCase {
    const char* name;
    const char* value;
    // Holds the pairs in order and may repeat an id, so the comparison checks the order and the
    // duplicates as well.
    IntMap entries;
    friend void PrintTo(const RepeatedIdCase& c, std::ostream* os) { *os << c.name << ": " << c.value; }
};

class MapWithARepeatedId : public SaveStoreTest, public ::testing::WithParamInterface<RepeatedIdCase> {};

TEST_P(MapWithARepeatedId, GivesEveryEntryInStoredOrder) {
    { SaveStore(path).Save("other", 1); }
    {
        RawDb raw(path);
        raw.Exec(std::string("INSERT INTO kv(key, kind, value) VALUES('k', 'map', '") + GetParam().value +
                 "')");
    }
    SaveStore store(path);
    EXPECT_EQ(store.Load<IntMap>("k"), GetParam().entries);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// The text of an id is read as a number, so "02" and "2" both give the id 2. In the first case the
// two entries for 2 stay apart, with the entry for 7 between them.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapWithARepeatedId,
    ::testing::Values(RepeatedIdCase{"SameText", "{\"2\":3,\"7\":1,\"2\":5}", {{2, 3}, {7, 1}, {2, 5}}},
                      RepeatedIdCase{"LeadingZero", "{\"02\":3,\"2\":2}", {{2, 3}, {2, 2}}}),
    cs::testing::ByName());

// Each of the two loads with a wrong type logs its own error, but neither may harm the stored
// value: the last load still finds the 5.
TEST_F(SaveStoreTest, ListFromScalarKeyCountsAsAbsent) {
    SaveStore store(path);
    store.Save("Coin", 5);
    EXPECT_EQ(store.Load<std::vector<TaggedRec>>("Coin"), std::nullopt);
    EXPECT_EQ(store.Load<IntMap>("Coin"), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(store.Load<int>("Coin"), 5);  // still there
}

TEST_F(SaveStoreTest, ScalarFromListKeyKeepsTheListWhenOverwritten) {
    SaveStore store(path);
    store.Save("Coin", MakeRecs(2));
    EXPECT_EQ(store.Load("Coin", 200), 200);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    store.Save("Coin", 200);
    RawDb raw(path);
    // Each of the two old elements gets a row of its own here, marked as a list item, so the whole
    // list can still be recovered after the 200 took its key.
    EXPECT_EQ(raw.Int("SELECT count(*) FROM damaged_values WHERE key = 'Coin' AND kind = 'list item'"), 2);
}

TEST_F(SaveStoreTest, UndecodableListElementsAreSetAsideAndTheRestLoads) {
    { SaveStore(path).Save("Cards", MakeRecs(4)); }
    {
        RawDb raw(path);
        // The row is found by its rank in the list, since the test cannot count on particular
        // values of pos. OFFSET 1 is the second element and OFFSET 3 below is the fourth.
        raw.Exec(
            "UPDATE list_items SET value = '{\"id\":\"one\"}' WHERE key = 'Cards' AND pos = "
            "(SELECT pos FROM list_items WHERE key = 'Cards' ORDER BY pos LIMIT 1 OFFSET 1)");
        raw.Exec(
            "UPDATE list_items SET value = 'not json' WHERE key = 'Cards' AND pos = "
            "(SELECT pos FROM list_items WHERE key = 'Cards' ORDER BY pos LIMIT 1 OFFSET 3)");
    }
    std::vector<TaggedRec> expected = MakeRecs(4);
    // The later index goes first; erasing index 1 first would move the fourth element to index 2.
    expected.erase(expected.begin() + 3);
    expected.erase(expected.begin() + 1);
    {
        SaveStore store(path);
        EXPECT_EQ(store.Load<std::vector<TaggedRec>>("Cards"), expected);
        // Two elements are broken, but the list is reported once, not once for each element.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        expected.push_back({9, "new", {}});
        store.Save("Cards", expected);
    }
    EXPECT_EQ(SaveStore(path, SaveStore::Access::Watch).Load<std::vector<TaggedRec>>("Cards"), expected);
    RawDb raw(path);
    EXPECT_EQ(raw.Int("SELECT count(*) FROM damaged_values WHERE key = 'Cards'"), 2);
}

// ---- lists are written incrementally ----------------------------------------------------------

// Counts the rows each save writes, through triggers on the file.
class ListWritesTest : public SaveStoreTest {
  protected:
    // The triggers need the table list_items to exist, so a first save lets the store create it.
    // They fire for list rows only; what a save writes to kv is not counted.
    void SetUp() override {
        { SaveStore(path).Save("warmup", 0); }
        RawDb raw(path);
        raw.Exec("CREATE TABLE writes(n INTEGER); INSERT INTO writes VALUES(0);");
        for (const char* ev : {"INSERT", "UPDATE", "DELETE"})
            raw.Exec(std::string("CREATE TRIGGER count_") + ev + " AFTER " + ev +
                     " ON list_items BEGIN UPDATE writes SET n = n + 1; END;");
    }
    // Reads the counter and sets it back to zero, so each call gives the rows written since the
    // one before. A call with an unused result just clears the count.
    long long TakeWrites() {
        RawDb raw(path);
        long long n = raw.Int("SELECT n FROM writes");
        raw.Exec("UPDATE writes SET n = 0");
        return n;
    }
};

TEST_F(ListWritesTest, OneChangeInALongListWritesOneRow) {
    std::vector<TaggedRec> v = MakeRecs(1000);
    {
        SaveStore store(path);
        store.Save("Cards", v);
        EXPECT_EQ(TakeWrites(), 1000);

        struct Step {
            const char* what;
            void (*edit)(std::vector<TaggedRec>&);
            long long rows;
        };
        // The steps build on each other: all of them edit the same vector, and the order matters
        // for the counts. Removing the first of a thousand elements must cost one deleted row, so
        // the rows behind it may not be renumbered.
        const Step steps[] = {
            {"append",
             [](std::vector<TaggedRec>& l) {
                 l.push_back({5000, "new", {}});
             },
             1},
            {"remove middle", [](std::vector<TaggedRec>& l) { l.erase(l.begin() + 500); }, 1},
            {"remove first", [](std::vector<TaggedRec>& l) { l.erase(l.begin()); }, 1},
            {"change one", [](std::vector<TaggedRec>& l) { l[300].name = "renamed"; }, 1},
            {"insert middle",
             [](std::vector<TaggedRec>& l) {
                 l.insert(l.begin() + 10, TaggedRec{6000, "mid", {}});
             },
             1},
            {"insert front",
             [](std::vector<TaggedRec>& l) {
                 l.insert(l.begin(), TaggedRec{7000, "front", {}});
             },
             1},
            {"unchanged", [](std::vector<TaggedRec>&) {}, 0},
        };
        for (const Step& s : steps) {
            s.edit(v);
            EXPECT_TRUE(store.Save("Cards", v));
            EXPECT_EQ(TakeWrites(), s.rows) << s.what;
            EXPECT_EQ(store.Load<std::vector<TaggedRec>>("Cards"), v) << s.what;
        }
    }
    // A list reloaded in a new run is diffed against the file too.
    SaveStore again(path);
    // This store has not saved the list before, so it can know the old rows only from the file.
    // Writing the whole list again would count far more than the one deleted row.
    v.pop_back();
    again.Save("Cards", v);
    EXPECT_EQ(TakeWrites(), 1);
}

TEST_F(ListWritesTest, RepeatedInsertsAtOnePlaceStayCorrectWhenTheGapRunsOut) {
    std::vector<TaggedRec> v = MakeRecs(3);
    SaveStore store(path);
    store.Save("Cards", v);
    for (int i = 0; i < 40; ++i) {
        // Each new element goes between record 1 and the wedge inserted just before it, so the
        // room between the positions of those two shrinks with every round. When none is left, the
        // rows must be given new positions without losing the order.
        v.insert(v.begin() + 2, TaggedRec{100 + i, "wedge", {}});
        ASSERT_TRUE(store.Save("Cards", v));
    }
    EXPECT_EQ(SaveStore(path, SaveStore::Access::Watch).Load<std::vector<TaggedRec>>("Cards"), v);
}

TEST_F(ListWritesTest, CallersHintsSpareTheComparisonAndStayCorrect) {
    std::vector<TaggedRec> v = MakeRecs(100);
    // With equal neighbours the removal is ambiguous. Comparing from the front alone would match
    // 51 elements, the 51st being the twin, and with the 49 at the back that makes 100 in a list
    // of 99.
    v[50] = v[51];  // two equal neighbours: the hint must not let the comparison run past them
    SaveStore store(path);
    store.Save("Cards", v);
    TakeWrites();

    v.erase(v.begin() + 50);
    // The two numbers say how many elements at the front and at the back are unchanged: 50 and 49
    // cover all 99 that are left, so the only change is one removed row.
    EXPECT_TRUE(store.SaveListChange("Cards", v, 50, 49));
    EXPECT_EQ(TakeWrites(), 1);
    EXPECT_EQ(store.Load<std::vector<TaggedRec>>("Cards"), v);

    const std::size_t before = v.size();
    v.push_back({900, "end", {}});
    // Here 99 elements at the front are unchanged and none at the back, which leaves the new last
    // one to write.
    EXPECT_TRUE(store.SaveListChange("Cards", v, before, 0));
    EXPECT_EQ(TakeWrites(), 1);

    // A hint longer than the list is ignored rather than trusted.
    v.pop_back();
    // The list has 99 elements, so 500 cannot be true. The store must compare for itself and still
    // find that a single row is gone.
    EXPECT_TRUE(store.SaveListChange("Cards", v, 500, 500));
    EXPECT_EQ(TakeWrites(), 1);
    EXPECT_EQ(SaveStore(path, SaveStore::Access::Watch).Load<std::vector<TaggedRec>>("Cards"), v);
}

// ---- lists whose elements have an identity keep their rows when they move ----------------------

const auto kById = [](const TaggedRec& r) { return r.id; };

TEST_F(ListWritesTest, AReSortStoresTheOrderAloneAndLaterEditsStayOneRow) {
    std::vector<TaggedRec> v = MakeRecs(1000);
    SaveStore store(path);
    // Both hints are 0, so the caller vouches for nothing. The function for the id lets the store
    // recognize an element that has moved and keep its row.
    store.SaveListChange("Cards", v, 0, 0, kById);
    TakeWrites();

    struct Step {
        const char* what;
        void (*edit)(std::vector<TaggedRec>&);
        long long rows;
    };
    const Step steps[] = {
        {"re-sort",
         [](std::vector<TaggedRec>& l) {
             // Sorts by tags and, where they are equal, by falling id. This moves nearly all of
             // the thousand elements, yet no list row may be written: the new order is stored
             // apart, in the list's kv row, which the triggers do not count.
             std::sort(l.begin(), l.end(),
                       [](auto& a, auto& b) { return a.tags < b.tags || (a.tags == b.tags && a.id > b.id); });
         },
         0},
        {"remove one", [](std::vector<TaggedRec>& l) { l.erase(l.begin() + 400); }, 1},
        {"append",
         [](std::vector<TaggedRec>& l) {
             l.push_back({5000, "new", {}});
         },
         1},
        {"insert middle",
         [](std::vector<TaggedRec>& l) {
             l.insert(l.begin() + 7, TaggedRec{6000, "mid", {}});
         },
         1},
        {"change one that moved", [](std::vector<TaggedRec>& l) { l[300].name = "renamed"; }, 1},
        {"move and change",
         [](std::vector<TaggedRec>& l) {
             // Moves the first ten elements to the end and then changes the one that is now in
             // front. The move goes into the stored order, so only the changed element costs a
             // row.
             std::rotate(l.begin(), l.begin() + 10, l.end());
             l[0].tags.push_back(9);
         },
         1},
        {"back in id order",
         [](std::vector<TaggedRec>& l) {
             // Leaves 5000 and 6000 at the end. The NULL checked after the loop means that the
             // rows lie in this same order, so 6000 has its row behind that of 5000 although it
             // was inserted at index 7.
             std::sort(l.begin(), l.end(), [](auto& a, auto& b) { return a.id < b.id; });
         },
         0},
        {"unchanged", [](std::vector<TaggedRec>&) {}, 0},
    };
    for (const Step& s : steps) {
        s.edit(v);
        ASSERT_TRUE(store.SaveListChange("Cards", v, 0, 0, kById)) << s.what;
        EXPECT_EQ(TakeWrites(), s.rows) << s.what;
        // A separate reader sees only what is in the file, so this checks the rows and the stored
        // order together and not what the writing store remembers.
        EXPECT_EQ(SaveStore(path, SaveStore::Access::Watch).Load<std::vector<TaggedRec>>("Cards"), v)
            << s.what;
    }
    // Back in the rows' own order, the list needs no stored order.
    EXPECT_EQ(RawDb(path).Int("SELECT value IS NULL FROM kv WHERE key = 'Cards'"), 1);
}

TEST_F(SaveStoreTest, AListOfTheFirstFormatLoadsAsStoredAndTheFileIsMarkedNewer) {
    const std::vector<TaggedRec> v = MakeRecs(5);
    { SaveStore(path).Save("Cards", v); }
    // Makes the file pass for one of the first format; a list saved in its own order has no stored
    // order that such a file could not hold. Opening it for writing must raise the version again,
    // even though the test saves nothing more.
    RawDb(path).Exec("PRAGMA user_version=1");
    {
        SaveStore store(path);
        EXPECT_FALSE(store.IsReadOnly());
        EXPECT_EQ(store.Load<std::vector<TaggedRec>>("Cards"), v);
    }
    EXPECT_EQ(RawDb(path).Int("PRAGMA user_version"), SaveStore::kFormatVersion);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// A stored order that a hand edit or damage spoiled: every element still loads.
struct BadOrder {
    const char* name;
    const char* order;                // the kv value of a list stored at positions 1..4 (rows a..d)
    std::vector<std::string> loaded;  // names, in load order
    // True where the order as a whole cannot be used: it is then logged and kept under damaged
    // values, and the list loads by position.
    bool reported;
};

void PrintTo(const BadOrder& c, std::ostream* os) {
    *os << c.name << ": order " << c.order;
}

class BadOrderTest : public SaveStoreTest, public ::testing::WithParamInterface<BadOrder> {};

TEST_P(BadOrderTest, LoadsEveryElement) {
    { SaveStore(path).Save("warmup", 0); }
    {
        RawDb raw(path);
        raw.Exec(fmt::format("INSERT INTO kv(key, kind, value) VALUES('L', 'list', '{}')", GetParam().order));
        const char* names[] = {"a", "b", "c", "d"};
        // Writes the rows by hand at positions 1 to 4, with the id equal to the position. The
        // doubled braces in the format string stand for single ones, so the first row holds
        // {"id":1,"name":"a","tags":[]}.
        for (int pos = 1; pos <= 4; ++pos)
            raw.Exec(fmt::format(
                R"(INSERT INTO list_items(key, pos, value) VALUES('L', {0}, '{{"id":{0},"name":"{1}","tags":[]}}'))",
                pos, names[pos - 1]));
    }
    SaveStore store(path);
    std::vector<std::string> names;
    for (const TaggedRec& r : store.Load<std::vector<TaggedRec>>("L", {})) names.push_back(r.name);
    EXPECT_EQ(names, GetParam().loaded);
    EXPECT_EQ(log.ContainsSubstring("order that cannot be read"), GetParam().reported);
    EXPECT_EQ(store.DamagedValues("L").size(), GetParam().reported ? 1u : 0u);
}

// In [2,9,2,1,4,3] the 2 gives b, 9 has no row, the second 2 is already used, and 1, 4 and 3 give
// a, d and c. Positions that are merely wrong are skipped in silence, while one entry that is not
// a number, such as "3", rejects the whole order.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadOrderTest,
    ::testing::Values(BadOrder{"Reversed", "[4,3,2,1]", {"d", "c", "b", "a"}, false},
                      BadOrder{"MissingRowsFollowInPositionOrder", "[3]", {"c", "a", "b", "d"}, false},
                      BadOrder{
                          "UnknownAndRepeatedPositionsSkipped", "[2,9,2,1,4,3]", {"b", "a", "d", "c"}, false},
                      BadOrder{"NotJson", "[4,3", {"a", "b", "c", "d"}, true},
                      BadOrder{"NotPositions", "[4,\"3\",2]", {"a", "b", "c", "d"}, true}),
    cs::testing::ByName());

// Edits 0-3 of the random model tests: an insert (twice as likely), a removal or a rename at
// `at`; false for any other kind, which each test gives its own meaning.
bool RandomRowEdit(std::vector<TaggedRec>& model, std::size_t at, unsigned kind, int& next) {
    // The index may equal the size of the list. That is a valid place to insert, but there is
    // nothing to remove or rename, so those kinds then do nothing and still return true: the edit
    // counts as handled.
    switch (kind) {
        case 0:
        case 1:
            model.insert(model.begin() + static_cast<long>(at), TaggedRec{next, "r", {next % 4}});
            // Counts up and is never reset, so each inserted element has an id of its own, as a
            // list saved by identity needs.
            ++next;
            return true;
        case 2:
            if (at < model.size()) model.erase(model.begin() + static_cast<long>(at));
            return true;
        case 3:
            if (at < model.size()) model[at].name += "x";
            return true;
    }
    return false;
}

// Random edits and re-sorts of a list with identities, each saved and read back from the file.
TEST_F(SaveStoreTest, ListByIdentityMatchesAfterRandomEditsAndReopening) {
    // The seed is fixed, so a failing round comes up again in the next run.
    std::mt19937 rng(99);
    std::vector<TaggedRec> model;
    int next = 0;
    auto store = std::make_unique<SaveStore>(path);
    for (int round = 0; round < 300; ++round) {
        // Gives 0 up to and including the size, so an insert can also land at the very end.
        const std::size_t at = model.empty() ? 0 : rng() % (model.size() + 1);
        const unsigned kind = rng() % 7;
        if (!RandomRowEdit(model, at, kind, next)) switch (kind) {
                case 4:
                    std::shuffle(model.begin(), model.end(), rng);
                    break;
                case 5:
                    // Inserted elements are all named "r" and a rename adds an "x", so many names
                    // are equal; the stable sort keeps those in their present order.
                    std::stable_sort(model.begin(), model.end(),
                                     [](const TaggedRec& a, const TaggedRec& b) { return a.name < b.name; });
                    break;
                case 6:
                    // The old store must be gone before the new one is made. In a single
                    // assignment the new store would be built first, find the lock still taken and
                    // fall back to memory.
                    store.reset();  // a new run reads what the file holds
                    store = std::make_unique<SaveStore>(path);
                    break;
            }
        // Saves in every round, even when the edit changed nothing or the store was only reopened,
        // so a new store also has to match an unchanged list against the file.
        ASSERT_TRUE(store->SaveListChange("L", model, 0, 0, kById)) << "round " << round;
        ASSERT_EQ(SaveStore(path, SaveStore::Access::Watch).Load<std::vector<TaggedRec>>("L"), model)
            << "round " << round;
    }
}

// Random edits, each saved and read back from the file, against the plain vector.
TEST(SaveStoreListModel, RandomEditsMatchAfterEverySave) {
    SaveStore store{std::string(SaveStore::kInMemory)};
    std::mt19937 rng(1234);
    std::vector<TaggedRec> model;
    int next = 0;
    for (int round = 0; round < 400; ++round) {
        // One to three edits go into each save, so the store also meets changes in several places
        // of the list at once.
        const int edits = 1 + static_cast<int>(rng() % 3);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = model.empty() ? 0 : rng() % (model.size() + 1);
            const unsigned kind = rng() % 6;
            if (!RandomRowEdit(model, at, kind, next)) switch (kind) {
                    case 4:
                        // Copies the first element to the end, id included. Ids are no longer
                        // unique then, which is why this test uses the plain Save without a
                        // function for the id.
                        if (!model.empty()) model.push_back(model.front());  // duplicates are fine
                        break;
                    case 5:
                        // Reverses the list only in rounds divisible by 25 and otherwise leaves it
                        // as it is, so rewriting nearly the whole list stays rare beside the small
                        // edits.
                        if (round % 25 == 0) std::reverse(model.begin(), model.end());
                        break;
                }
        }
        ASSERT_TRUE(store.Save("L", model));
        ASSERT_EQ(store.Load<std::vector<TaggedRec>>("L"), model) << "round " << round;
    }
}

}  // namespace
}  // namespace cs
