// Save files that are wrong without being corrupt: read-only, hand-edited, empty.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <map>

#include "platform/core/log.h"
#include "platform/save/save_codec.h"
#include "platform/save/save_store.h"
#include "save/raw_db.h"
#include "support/temp_dir.h"

namespace cs {
namespace {

namespace fs = std::filesystem;
using test::RawDb;

// Checks how SaveStore copes with files that open but hold unexpected rows, extreme list
// positions, no bytes at all, or permissions that forbid writing. A test typically saves through
// one store, lets it close at the end of a braced block, alters the file or its modes, then
// reopens it and looks at both the loaded values and the captured log lines. Rec is the list
// element used throughout, and the fixture gives each test its own folder and path. The journal
// test instead keeps its writer open on purpose.
struct Rec {
    int id = 0;
    std::string name;
    bool operator==(const Rec&) const = default;
};
// Generates the JSON conversions for Rec. They must sit in the same namespace as Rec to be found
// by the store, by the hand-made rows and by the child's report.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Rec, id, name)
void PrintTo(const Rec& r, std::ostream* os) {
    *os << r.id << ":" << r.name;
}

// Recs({0, 3}) gives {0, "card 0"} and {3, "card 3"}, so equal ids mean equal elements.
std::vector<Rec> Recs(std::initializer_list<int> ids) {
    std::vector<Rec> v;
    for (int id : ids) v.push_back({id, "card " + std::to_string(id)});
    return v;
}

// Lines below Warning are not counted, so a store may log a notice and still have no problems.
std::size_t Problems(const LogCapture& log) {
    return log.Count(LogLevel::Warning) + log.Count(LogLevel::Error);
}

class SaveBadInputTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    // Built from dir, so dir must stay declared above it.
    std::string path = dir.File("save.db");
};

// ---- list rows whose key row is gone ---------------------------------------------------------

struct OrphanCase {
    // Also becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    // Makes the rows of the list "ownCard" orphans in the file.
    const char* edit;
    std::size_t errors;  // lines logged on the first run
    friend void PrintTo(const OrphanCase& c, std::ostream* os) { *os << c.name; }
};

class OrphanRowsTest : public SaveBadInputTest, public ::testing::WithParamInterface<OrphanCase> {};

// The file is opened twice after the edit. The first run must report the orphans and still accept
// saves under the same key; the second must be silent and see only the new list.
TEST_P(OrphanRowsTest, AreSetAsideOnceAndEveryLaterSaveSucceeds) {
    { SaveStore(path).Save("ownCard", Recs({0, 1, 2})); }
    { RawDb(path).Exec(GetParam().edit); }
    {
        LogCapture log;
        SaveStore store(path);
        EXPECT_EQ(store.Load<std::vector<Rec>>("ownCard"), std::nullopt);
        EXPECT_EQ(log.Count(LogLevel::Error), GetParam().errors);
        EXPECT_TRUE(log.ContainsSubstring("'ownCard'"));
        // What a first run does with an absent list: store it empty, then add to it.
        EXPECT_TRUE(store.Save("ownCard", std::vector<Rec>{}));
        EXPECT_TRUE(store.Save("ownCard", Recs({0})));
        EXPECT_TRUE(store.Save("ownCard", Recs({0, 1})));
    }
    LogCapture log;
    SaveStore store(path);
    EXPECT_EQ(store.Load<std::vector<Rec>>("ownCard"), Recs({0, 1})) << "nothing came back from the dead";
    EXPECT_EQ(Problems(log), 0u) << "reported once, not at every start";
    RawDb raw(path);
    // The three rows are the elements of Recs({0, 1, 2}) saved at the start. Still three after two
    // openings means they were set aside once and not copied again.
    EXPECT_EQ(raw.Int("SELECT count(*) FROM damaged_values WHERE key = 'ownCard' AND kind = 'list item'"), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrphanRowsTest,
    ::testing::Values(OrphanCase{"KeyRowDeleted", "DELETE FROM kv WHERE key = 'ownCard'", 1},
                      // and the scalar itself is not a list when read as one
                      OrphanCase{"KeyRowReplacedByAScalar",
                                 "DELETE FROM kv WHERE key = 'ownCard'; "
                                 "INSERT INTO kv(key, kind, value) VALUES('ownCard', 'int', '3')",
                                 2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- list positions at the ends of the integer range -----------------------------------------

struct ExtremeCase {
    const char* name;
    // Must be in ascending order, because the test expects element i to load as the i-th of the
    // list.
    std::vector<long long> positions;  // of the stored elements 0, 1, ...
    std::size_t insertAt;              // where the saved list gains an element
    friend void PrintTo(const ExtremeCase& c, std::ostream* os) { *os << c.name; }
};

class ExtremePositionsTest : public SaveBadInputTest, public ::testing::WithParamInterface<ExtremeCase> {};

// Writes the rows by hand, then inserts twice at the same index, so the second insert has to fit
// beside the first. With BetweenTheEnds the ids go from 0, 1 to 0, 99, 1 and then 0, 98, 99, 1.
TEST_P(ExtremePositionsTest, AreRenumberedWhenThereIsNoRoomToCount) {
    const ExtremeCase& c = GetParam();
    std::vector<Rec> list;
    {
        SaveStore store(path);
        // Lets a store set up the tables that the raw inserts below need, without touching key
        // 'L'.
        store.Save("other", 1);
    }
    {
        RawDb raw(path);
        raw.Exec("INSERT INTO kv(key, kind, value) VALUES('L', 'list', NULL)");
        for (std::size_t i = 0; i < c.positions.size(); ++i) {
            list.push_back({static_cast<int>(i), "card " + std::to_string(i)});
            // The JSON can stand between single quotes in the SQL because these names contain
            // none.
            raw.Exec(fmt::format("INSERT INTO list_items(key, pos, value) VALUES('L', {}, '{}')",
                                 c.positions[i], nlohmann::json(list.back()).dump()));
        }
    }
    {
        LogCapture log;
        SaveStore store(path);
        ASSERT_EQ(store.Load<std::vector<Rec>>("L"), list);
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(c.insertAt), Rec{99, "new"});
        EXPECT_TRUE(store.Save("L", list));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(c.insertAt), Rec{98, "newer"});
        EXPECT_TRUE(store.Save("L", list));
        EXPECT_EQ(Problems(log), 0u);
    }
    // A fresh store on the closed file shows that the order was written, not just held in memory
    // by the first one.
    EXPECT_EQ(SaveStore(path, SaveStore::Access::Watch).Load<std::vector<Rec>>("L"), list);
}

constexpr long long kMin = LLONG_MIN, kMax = LLONG_MAX;

// Each case puts the insert where plain arithmetic on positions is at its limit: kMax - kMin does
// not fit in a long long, kMax - 1 - (-1) is exactly kMax, and kMax + 1 and kMin - 1 both
// overflow.
INSTANTIATE_TEST_SUITE_P(Cases, ExtremePositionsTest,
                         ::testing::Values(ExtremeCase{"BetweenTheEnds", {kMin, kMax}, 1},
                                           ExtremeCase{"BetweenNearTheEnds", {kMin + 1, -1, kMax - 1}, 2},
                                           ExtremeCase{"AfterTheLargest", {0, kMax}, 2},
                                           ExtremeCase{"BeforeTheSmallest", {kMin, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- an empty file ----------------------------------------------------------------------------

TEST_F(SaveBadInputTest, AZeroLengthFileIsANewSave) {
    // The file exists but holds no bytes, which differs from a missing file and from one with
    // damaged content.
    test::WriteFile(path, "");
    LogCapture log;
    SaveStore store(path);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(log.ContainsSubstring("new save"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(store.Save("Coin", 3));
    // The first store is still open here, so the value is read back through a second one.
    EXPECT_EQ(SaveStore(path, SaveStore::Access::Watch).Load<int>("Coin"), 3);
}

// ---- a save the player may read but not write ------------------------------------------------

// What a store opened by another user saw, written back by the child process that opened it.
struct ChildReport {
    // Empty when the child could not load the key; the two fields below work the same way.
    std::optional<int> coin;
    std::optional<IntMap> parts;
    std::optional<std::vector<Rec>> cards;
    // This default and the next are the opposite of what the read-only test expects, so a missing
    // report cannot pass as a good one.
    bool persistent = true;
    bool savedInSession = false;  // a change is kept for the rest of the run
    std::vector<std::string> problems;
};

// Runs a SaveStore on `path` in a child process as an unprivileged user (root ignores file modes).
ChildReport OpenAsPlayer(const std::string& path) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // The group has to go first, since after setuid the process may no longer change it. When
        // the tests do not run as root, the child simply keeps the current user.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(5);
        nlohmann::json out;
        {
            LogCapture log;
            SaveStore store(path);
            out["coin"] = store.Load<int>("Coin").value_or(-1);
            // An empty map or list is a valid value, so presence travels in its own flag. For the
            // coin, -1 stands for absent, which works because the test stores 777.
            out["hasParts"] = store.Load<IntMap>("ownImage").has_value();
            out["parts"] = store.Load<IntMap>("ownImage").value_or(IntMap{});
            out["hasCards"] = store.Load<std::vector<Rec>>("ownCard").has_value();
            out["cards"] = store.Load<std::vector<Rec>>("ownCard").value_or(std::vector<Rec>{});
            out["persistent"] = store.IsPersistent();
            // Runs after the loads above, so those report what the file held. Each save is read
            // back at once, and the first failure makes the whole result false.
            out["savedInSession"] = store.Save("Coin", 5) && store.Load<int>("Coin") == 5 &&
                                    store.Save("ownCard", Recs({7})) &&
                                    store.Load<std::vector<Rec>>("ownCard") == Recs({7});
            // Starts as an array so that a run without problems sends [] and not null, which the
            // parent could not turn into a vector.
            out["problems"] = nlohmann::json::array();
            for (const LogLine& l : log.Lines())
                if (l.level >= LogLevel::Warning) out["problems"].push_back(l.text);
        }
        const std::string text = out.dump();
        if (write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(4);
        // Leaves without the exit handlers and buffered output inherited from the test process. No
        // destructors run either, which is why the store and log sit in a block that has already
        // ended.
        _exit(0);
    }
    // Without this the parent would itself hold a write end open, and the read loop below would
    // never see the end of the data.
    close(fds[1]);
    std::string text;
    char buf[4096];
    // Reads to the end before waiting for the child, so a report larger than the pipe's buffer
    // cannot leave both processes waiting for each other.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    ChildReport r;
    // With exceptions turned off, an empty or cut-off report gives a discarded value, which is
    // handled as a test failure below.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        ADD_FAILURE() << "no report from the child";
        return r;
    }
    if (j["coin"] != -1) r.coin = j["coin"].get<int>();
    if (j["hasParts"]) r.parts = j["parts"].get<IntMap>();
    if (j["hasCards"]) r.cards = j["cards"].get<std::vector<Rec>>();
    r.persistent = j["persistent"];
    r.savedInSession = j["savedInSession"];
    r.problems = j["problems"].get<std::vector<std::string>>();
    return r;
}

struct ReadOnlyCase {
    const char* name;
    fs::perms file;
    fs::perms folder;
    friend void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }
};

class ReadOnlySaveTest : public SaveBadInputTest, public ::testing::WithParamInterface<ReadOnlyCase> {
  protected:
    // Lists the folder: name -> bytes.
    std::map<std::string, std::string> Folder() const {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(dir.Path()))
            files[e.path().filename().string()] = test::ReadFile(e.path().string());
        return files;
    }
    // Removing files needs write permission on their folder, so it is given back before the
    // fixture's dir is destroyed.
    void TearDown() override { fs::permissions(dir.Path(), fs::perms::owner_all, fs::perm_options::add); }
};

TEST_P(ReadOnlySaveTest, ShowsTheSavedProgressSaysOnceThatChangesAreNotKeptAndWritesNothing) {
    const IntMap parts{{5, 2}, {1, 1}};
    {
        SaveStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        store.Save("Coin", 777);
        store.Save("ownImage", parts);
        store.Save("ownCard", Recs({0, 3}));
    }
    fs::permissions(path, GetParam().file);
    fs::permissions(dir.Path(), GetParam().folder);
    // Taken after the modes are set and the store has closed, so any later difference in names or
    // bytes comes from the child's run.
    const auto before = Folder();

    const ChildReport seen = OpenAsPlayer(path);

    EXPECT_EQ(seen.coin, 777);
    EXPECT_EQ(seen.parts, parts);
    EXPECT_EQ(seen.cards, Recs({0, 3}));
    EXPECT_FALSE(seen.persistent);
    EXPECT_TRUE(seen.savedInSession) << "the run goes on with its changes in memory";
    // Stops the test here on a wrong count, because the next lines index the first problem.
    ASSERT_EQ(seen.problems.size(), 1u) << ::testing::PrintToString(seen.problems);
    EXPECT_NE(seen.problems[0].find("read-only"), std::string::npos) << seen.problems[0];
    EXPECT_NE(seen.problems[0].find("not be kept"), std::string::npos) << seen.problems[0];
    EXPECT_EQ(Folder(), before) << "nothing written, no side files left";
}

constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kReadWrite =
    kReadOnly | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
// Open to everyone, because the child may run as a different user and must be able to enter the
// folder.
constexpr fs::perms kFolderOpen = fs::perms::all;
// Mode 0555: the execute bits still let the child reach the file by name, but nothing can be
// created beside it.
constexpr fs::perms kFolderClosed =
    kReadOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

// The middle case leaves the file itself writable; only the folder prevents the store from making
// side files, and it must be treated as read-only all the same.
INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlySaveTest,
                         ::testing::Values(ReadOnlyCase{"FileMode0444", kReadOnly, kFolderOpen},
                                           ReadOnlyCase{"FolderNotWritable", kReadWrite, kFolderClosed},
                                           ReadOnlyCase{"Both", kReadOnly, kFolderClosed}),
                         [](const auto& info) { return std::string(info.param.name); });

// A caller may ask for the same: a test looking at a shared prepared save, or a tool.
TEST_F(SaveBadInputTest, ARequestedReadOnlyStoreReadsEverythingAndWritesNothing) {
    {
        SaveStore store(path);
        store.Save("Coin", 321);
        store.Save("ownCard", Recs({4, 5}));
    }
    // Read once the writer has closed, so the comparison at the end covers only what the read-only
    // store did.
    const std::string bytes = test::ReadFile(path);
    LogCapture log;
    {
        SaveStore store(path, SaveStore::Access::ReadOnly);
        EXPECT_TRUE(store.IsReadOnly());
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(store.Load<int>("Coin"), 321);
        EXPECT_EQ(store.Load<std::vector<Rec>>("ownCard"), Recs({4, 5}));
        // Save reports success although the file stays as it is: the new value lives in memory and
        // the next Load returns it.
        EXPECT_TRUE(store.Save("Coin", 1));
        EXPECT_EQ(store.Load<int>("Coin"), 1);
    }
    EXPECT_EQ(test::ReadFile(path), bytes);
    EXPECT_FALSE(fs::exists(path + "-wal"));
    EXPECT_EQ(Problems(log), 0u);
    // Together with the zero problems above, this means the line is below Warning. A read-only
    // store that was asked for is not a problem, unlike one forced by permissions.
    EXPECT_EQ(log.Lines().size(), 1u) << "one line says changes are not kept";
}

TEST_F(SaveBadInputTest, AReadOnlyStoreSeesSavesStillInTheJournal) {
    SaveStore writer(path);
    writer.Save("Coin", 1);
    writer.Save("Coin", 2);  // in the write-ahead journal while the writer stays open
    // Guards the premise: without a journal file the reader would prove nothing about reading from
    // it.
    ASSERT_TRUE(fs::exists(path + "-wal"));
    SaveStore reader(path, SaveStore::Access::ReadOnly);
    EXPECT_EQ(reader.Load<int>("Coin"), 2);
}

}  // namespace
}  // namespace cs
