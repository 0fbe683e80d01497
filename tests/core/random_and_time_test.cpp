/*
 * Covers the random number ranges and the engine clocks. Integer ranges leave out the upper bound
 * while float ranges include it, and equal seeds give equal sequences. The time cases step frames
 * of chosen length and time scale, then compare the scaled, real and fixed clocks. A component
 * counts its FixedUpdate calls to show how many fixed steps ran, including when a long frame hits
 * the cap and the remaining lag is dropped.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <set>

#include "platform/core/random.h"
#include "support/harness.h"

namespace cs::testing {
namespace {

TEST(RandomTest, IntegerRangesExcludeTheUpperBound) {
    Random r(1);
    std::set<int> seen;
    // With 2000 draws from three values a missing one would mean a broken range, and the constant
    // seed makes the outcome repeatable.
    for (int i = 0; i < 2000; ++i) seen.insert(r.Range(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        // The width of this range, 4294967295, does not fit in a signed 32-bit integer, so a plain
        // signed subtraction would overflow.
        const int v = r.Range(INT32_MIN, INT32_MAX);
        EXPECT_LT(v, INT32_MAX);
    }
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
    // The two extreme bit patterns must map exactly to 0 and 1, hence the exact comparison; random
    // draws would hardly ever reach them.
    EXPECT_EQ(Random::UnitFromBits(0), 0.f);
    EXPECT_EQ(Random::UnitFromBits(0xFFFFFFFFu), 1.f);
    Random r(2);
    for (int i = 0; i < 1000; ++i) {
        const float v = r.Range(2.f, 3.f);
        EXPECT_GE(v, 2.f);
        EXPECT_LE(v, 3.f);
    }
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(42), b(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(SystemRandomTest, NextExcludesTheUpperBound) {
    SystemRandom r;
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) seen.insert(r.Next(1, 3));
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

struct FixedCounter : Component {
    int steps = 0;
    float seenDelta = 0;
    void FixedUpdate() override {
        ++steps;
        // Read inside the fixed step, where deltaTime is expected to be the length of that step
        // rather than of the frame.
        seenDelta = engine().time().deltaTime();
    }
};

using TimeTest = EngineTest;

TEST_F(TimeTest, ScaledAndRealClocks) {
    engine.time().SetTimeScale(0.5f);
    // Ten frames of 0.1 s make 1.0 s of real time and, at half speed, 0.5 s of game time.
    Step(0.1f, 10);
    EXPECT_NEAR(engine.time().time(), 0.5f, 1e-5);
    EXPECT_NEAR(engine.time().unscaledTime(), 1.0f, 1e-5);
    EXPECT_NEAR(engine.time().deltaTime(), 0.05f, 1e-6);
    EXPECT_NEAR(engine.time().unscaledDeltaTime(), 0.1f, 1e-6);
    EXPECT_EQ(engine.time().frameCount(), 10);
}

TEST_F(TimeTest, FixedStepsFollowTheScaledClockAtFiftyPerSecond) {
    auto& c = Make("F")->AddComponent<FixedCounter>();
    Step(0.02f, 50);
    EXPECT_EQ(c.steps, 50);
    EXPECT_FLOAT_EQ(c.seenDelta, 0.02f);
    engine.time().SetTimeScale(0.f);
    Step(0.02f, 50);
    EXPECT_EQ(c.steps, 50);
    engine.time().SetTimeScale(2.f);
    // 0.1 s at double speed is 0.2 s of game time, which is ten steps of 0.02 s: 50 + 10 = 60.
    Step(0.1f);
    EXPECT_EQ(c.steps, 60);
}

// Frames longer than the maximum allowed timestep run a capped number of fixed steps and drop
// the rest of the fixed clock's lag; one warning names each run of such frames.
struct FixedCapCase {
    const char* name;
    float timeScale;
    float frame;
    int frames;
    long long steps;  // fixed steps in all
    size_t warnings;
    friend void PrintTo(const FixedCapCase& c, std::ostream* os) {
        *os << c.name << ": " << c.frames << " frames of " << c.frame << " s at time scale " << c.timeScale;
    }
};
class FixedStepCap : public EngineTest, public ::testing::WithParamInterface<FixedCapCase> {};

// The cast truncates, so the small addition keeps a quotient that rounding left just below a whole
// number from losing a step.
const long long kCappedSteps = static_cast<long long>(Time::kMaximumAllowedTimestep / 0.02 + 1e-6);

TEST_P(FixedStepCap, StepsPerFrameAreCappedAndTheLagDropped) {
    const FixedCapCase& c = GetParam();
    auto& counter = Make("F")->AddComponent<FixedCounter>();
    engine.time().SetTimeScale(c.timeScale);
    LogCapture capture;
    Step(c.frame, c.frames);
    EXPECT_EQ(counter.steps, c.steps);
    EXPECT_EQ(capture.Count(LogLevel::Warning), c.warnings);
    EXPECT_TRUE(std::isfinite(engine.time().timeAsDouble())) << "the game clock stays a number";
    // Only cases that dropped time promise this text and a fixed clock level with the game clock;
    // otherwise a remainder shorter than a step may be left.
    if (c.warnings > 0) {
        EXPECT_TRUE(capture.ContainsSubstring("that time is dropped")) << "the warning says what happened";
        EXPECT_DOUBLE_EQ(engine.time().fixedTime(), engine.time().timeAsDouble()) << "the lag is gone";
    }
}

// 0.3 s is 15 steps and stays silent. Four frames of 2 s each run the full cap but form one
// unbroken run, so they warn once. A frame length or time scale that is not a number adds no time
// at all, so there are no steps and no warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedStepCap,
    ::testing::Values(FixedCapCase{"JustUnderTheCap", 1.f, 0.3f, 1, 15, 0},
                      FixedCapCase{"OneLongFrame", 1.f, 10.f, 1, kCappedSteps, 1},
                      FixedCapCase{"LongFramesInARowWarnOnce", 1.f, 2.f, 4, 4 * kCappedSteps, 1},
                      FixedCapCase{"HugeTimeScale", 1e30f, 1.f / 60.f, 3, 3 * kCappedSteps, 1},
                      FixedCapCase{"NotANumberFrameIsEmpty", 1.f, std::numeric_limits<float>::quiet_NaN(), 2,
                                   0, 0},
                      FixedCapCase{"NotANumberTimeScaleStopsTheClock",
                                   std::numeric_limits<float>::quiet_NaN(), 0.1f, 3, 0, 0}),
    [](const ::testing::TestParamInfo<FixedCapCase>& i) { return std::string(i.param.name); });

TEST_F(TimeTest, FixedStepsCatchUpNormallyAfterDroppedTime) {
    auto& c = Make("F")->AddComponent<FixedCounter>();
    LogCapture capture;
    Step(5.f);
    // Ten ordinary frames give one step each, which shows that none of the dropped time is paid
    // back later. They also end the run of long frames, so the next one warns anew.
    Step(0.02f, 10);
    EXPECT_EQ(c.steps, kCappedSteps + 10);
    Step(5.f);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2u) << "a new run of long frames warns again";
}

TEST_F(TimeTest, TargetFrameRateIsASetting) {
    EXPECT_EQ(engine.time().targetFrameRate(), -1);
    engine.time().SetTargetFrameRate(60);
    EXPECT_EQ(engine.time().targetFrameRate(), 60);
}

}  // namespace
}  // namespace cs::testing
