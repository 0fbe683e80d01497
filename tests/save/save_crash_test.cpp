// A process killed in the middle of saving leaves, for every key, the value before or after; and
// a player action saved in one scope is on disk wholly or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>

#include "platform/core/log.h"
#include "platform/save/save_codec.h"
#include "platform/save/save_scope.h"
#include "platform/save/save_store.h"
#include "support/kill_child.h"
#include "support/temp_dir.h"

namespace cs {
namespace {

struct Card {
    int id = 0;
    std::string name;
    bool operator==(const Card&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Card, id, name)

std::vector<Card> CardsAt(long n) {
    std::vector<Card> cards;
    for (long id = std::max(0L, n - 40); id <= n; ++id)
        cards.push_back({static_cast<int>(id), fmt::format("c{}", id)});
    if (n % 11 == 2) std::reverse(cards.begin(), cards.end());  // a reorder rewrites the whole list
    return cards;
}

// ---- the harness: a child saves step after step until it is killed -----------------------------

using Step = std::function<bool(SaveStore&, long)>;

// Forks a child that runs steps next, next + 1, ... on the file and kills it with SIGKILL after
// `delay` (counted from its first finished step when `afterFirst`). Returns the last step the
// child reported as done, or next - 1; false in `ok` if the child died otherwise.
long KillWhileSaving(const std::string& path, long next, const Step& step, std::chrono::microseconds delay,
                     bool afterFirst, bool& ok) {
    constexpr char kStepDone = 's';
    const test::ChildEnd end = test::KillChild(
        [&](const test::ChildChannel& channel) {
            SaveStore store(path);
            for (long n = next;; ++n) {
                if (!step(store, n)) return 3;
                channel.Mark(kStepDone);
            }
        },
        afterFirst ? kStepDone : test::kAtStart, delay);
    ok = end.killed;
    return next - 1 + static_cast<long>(std::count(end.marks.begin(), end.marks.end(), kStepDone));
}

// ---- single saves ------------------------------------------------------------------------------

// Step n writes one key, chosen by n % 3, with a value that depends only on n.
constexpr const char* kKeys[] = {"Coin", "Parts", "Cards"};

int CoinAt(long n) {
    return static_cast<int>(n);
}
IntMap PartsAt(long n) {
    return {{1, static_cast<int>(n)}, {static_cast<int>(n % 7) + 10, 1}, {2, 2}};
}

bool SaveStep(SaveStore& store, long n) {
    switch (n % 3) {
        case 0:
            return store.Save(kKeys[0], CoinAt(n));
        case 1:
            return store.Save(kKeys[1], PartsAt(n));
        default:
            return store.Save(kKeys[2], CardsAt(n));
    }
}

// Whether the stored value of key k is what step n wrote (n < 0: the key was never written).
bool Holds(SaveStore& store, int k, long n) {
    if (n < 0) return !store.KeyExists(kKeys[k]);
    switch (k) {
        case 0:
            return store.Load<int>(kKeys[0]) == CoinAt(n);
        case 1:
            return store.Load<IntMap>(kKeys[1]) == PartsAt(n);
        default:
            return store.Load<std::vector<Card>>(kKeys[2]) == CardsAt(n);
    }
}

// The last step at or before `done` that wrote key k, or -1.
long LastWrite(int k, long done) {
    for (long n = done; n >= 1 && n > done - 3; --n)
        if (n % 3 == k) return n;
    return -1;
}

TEST(SaveStoreCrash, KilledWhileSavingLeavesBeforeOrAfterForEveryKey) {
    test::TempDir dir;
    const std::string path = dir.File("save.db");
    std::mt19937 rng(99);
    long done = 0;  // steps known to be stored
    int landedInFlight = 0;

    for (int round = 0; round < 40; ++round) {
        bool ok = false;
        done = KillWhileSaving(path, done + 1, SaveStep, std::chrono::microseconds(2000 + rng() % 40000),
                               false, ok);
        ASSERT_TRUE(ok) << "the child failed to save";

        LogCapture log;
        SaveStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        const long inFlight = done + 1;
        bool landed = false;
        for (int k = 0; k < 3; ++k) {
            if (inFlight % 3 == k && Holds(store, k, inFlight)) {
                landed = true;
                continue;
            }
            EXPECT_TRUE(Holds(store, k, LastWrite(k, done)))
                << "round " << round << ": key " << kKeys[k] << " after step " << done;
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "round " << round;
        if (landed) {
            done = inFlight;  // saved, killed before it could report
            ++landedInFlight;
        }
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(done, 40) << "the children should have saved a good number of steps";
    RecordProperty("steps", static_cast<int>(done));
    RecordProperty("landed_unreported", landedInFlight);
}

// ---- player actions of several saves ----------------------------------------------------------

// Action n: a sale when n is even ("Coin", then "ownCard"), a made card when n is odd (four part
// maps, then "ownCard"). Each value depends only on n.
constexpr const char* kPartKeys[] = {"ownImage", "ownImageMat", "ownBackground", "ownFrame"};

IntMap PartMapAt(long n, int k) {
    return {{k, static_cast<int>(n)}, {static_cast<int>(n % 5) + 10, k + 1}};
}

bool ActionSaves(SaveStore& store, long n) {
    bool ok = true;
    if (n % 2 == 0) {
        ok = store.Save("Coin", 1000 + static_cast<int>(n));
    } else {
        for (int k = 0; k < 4; ++k) ok = ok && store.Save(kPartKeys[k], PartMapAt(n, k));
    }
    return ok && store.Save("ownCard", CardsAt(n));
}

bool ScopedAction(SaveStore& store, long n) {
    SaveScope scope(store);
    return ActionSaves(store, n);
}

// The file holds exactly the state after action m (0: before the first).
bool StateAfter(SaveStore& store, long m) {
    const long sale = m - (m % 2), made = m % 2 ? m : m - 1;
    if (sale >= 2 ? store.Load<int>("Coin") != 1000 + sale : store.KeyExists("Coin")) return false;
    for (int k = 0; k < 4; ++k)
        if (made >= 1 ? store.Load<IntMap>(kPartKeys[k]) != PartMapAt(made, k)
                      : store.KeyExists(kPartKeys[k]))
            return false;
    return m >= 1 ? store.Load<std::vector<Card>>("ownCard") == CardsAt(m) : !store.KeyExists("ownCard");
}

struct KillFigures {
    int rounds = 0;
    int half = 0;    // the file held part of an action
    int landed = 0;  // the action in flight was wholly on disk though unreported
    long actions = 0;
};

// A folder in memory where there is one. A killed process leaves the kernel's copy of its file
// intact, so what the test sees is what a process leaves behind, as on a disk; without a disk's
// syncs many more kills fit in the same time.
class KillTestDir {
  public:
    const test::TempDir& Get() const { return dir_; }

  private:
    struct TmpdirInMemory {
        std::optional<std::string> old;
        TmpdirInMemory() {
            if (const char* t = std::getenv("TMPDIR")) old = t;
            std::error_code ec;
            if (std::filesystem::is_directory("/dev/shm", ec)) setenv("TMPDIR", "/dev/shm", 1);
        }
        ~TmpdirInMemory() { old ? setenv("TMPDIR", old->c_str(), 1) : unsetenv("TMPDIR"); }
    } inMemory_;
    test::TempDir dir_;
};

// Kills a child doing actions `rounds` times (or until a half action is seen, if `stopAtHalf`).
KillFigures KillDuringActions(const Step& action, int rounds, bool stopAtHalf) {
    KillTestDir dir;
    const std::string path = dir.Get().File("save.db");
    std::mt19937 rng(2024);
    KillFigures f;
    long done = 0;
    for (; f.rounds < rounds; ++f.rounds) {
        bool ok = false;
        done = KillWhileSaving(path, done + 1, action, std::chrono::microseconds(rng() % 3000), true, ok);
        EXPECT_TRUE(ok) << "the child failed to save";
        if (!ok) break;
        SaveStore store(path);  // as the next run of the game opens it
        if (StateAfter(store, done + 1)) {
            ++done;
            ++f.landed;
        } else if (!StateAfter(store, done)) {
            ++f.half;
            if (stopAtHalf) break;
            // Go on from the file as it is: the next action rewrites every key.
            ++done;
        }
    }
    f.actions = done;
    return f;
}

TEST(SaveScopeCrash, AnActionKilledAtRandomPointsIsOnDiskWhollyOrNotAtAll) {
    const KillFigures f = KillDuringActions(ScopedAction, 300, false);
    EXPECT_EQ(f.rounds, 300);
    EXPECT_EQ(f.half, 0) << "half-written actions in " << f.rounds << " kills";
    EXPECT_GT(f.actions, 300) << "the children should have finished a good number of actions";
    RecordProperty("kills", f.rounds);
    RecordProperty("half_written", f.half);
    RecordProperty("landed_unreported", f.landed);
    RecordProperty("actions", static_cast<int>(f.actions));
    std::printf("%d kills, %d half-written, %d landed unreported, %ld actions\n", f.rounds, f.half, f.landed,
                f.actions);
}

// The same harness sees half actions when the saves are not scoped: the test above can fail.
TEST(SaveScopeCrash, WithoutAScopeAKillLeavesHalfActions) {
    const KillFigures f = KillDuringActions(ActionSaves, 100, true);
    EXPECT_GT(f.half, 0) << "no half action in " << f.rounds << " kills of unscoped saves";
}

}  // namespace
}  // namespace cs
