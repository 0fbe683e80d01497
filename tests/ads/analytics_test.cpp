// Analytics start-up: the check runs on the analytics SDK's pool, its continuation keeps the
// application instance or reports why not.
#include <gtest/gtest.h>

#include <thread>

#include "ads/firebase_reset.h"
#include "ads_fixture.h"
#include "support/case_name.h"

namespace cs::testing {
namespace {

using analytics::DependencyStatus;

struct Outcome {
    DependencyStatus status;
    friend void PrintTo(const Outcome& o, std::ostream* os) { *os << analytics::StatusName(o.status); }
};
// The parameter comes in through WithParamInterface because AdsTest is already a test fixture;
// TestWithParam would bring in a second Test base and make its members ambiguous.
class AnalyticsStartUp : public AdsTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(AnalyticsStartUp, KeepsTheAppOnlyWhenAvailableAndLogsTheQuotedLines) {
    // The outcome and delay must be set before Install(), which copies the configuration into the
    // services it creates.
    analyticsConfig.outcome = GetParam().status;
    analyticsConfig.delay = 0.5;
    Install();
    FirebaseReset& fr = Make("Analytics")->AddComponent<FirebaseReset>();
    // 29 frames are 0.483 s, just short of the 0.5 s delay. The two frames further down make 31,
    // or 0.517 s, which is past it.
    Step(kFrame, 29);
    // The continuation runs on a pool thread, so the pointer is read atomically here.
    EXPECT_EQ(fr.app.load(), nullptr) << "the check has not completed";
    EXPECT_TRUE(logs.Lines().empty());
    Step(kFrame, 2);
    const bool available = GetParam().status == DependencyStatus::Available;
    EXPECT_EQ(fr.app.load() != nullptr, available);
    if (available) {
        // The exact count also catches a continuation that ran twice.
        EXPECT_EQ(Count("Firebase Analytics initialized"), 1u);
        EXPECT_TRUE(Info("Firebase Analytics initialized"));
        EXPECT_FALSE(logs.ContainsSubstring("not initialized"));
    } else {
        const std::string name = analytics::StatusName(GetParam().status);
        EXPECT_TRUE(Error("Could not resolve all Firebase dependencies: " + name));
        EXPECT_TRUE(Info("Firebase Analytics not initialized"));
        // IndexOf gives -1 for a line that is missing, and -1 is less than any index. This
        // comparison therefore means something just because the two checks above have found both
        // lines.
        EXPECT_LT(IndexOf("Could not resolve all Firebase dependencies: " + name),
                  IndexOf("Firebase Analytics not initialized"));
    }
}
INSTANTIATE_TEST_SUITE_P(Table, AnalyticsStartUp,
                         ::testing::Values(Outcome{DependencyStatus::Available},
                                           Outcome{DependencyStatus::UnavailableMissing},
                                           Outcome{DependencyStatus::UnavailableUpdateRequired},
                                           Outcome{DependencyStatus::UnavailableOther}),
                         [](const auto& i) { return std::string(analytics::StatusName(i.param.status)); });

TEST_F(AdsTest, TheContinuationRunsOnAPoolWorker) {
    Install();
    auto* sdk = engine.FindService<analytics::AnalyticsSdk>();
    // Atomic because the continuation writes them on a worker while the test thread reads them. It
    // holds them by reference, so the test must not end before it has run.
    std::atomic<bool> onWorker{false}, ran{false};
    sdk->CheckAndFixDependenciesAsync()->ContinueWith([&](const analytics::DependencyTask& t) {
        onWorker = sdk->OnWorkerThread() && std::this_thread::get_id() != std::thread::id();
        ran = t.IsCompleted();
    });
    // One second is four times the default delay of 0.25 s, so the continuation has run by the
    // checks below.
    Seconds(1);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(onWorker);
}

TEST_F(AdsTest, AComponentDestroyedBeforeTheCheckCompletesIsNeverWritten) {
    // The delay has to outlast the component: it is destroyed after one frame and gone after two,
    // about 0.03 s, while the check ends at 0.5 s.
    analyticsConfig.delay = 0.5;
    Install();
    GameObject* go = Make("Analytics");
    go->AddComponent<FirebaseReset>();
    Step();
    // Destroy marks the object; it goes away during the next frame, which is why a step follows.
    engine.Destroy(*go);
    Step();      // gone now; the check is still running
    Seconds(1);  // the continuation completes: a write into freed memory would show under the sanitizers
    // The line proves that the continuation did run after the component was gone. Without it the
    // test could pass because nothing happened.
    EXPECT_TRUE(Info("Firebase Analytics initialized"));
}

// For a text that is refused, status and delay hold the defaults, Available and 0.25 s, because a
// refused text must change nothing.
struct StatusText {
    const char* text;
    bool ok;
    DependencyStatus status;
    double delay;
    friend void PrintTo(const StatusText& s, std::ostream* os) { *os << '"' << s.text << '"'; }
};
class AnalyticsFlag : public ::testing::TestWithParam<StatusText> {};

TEST_P(AnalyticsFlag, TakesANameOrNumberAndAnOptionalDelay) {
    analytics::AnalyticsConfig c;
    std::string why;
    // Apply takes the status first, by name or number, then optional keys after commas:
    // "3,delay=2" sets UnavailableMissing and 2 s. "99" is a number but no status, and "0,speed=2"
    // fails as a whole for its unknown key.
    EXPECT_EQ(c.Apply(GetParam().text, &why), GetParam().ok) << why;
    EXPECT_EQ(c.outcome, GetParam().status);
    EXPECT_DOUBLE_EQ(c.delay, GetParam().delay);
}
INSTANTIATE_TEST_SUITE_P(
    Table, AnalyticsFlag,
    ::testing::Values(StatusText{"UnavailableMissing", true, DependencyStatus::UnavailableMissing, 0.25},
                      StatusText{"0", true, DependencyStatus::Available, 0.25},
                      StatusText{"3,delay=2", true, DependencyStatus::UnavailableMissing, 2},
                      StatusText{"Broken", false, DependencyStatus::Available, 0.25},
                      StatusText{"99", false, DependencyStatus::Available, 0.25},
                      StatusText{"0,speed=2", false, DependencyStatus::Available, 0.25}),
    [](const auto& i) { return "Status" + CaseName(i.param.text); });

}  // namespace
}  // namespace cs::testing
