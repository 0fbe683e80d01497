/*
 * Verifies when tweens start, how they count time and where they end. Cases cover delays, tweens
 * made in the middle of a frame, scaled against real time, frames longer than the tween, and the
 * three kinds of loop. The fixture records each write, so the tests check both the values and that
 * nothing is written after the end. Most use linear easing to keep the expected numbers simple.
 */
#include <gtest/gtest.h>

#include <array>

#include "tween_fixture.h"

namespace cs::testing {
namespace {

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsAfterItsDelay) {
    FloatTo(10.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(0.25f);
    EXPECT_TRUE(writes.empty());
    value = 2.f;  // changed during the delay
    Step(0.25f);  // 0.5 s: starts at 2
    Step(0.5f);
    EXPECT_FLOAT_EQ(writes.front(), 2.f);
    // Half of the one second has passed since the start at 2, so the value is 2 + 0.5 * (10 - 2) =
    // 6.
    EXPECT_FLOAT_EQ(value, 6.f);
}

TEST_F(TweenTest, ATweenMadeDuringAFrameStartsAtZeroElapsedAndEndsOnTime) {
    auto& go = *Make("Host");
    auto& rec = go.AddComponent<Recorder>(log, "r");
    bool made = false;
    rec.onUpdate = [&] {
        // The tween is created in an update, before the same frame's tween pass, and must not be
        // charged for the time of that frame.
        if (!made) FloatTo(1.f, 0.3f).SetEase(Ease::Linear).OnComplete(Count());
        made = true;
    };
    Step(0.1f);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_FLOAT_EQ(writes[0], 0.f);  // its own frame writes the start value
    Step(0.1f, 2);
    EXPECT_EQ(completions, 0);
    // Three frames have run, but the first counted as zero, so 0.2 s of 0.3 s have passed.
    EXPECT_NEAR(value, 2.f / 3.f, 1e-5);
    Step(0.1f);  // 0.1f frames sum just short of 0.3f: still counts as the end
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, 1.f);
}

TEST_F(TweenTest, ScaledTweensFollowTheTimeScaleAndRealTimeTweensDoNot) {
    float realValue = 0.f;
    FloatTo(1.f, 1.f).SetEase(Ease::Linear);
    tween::FromTo(
        engine, [&](float v) { realValue = v; }, 0.f, 1.f, 1.f)
        .SetEase(Ease::Linear)
        .SetRealtime();
    // With a scale of 0 the scaled tween stands at its start value while the real-time one uses
    // the full frame time.
    engine.time().SetTimeScale(0.f);
    Step(0.25f, 2);
    EXPECT_EQ(value, 0.f);
    EXPECT_FLOAT_EQ(realValue, 0.5f);
    engine.time().SetTimeScale(0.5f);
    Step(0.5f);
    // The 0.5 s frame counts as 0.25 s at half scale. The real-time tween gets all of it and
    // reaches its end.
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FLOAT_EQ(realValue, 1.f);
}

TEST_F(TweenTest, RealTimeDelaysAndDelayedCallsRunWhileTheGameIsPaused) {
    engine.time().SetTimeScale(0.f);
    int real = 0, scaled = 0;
    tween::DelayedCall(
        engine, 0.5f, [&] { ++real; }, TimeMode::Real);
    tween::DelayedCall(
        engine, 0.5f, [&] { ++scaled; }, TimeMode::Scaled);
    // The delay follows real time too: 0.5 s of waiting and 0.25 s of running end on the third
    // quarter-second frame.
    FloatTo(1.f, 0.25f).SetRealtime().SetDelay(0.5f).OnComplete(Count());
    Step(0.25f);
    EXPECT_EQ(real, 0);
    Step(0.25f);
    EXPECT_EQ(real, 1);
    Step(0.25f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, 1.f);
    // Two more real seconds pass. The scaled call still waits because its clock stands still, and
    // the real one does not fire again.
    Step(0.25f, 8);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
}

TEST_F(TweenTest, ALongFrameEndsTheTweenOnItsEndValue) {
    FloatTo(5.f, 0.5f).SetEase(Ease::SineOut).OnComplete(Count());
    Step(3.f);
    EXPECT_EQ(value, 5.f);
    EXPECT_EQ(completions, 1);
    Step(1.f);
    // The one long frame wrote the end value once, and the frame after it wrote nothing.
    EXPECT_EQ(writes.size(), 1u);
}

TEST_F(TweenTest, ZeroDurationEndsAtTheFirstFrame) {
    // A zero duration must not lead to a division by zero, and the tween still ends through the
    // normal path, with its callback.
    FloatTo(3.f, 0.f).OnComplete(Count());
    Step();
    EXPECT_EQ(value, 3.f);
    EXPECT_EQ(completions, 1);
}

// --- loops ---------------------------------------------------------------------------------

struct LoopCase {
    LoopType type;
    int count;
    float finalValue;  // 0 -> 1, one second per pass
    // Expected value after 1.5 s. It is checked only for more than one pass, since a single pass
    // has already ended by then.
    float atOneAndAHalf;
    friend void PrintTo(const LoopCase& c, std::ostream* os) { *os << Name(c); }
    static std::string Name(const LoopCase& c) {
        // The table is indexed by the enum's value, so its order has to match LoopType. The name
        // becomes part of the test name, where gtest accepts only letters, digits and underscores.
        static const char* kTypes[] = {"Restart", "Yoyo", "Incremental"};
        return std::string(kTypes[static_cast<int>(c.type)]) + "Times" + std::to_string(c.count);
    }
};

class Loops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(Loops, CountedLoopsEndExactlyOnTheirFinalValueAndCompleteOnce) {
    const LoopCase c = GetParam();
    Tween t = FloatTo(1.f, 1.f).SetEase(Ease::Linear).SetLoops(c.count, c.type).OnComplete(Count());
    Step(0.25f, 6);
    if (c.count > 1) {
        EXPECT_FLOAT_EQ(value, c.atOneAndAHalf);
    }
    // Frames of 0.1 s: their float sum never lands on whole seconds exactly.
    for (int i = 0; i < 10 * c.count; ++i) Step(0.1f);
    // The comparison is exact on purpose: the last write must be the computed final value, not
    // whatever the summed frame times would give.
    EXPECT_EQ(value, c.finalValue);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
    const size_t n = writes.size();
    Step(0.1f, 10);
    EXPECT_EQ(writes.size(), n);
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Loops,
    ::testing::Values(LoopCase{LoopType::Restart, 1, 1.f, 1.f}, LoopCase{LoopType::Restart, 2, 1.f, 0.5f},
                      LoopCase{LoopType::Restart, 3, 1.f, 0.5f}, LoopCase{LoopType::Yoyo, 2, 0.f, 0.5f},
                      LoopCase{LoopType::Yoyo, 3, 1.f, 0.5f}, LoopCase{LoopType::Incremental, 2, 2.f, 1.5f},
                      LoopCase{LoopType::Incremental, 3, 3.f, 1.5f}),
    [](const auto& info) { return LoopCase::Name(info.param); });

TEST_F(TweenTest, BackAndForthTurnsWithoutAJump) {
    FloatTo(1.f, 0.5f).SetEase(Ease::SineOut).SetLoops(-1, LoopType::Yoyo);
    for (int i = 0; i < 120; ++i) Step(1.f / 60.f);
    ASSERT_EQ(writes.size(), 120u);
    int turns = 0;
    for (size_t i = 1; i < writes.size(); ++i) {
        // Sine out moves at most pi/2 * (1/60) / 0.5 per frame; a restart would jump by ~1.
        EXPECT_LT(std::abs(writes[i] - writes[i - 1]), 0.06f) << "frame " << i;
        // A turn is where two neighbouring differences have opposite signs, which makes their
        // product negative.
        if (i + 1 < writes.size() && (writes[i] - writes[i - 1]) * (writes[i + 1] - writes[i]) < 0) ++turns;
    }
    // Two seconds hold four passes, and so three turns between them. For the mirror check below,
    // index 14 is 0.25 s, the middle of the way out, and index 44 is 0.75 s, the middle of the way
    // back.
    EXPECT_EQ(turns, 3);  // 2 s of half-second passes
    // It plays the way back in reverse: halfway back it sits where it was halfway out.
    EXPECT_NEAR(writes[14], writes[44], 1e-4);
}

TEST_F(TweenTest, BackAndForthReachesTheFarEndAndComesBack) {
    FloatTo(1.f, 1.f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 1.f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.75f);
    // This completes the second pass at 2 s, so the value is back at 0, and the next quarter
    // second moves forward again.
    Step(0.75f);
    EXPECT_FLOAT_EQ(value, 0.f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenTest, RestartLoopsBeginEachPassFromTheStart) {
    FloatTo(1.f, 1.f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart).OnComplete(Count());
    Step(0.75f);
    EXPECT_FLOAT_EQ(value, 0.75f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    // One frame spans a hundred passes, and an endless tween must take it without ever completing.
    Step(100.f);
    EXPECT_EQ(completions, 0);  // endless loops never complete
}

}  // namespace
}  // namespace cs::testing

namespace cs::testing {
namespace {

TEST_F(TweenTest, LargeSettersAndCallbacksAreKeptWhole) {
    std::array<float, 32> big{};
    big[31] = 7.f;
    float seen = 0.f;
    tween::FromTo(
        engine, [big, &seen](float v) { seen = v + big[31]; }, 0.f, 1.f, 0.5f)
        .OnComplete([big, this] { completions += static_cast<int>(big[31]); });
    Step(0.5f);
    EXPECT_EQ(seen, 8.f);
    EXPECT_EQ(completions, 7);
}

}  // namespace
}  // namespace cs::testing
