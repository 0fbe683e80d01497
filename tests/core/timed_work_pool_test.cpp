/*
 * Checks when a pool driven by an explicit clock runs its posted jobs, with the same tests for
 * worker threads and inline running. A test posts jobs with due times, advances the clock by hand,
 * and compares the recorded names and times.
 */
#include "platform/core/timed_work_pool.h"

#include <gtest/gtest.h>

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace cs {

// Outside the unnamed namespace, beside the pool, so that GoogleTest finds it by
// argument-dependent lookup.
void PrintTo(TimedWorkPool::Mode m, std::ostream* os) {
    *os << (m == TimedWorkPool::Mode::Threads ? "worker thread" : "inline");
}

namespace {

using Mode = TimedWorkPool::Mode;

// Each job writes "name@clock" when it runs; the threaded pool is settled after every advance,
// as the SDKs do once a frame, so both modes must write the same lines in the same order.
class TimedWorkPoolTest : public ::testing::TestWithParam<Mode> {
  protected:
    TimedWorkPool pool{1, GetParam()};
    std::mutex mutex;
    std::vector<std::string> ran;

    void Post(double due, const std::string& name) {
        pool.Post(due, [this, name] { Record(name); });
    }
    void Record(const std::string& name) {
        // In threaded mode the job runs off the test's thread. The clock is written in whole
        // tenths: 0.3 becomes "@3".
        std::lock_guard lock(mutex);
        ran.push_back(name + "@" + std::to_string(static_cast<int>(pool.now() * 10)));
    }
    void Advance(double now) {
        pool.AdvanceTo(now);
        // Waits for the jobs, so the test can read ran without the lock.
        pool.Settle();
    }
};

TEST_P(TimedWorkPoolTest, RunsJobsAtTheFirstAdvanceThatReachesTheirTimeInPostOrder) {
    Post(0.2, "late");
    Post(0.1, "first");
    Post(0.1, "second");
    Advance(0.0);
    EXPECT_TRUE(ran.empty());
    Advance(0.1);
    Advance(0.3);
    // "late" was due at 0.2 but shows 3, the clock at the advance that reached it.
    EXPECT_EQ(ran, (std::vector<std::string>{"first@1", "second@1", "late@3"}));
    EXPECT_EQ(pool.Pending(), 0u);
}

TEST_P(TimedWorkPoolTest, AJobAlreadyDueWaitsForTheNextAdvance) {
    Advance(1.0);
    Post(0.5, "overdue");
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(pool.Pending(), 1u);
    // The clock does not move here; the call alone releases the job.
    Advance(1.0);
    EXPECT_EQ(ran, std::vector<std::string>{"overdue@10"});
}

TEST_P(TimedWorkPoolTest, WorkPostedByAJobStartsAtTheFollowingAdvance) {
    pool.Post(0.0, [this] {
        Record("outer");
        // Holds inside a job in inline mode too.
        EXPECT_TRUE(pool.OnWorkerThread());
        pool.Post(0.0, [this] { Record("inner"); });
    });
    Advance(0.1);
    EXPECT_EQ(ran, std::vector<std::string>{"outer@1"});
    Advance(0.2);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer@1", "inner@2"}));
    EXPECT_FALSE(pool.OnWorkerThread());
}

TEST_P(TimedWorkPoolTest, JobsNotStartedAreDroppedWithThePool) {
    bool ran = false;
    {
        TimedWorkPool local(1, GetParam());
        local.Post(5.0, [&ran] { ran = true; });
        local.AdvanceTo(1.0);
        local.Settle();
    }
    // Checked after the pool is destroyed, so a destructor that ran leftover jobs would be caught.
    EXPECT_FALSE(ran);
}

INSTANTIATE_TEST_SUITE_P(Modes, TimedWorkPoolTest, ::testing::Values(Mode::Threads, Mode::Inline),
                         [](const auto& info) { return info.param == Mode::Threads ? "Threads" : "Inline"; });

}  // namespace
}  // namespace cs
