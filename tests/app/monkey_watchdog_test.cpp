// The monkey's watchdog: it reports the action that has not ended by its limit, and stays silent
// while actions end in time.
#include <gtest/gtest.h>

#include <future>

#include "monkey/action_watchdog.h"

namespace cs::monkey {
namespace {

TEST(MonkeyWatchdog, ReportsTheActionThatOutlivesItsLimit) {
    std::promise<long long> hung;
    ActionWatchdog watchdog(std::chrono::seconds(0), [&](long long action) { hung.set_value(action); });
    const long long action = hung.get_future().get();  // a limit of 0: the first action already hangs
    EXPECT_GE(action, 0);
}

TEST(MonkeyWatchdog, StaysSilentWhileActionsEndInTime) {
    bool called = false;
    {
        ActionWatchdog watchdog(std::chrono::hours(1), [&](long long) { called = true; });
        for (long long n = 1; n <= 100; ++n) watchdog.Begin(n);
    }
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace cs::monkey
