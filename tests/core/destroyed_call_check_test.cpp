// The debug check that counts calls reaching destroyed objects: a notification or a per-frame
// call is counted once its target is destroyed, never while it lives, and not at all while the
// check is off; a destroyed object's routines are stopped at once and reach nothing.
#include "platform/core/destroyed_call_check.h"

#include <gtest/gtest.h>

#include "platform/core/event.h"
#include "support/case_name.h"
#include "support/harness.h"

namespace cs::testing {
namespace {

class Target : public Component {
  public:
    int updates = 0, resumes = 0;
    std::string TypeName() const override { return "Target"; }

  protected:
    void Start() override { StartRoutine(Tick()); }
    void Update() override { ++updates; }

  private:
    Routine Tick() {
        for (;;) {
            co_await NextFrame{};
            ++resumes;
        }
    }
};

// Frames too short for a fixed step: Update is the first per-frame call.
constexpr float kNoFixedStep = 0.001f;

enum class Delivery { Notification, Routine, Update };

struct CallCase {
    const char* name;
    Delivery delivery;
    bool destroyed;  // Destroy is called on the target before the delivery
    bool checkOn;
    const char* report;  // the first call counted; empty when none is
    friend void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }
};

class DestroyedCalls : public EngineTest, public ::testing::WithParamInterface<CallCase> {
  protected:
    void TearDown() override {
        DestroyedCallCheck::Enable(false);
        DestroyedCallCheck::Reset();
    }
};

TEST_P(DestroyedCalls, AreCountedOnlyForADestroyedTargetWhileTheCheckIsOn) {
    const CallCase& c = GetParam();
    GameObject* screen = Make("Screen");
    auto& target = Make("Cell", screen)->AddComponent<Target>();
    Event<> changed;
    int heard = 0;
    changed.Subscribe(target, [&heard] { ++heard; });
    Step(kNoFixedStep);  // Start: the routine waits for the next frame
    DestroyedCallCheck::Reset();
    DestroyedCallCheck::Enable(c.checkOn);

    // The screen is destroyed, as when it is closed: its cell goes with it at the end of the frame.
    if (c.destroyed) engine.Destroy(*screen);
    switch (c.delivery) {
        case Delivery::Notification:
            changed.Invoke();
            EXPECT_EQ(heard, 1) << "the check counts; it does not change what is delivered";
            break;
        case Delivery::Routine:
        case Delivery::Update:
            Step(
                kNoFixedStep);  // the destroy takes effect at the end of this frame: the calls still reach it
            break;
    }
    const bool counted = *c.report != '\0';
    EXPECT_EQ(DestroyedCallCheck::Count() > 0, counted);
    EXPECT_EQ(DestroyedCallCheck::FirstReport(), c.report);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyedCalls,
    ::testing::Values(
        CallCase{"NotificationToADestroyedScreensCell", Delivery::Notification, true, true,
                 "a notification reached Target on /Screen/Cell"},
        CallCase{"NotificationToALiveCell", Delivery::Notification, false, true, ""},
        CallCase{"NotificationWithTheCheckOff", Delivery::Notification, true, false, ""},
        // Per-frame calls run in list order: the routine is resumed after Update, so Update is first.
        CallCase{"FrameCallsToADestroyedScreensCell", Delivery::Update, true, true,
                 "Update reached Target on /Screen/Cell"},
        CallCase{"RoutineAndFrameCallsToALiveCell", Delivery::Routine, false, true, ""},
        CallCase{"FrameCallsWithTheCheckOff", Delivery::Update, true, false, ""}),
    ByName());

// The engine stops a destroyed object's routines at the Destroy call, not at the end of the frame:
// the check has nothing to count.
TEST(DestroyedCallCheckOnRoutines, ARoutineOfADestroyedScreenNeverResumesAgain) {
    Engine engine(1);
    struct Waiter : Component {
        int resumes = 0;
        void Start() override { StartRoutine(Wait()); }
        Routine Wait() {
            for (;;) {
                co_await NextFrame{};
                ++resumes;
            }
        }
    };
    GameObject* screen = engine.CreateObject("Screen");
    auto& w = engine.CreateObject("Cell", screen)->AddComponent<Waiter>();
    engine.Step(kFrame);
    engine.Step(kFrame);
    ASSERT_EQ(w.resumes, 1);
    DestroyedCallCheck::Reset();
    DestroyedCallCheck::Enable(true);
    engine.Destroy(*screen);
    EXPECT_EQ(w.RoutineCount(), 0u) << "stopped at the Destroy call";
    engine.Step(kFrame);  // the cell is freed at the end of this frame
    EXPECT_EQ(DestroyedCallCheck::Count(), 0u) << DestroyedCallCheck::FirstReport();
    DestroyedCallCheck::Enable(false);
    DestroyedCallCheck::Reset();
}

}  // namespace
}  // namespace cs::testing
