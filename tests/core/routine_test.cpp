/*
 * Exercises routines, the coroutines a component owns, by stepping an engine by hand and looking
 * at what has run after each frame. The first tests cover what a routine can wait for: frames,
 * scaled or real time, fixed steps, conditions and other routines. The later ones cover how
 * routines end, by handle or with their owner, and use objects living inside the coroutine frames
 * to see when these are freed. The routines hold references to test variables, so those must
 * outlive them.
 */
#include <gmock/gmock.h>

#include "support/harness.h"

namespace cs::testing {
namespace {

using ::testing::ElementsAre;

// Adds nothing to Component; it exists to own routines.
struct Host : Component {};

// Counts how many frames of its routine are alive, so tests can see frames being freed.
struct Guard {
    explicit Guard(int& live) : live_(live) { ++live_; }
    ~Guard() { --live_; }
    int& live_;
};

class Routines : public EngineTest {
  protected:
    // Made while the fixture is constructed, which works because the engine belongs to the base
    // class and is ready by then.
    Host& host = Make("Host")->AddComponent<Host>();
    std::vector<std::string> marks;
};

// Frames(marks, 2) writes f0, f1 and end, with one frame between each two marks.
Routine Frames(std::vector<std::string>& marks, int n) {
    for (int i = 0; i < n; ++i) {
        marks.push_back("f" + std::to_string(i));
        co_await NextFrame();
    }
    marks.push_back("end");
}

TEST_F(Routines, RunAtOnceToTheFirstWaitThenOncePerFrame) {
    host.StartRoutine(Frames(marks, 2));
    // The first mark is there before any frame: StartRoutine runs the body up to its first wait
    // before it returns.
    EXPECT_THAT(marks, ElementsAre("f0"));
    Step();
    EXPECT_THAT(marks, ElementsAre("f0", "f1"));
    Step();
    EXPECT_THAT(marks, ElementsAre("f0", "f1", "end"));
    EXPECT_EQ(host.RoutineCount(), 0u);
}

Routine AfterScaled(bool& done, float s) {
    co_await WaitSeconds(s);
    done = true;
}
Routine AfterReal(bool& done, float s) {
    co_await WaitRealtime(s);
    done = true;
}

TEST_F(Routines, ScaledWaitsFollowTheTimeScale) {
    bool done = false;
    host.StartRoutine(AfterScaled(done, 1.f));
    engine.time().SetTimeScale(0.5f);
    // Three frames of 0.5 s at half speed are 1.5 s of real time but only 0.75 s of game time,
    // short of the 1 s wait.
    Step(0.5f, 3);  // 0.75 s of game time
    EXPECT_FALSE(done);
    Step(0.5f);  // 1.0 s
    EXPECT_TRUE(done);
}

TEST_F(Routines, ScaledWaitsStandStillAtTimeScaleZeroButRealWaitsRun) {
    bool scaled = false, real = false;
    host.StartRoutine(AfterScaled(scaled, 1.f));
    host.StartRoutine(AfterReal(real, 1.f));
    engine.time().SetTimeScale(0.f);
    // Real time reaches 0.75 s here and 1 s with the next frame, so only then does the real wait
    // end.
    Step(0.25f, 3);
    EXPECT_FALSE(real);
    Step(0.25f);
    EXPECT_TRUE(real);
    Step(1.f, 10);
    EXPECT_FALSE(scaled);
}

TEST_F(Routines, AZeroSecondWaitStillWaitsForTheNextFrame) {
    bool done = false;
    host.StartRoutine(AfterScaled(done, 0.f));
    EXPECT_FALSE(done);
    Step();
    EXPECT_TRUE(done);
}

struct FixedStepCounter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// Notes the counter's value at each resumption, which shows after which fixed step the routine
// ran.
Routine CountFixed(FixedStepCounter& c, std::vector<int>& seen, int times) {
    for (int i = 0; i < times; ++i) {
        co_await NextFixedStep();
        seen.push_back(c.steps);
    }
}

TEST_F(Routines, FixedStepWaitResumesRightAfterEachFixedStep) {
    auto& counter = host.gameObject().AddComponent<FixedStepCounter>();
    std::vector<int> seen;
    host.StartRoutine(CountFixed(counter, seen, 3));
    Step(0.01f);  // no fixed step yet
    EXPECT_TRUE(seen.empty());
    // With a fixed step of 0.02 s, the 0.06 s hold three steps. A routine resumed once per frame
    // would have seen 3 first, not 1, 2, 3.
    Step(0.05f);  // 0.06 s in all: three fixed steps in this frame
    EXPECT_THAT(seen, ElementsAre(1, 2, 3));
}

TEST_F(Routines, ConditionWaitsAreCheckedEveryFrame) {
    bool flag = false, done = false;
    // The lambda captures nothing and takes its variables as parameters. Parameters are kept in
    // the coroutine frame, while captures would die with the temporary lambda and leave the
    // resumed routine with dangling references.
    host.StartRoutine([](bool& flag, bool& done) -> Routine {
        co_await WaitUntil([&] { return flag; });
        done = true;
    }(flag, done));
    Step();
    EXPECT_FALSE(done);
    flag = true;
    Step();
    EXPECT_TRUE(done);
}

// What the condition captures is released once, when the routine is done with it, whether the
// condition held at once or only later.
Routine WaitForFlag(std::shared_ptr<bool> flag) {
    // The wait is a named local, so the condition and its captured pointer live in the routine's
    // frame until that is freed.
    WaitUntil raised([flag] { return *flag; });
    co_await raised;
}

TEST_F(Routines, AConditionsCapturesAreReleasedOnceTheWaitIsOver) {
    for (const bool atOnce : {true, false}) {
        auto flag = std::make_shared<bool>(atOnce);
        host.StartRoutine(WaitForFlag(flag));
        Step();
        *flag = true;
        Step();
        EXPECT_EQ(host.RoutineCount(), 0u);
        // A count of 1 means that only the test's own pointer is left. A higher count would be a
        // capture never released.
        EXPECT_EQ(flag.use_count(), 1) << (atOnce ? "held at once" : "held later");
    }
}

Routine Inner(std::vector<std::string>& marks) {
    marks.push_back("inner-start");
    co_await NextFrame();
    marks.push_back("inner-end");
}
Routine Outer(std::vector<std::string>& marks) {
    marks.push_back("outer-start");
    co_await Inner(marks);
    marks.push_back("outer-after");
    co_await Inner(marks);
    marks.push_back("outer-end");
}

TEST_F(Routines, NestedRoutinesResumeTheirCallerWhenTheyFinish) {
    host.StartRoutine(Outer(marks));
    EXPECT_THAT(marks, ElementsAre("outer-start", "inner-start"));
    Step();
    // One frame carries the caller on: the first Inner ends, Outer resumes at once and runs into
    // the second Inner, whose wait ends the frame's work.
    EXPECT_THAT(marks, ElementsAre("outer-start", "inner-start", "inner-end", "outer-after", "inner-start"));
    Step();
    EXPECT_EQ(marks.back(), "outer-end");
}

// The tick is counted before the wait, so starting the routine already makes it 1.
Routine Forever(int& live, int& ticks) {
    Guard g(live);
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}
// Holds a guard of its own besides the one in Forever, so live is 2 while both frames exist.
Routine ForeverNested(int& live, int& ticks) {
    Guard g(live);
    co_await Forever(live, ticks);
}

TEST_F(Routines, DisablingTheOwnerStopsAndFreesRoutinesForGood) {
    int live = 0, ticks = 0;
    host.StartRoutine(ForeverNested(live, ticks));
    EXPECT_EQ(live, 2);
    Step();
    host.gameObject().SetActive(false);
    // Checked with no Step in between: both nested frames are freed during the SetActive call
    // itself.
    EXPECT_EQ(live, 0);
    const int before = ticks;
    // Activating the owner again must not bring the routine back; five more frames leave the ticks
    // unchanged.
    host.gameObject().SetActive(true);
    Step(kFrame, 5);
    EXPECT_EQ(ticks, before);
}

TEST_F(Routines, DisablingTheComponentAloneAlsoStopsThem) {
    int live = 0, ticks = 0;
    host.StartRoutine(Forever(live, ticks));
    // The object stays active here, so disabling the owning component is enough by itself.
    host.SetEnabled(false);
    EXPECT_EQ(live, 0);
}

TEST_F(Routines, DestroyingTheOwnerStopsThem) {
    int live = 0, ticks = 0;
    host.StartRoutine(Forever(live, ticks));
    engine.Destroy(host.gameObject());
    Step();
    EXPECT_EQ(live, 0);
}

TEST_F(Routines, ARoutineThatDisablesItsOwnOwnerEndsCleanly) {
    int live = 0;
    host.StartRoutine([](Host& h, int& live) -> Routine {
        Guard g(live);
        co_await NextFrame();
        // The routine is still running when its owner stops it, so its frame is in use at that
        // moment. It must not go on past the next wait, and its guard must still be released, as
        // the count afterwards shows.
        h.gameObject().SetActive(false);
        co_await NextFrame();
        ADD_FAILURE() << "resumed after its owner was disabled";
    }(host, live));
    Step(kFrame, 3);
    EXPECT_EQ(live, 0);
}

TEST_F(Routines, StopOneRoutineByHandle) {
    int live = 0, ticksA = 0, ticksB = 0;
    RoutineHandle a = host.StartRoutine(Forever(live, ticksA));
    host.StartRoutine(Forever(live, ticksB));
    host.StopRoutine(a);
    Step(kFrame, 2);
    // A ran only up to its first wait. B did the same and then ran in two frames, which makes 3.
    EXPECT_EQ(ticksA, 1);
    EXPECT_EQ(ticksB, 3);
    EXPECT_EQ(live, 1);
    host.StopAllRoutines();  // before the counters go out of scope: the engine outlives them
    EXPECT_EQ(live, 0);
}

// Writes its name into a journal when its frame is freed.
struct Farewell {
    Farewell(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    ~Farewell() { journal_.push_back(name_); }
    std::vector<std::string>& journal_;
    std::string name_;
};
// The name is taken by value, so the frame has its own copy after the caller's string is gone.
Routine Ticking(std::vector<std::string>& freed, std::string name, int& ticks) {
    Farewell f(freed, std::move(name));
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

TEST_F(Routines, HandlesStopOnlyTheirOwnRoutineWhileManyOthersEnd) {
    constexpr int kCount = 40;
    std::vector<std::string> freed;
    std::vector<int> ticks(kCount, 0);
    std::vector<RoutineHandle> handles;
    for (int i = 0; i < kCount; ++i)
        handles.push_back(host.StartRoutine(Ticking(freed, std::to_string(i), ticks[i])));
    auto& other = host.gameObject().AddComponent<Host>();
    int otherTicks = 0;
    RoutineHandle foreign = other.StartRoutine(Ticking(freed, "other", otherTicks));

    // The even ones from the back, then the last: enough ended routines for the owner's list to
    // be squeezed, which moves the routines still running.
    for (int i = kCount - 2; i >= 0; i -= 2) host.StopRoutine(handles[i]);
    host.StopRoutine(handles[kCount - 1]);
    host.StopRoutine(handles[0]);  // already stopped
    host.StopRoutine(foreign);     // not this owner's
    host.StopRoutine(handles[5]);  // made before the squeeze
    Step();
    std::vector<std::string> expected;
    for (int i = kCount - 2; i >= 0; i -= 2) expected.push_back(std::to_string(i));
    expected.push_back(std::to_string(kCount - 1));
    expected.push_back("5");
    EXPECT_EQ(freed, expected);
    // Of the 20 odd routines, 39 and 5 were stopped, so 18 are left. The repeated stop and the
    // foreign handle must not lower the count.
    EXPECT_EQ(host.RoutineCount(), static_cast<size_t>(kCount / 2 - 2));
    // One tick from the start and one from the frame: the routine of the other owner kept running.
    EXPECT_EQ(otherTicks, 2);
    // The stopped routines have only the tick from their start, the others a second one from the
    // frame. This shows that no handle hit a neighbour after the list was squeezed.
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(ticks[i], i % 2 == 0 || i == 5 || i == kCount - 1 ? 1 : 2) << i;

    // The rest go in the order they were started.
    freed.clear();
    // Moving the routines within the list must not have changed their order, which the journal of
    // freed frames shows.
    host.StopAllRoutines();
    expected.clear();
    for (int i = 1; i < kCount; i += 2)
        if (i != 5 && i != kCount - 1) expected.push_back(std::to_string(i));
    EXPECT_EQ(freed, expected);
    EXPECT_EQ(host.RoutineCount(), 0u);
    other.StopAllRoutines();
}

TEST_F(Routines, FixedStepWaitsResumeAfterFramesWithoutAnyAndAfterOneIsStopped) {
    auto& counter = host.gameObject().AddComponent<FixedStepCounter>();
    std::vector<int> first, second;
    // Three steps here and one after the stop bring the counter to 4, so the second routine sees 5
    // and 6. Seeing an earlier number would mean that it was resumed for a step before its start.
    Step(0.02f, 3);  // fixed steps with no routine waiting for them
    RoutineHandle stopped = host.StartRoutine(CountFixed(counter, first, 5));
    host.StopRoutine(stopped);
    Step(0.02f);
    host.StartRoutine(CountFixed(counter, second, 2));
    Step(0.02f, 2);
    EXPECT_TRUE(first.empty());
    EXPECT_THAT(second, ElementsAre(5, 6));
}

TEST_F(Routines, InactiveOwnerCannotStartOne) {
    LogCapture capture;
    host.gameObject().SetActive(false);
    int live = 0, ticks = 0;
    // The start is refused with one warning, and since the routine ends up with no live guard,
    // nothing is left waiting on the inactive owner.
    host.StartRoutine(Forever(live, ticks));
    EXPECT_EQ(live, 0);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace cs::testing
