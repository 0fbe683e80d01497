// A process killed in the middle of saving leaves, for every key, the value before or after.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/core/log.h"
#include "platform/save/save_store.h"
#include "support/temp_dir.h"

namespace cs {
namespace {

struct Card {
    int id = 0;
    std::string name;
    bool operator==(const Card&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Card, id, name)

// Step n writes one key, chosen by n % 3, with a value that depends only on n.
constexpr const char* kKeys[] = {"Coin", "Parts", "Cards"};

int CoinAt(long n) {
    return static_cast<int>(n);
}
IntMap PartsAt(long n) {
    return {{1, static_cast<int>(n)}, {static_cast<int>(n % 7) + 10, 1}, {2, 2}};
}
std::vector<Card> CardsAt(long n) {
    std::vector<Card> cards;
    for (long id = std::max(0L, n - 40); id <= n; ++id)
        cards.push_back({static_cast<int>(id), fmt::format("c{}", id)});
    if (n % 11 == 2) std::reverse(cards.begin(), cards.end());  // a reorder rewrites the whole list
    return cards;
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

[[noreturn]] void SaveForever(const std::string& path, long next, int reportFd) {
    SaveStore store(path);
    for (long n = next;; ++n) {
        if (!SaveStep(store, n)) _exit(3);
        if (write(reportFd, &n, sizeof n) != sizeof n) _exit(4);
    }
}

TEST(SaveStoreCrash, KilledWhileSavingLeavesBeforeOrAfterForEveryKey) {
    test::TempDir dir;
    const std::string path = dir.File("save.db");
    std::mt19937 rng(99);
    long done = 0;  // steps known to be stored
    int landedInFlight = 0;

    for (int round = 0; round < 40; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveForever(path, done + 1, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 40000));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child failed to save: " << status;
        long n = 0;
        while (read(fds[0], &n, sizeof n) == sizeof n) done = n;
        close(fds[0]);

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

}  // namespace
}  // namespace cs
