/*
 * Covers what ends a tween early and what a handle may do afterwards. A plain Kill freezes the
 * value, while Kill(true) jumps to the final value and runs the completion callback unless the
 * tween is endless. The later tests kill from inside callbacks and setters, by target object, and
 * through handles whose slot has been taken over by a newer tween.
 */
#include <gtest/gtest.h>

#include "tween_fixture.h"

namespace cs::testing {
namespace {

TEST_F(TweenTest, KillWithoutCompletingFreezesTheValueAndSkipsTheCallback) {
    Tween t = FloatTo(1.f, 1.f).SetEase(Ease::Linear).OnComplete(Count());
    Step(0.25f);
    EXPECT_TRUE(t.IsActive());
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    Step(1.f, 3);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tween::System(engine).ActiveCount(), 0u);
}

TEST_F(TweenTest, KillCompletingJumpsToTheFinalValueAndCallsBackOnce) {
    // Incremental loops each add the full distance, so three passes from 0 to 1 end at 3, which is
    // where the completing kill must land.
    Tween t = FloatTo(1.f, 1.f).SetLoops(3, LoopType::Incremental).OnComplete(Count());
    Step(0.25f);
    t.Kill(true);
    EXPECT_EQ(value, 3.f);
    EXPECT_EQ(completions, 1);
    t.Kill(true);  // a stale handle does nothing
    Step(1.f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillCompletingBeforeTheStartStillReadsTheStartValue) {
    value = 4.f;
    // Nothing has been written yet when the kill comes, so completing has to read the 4 first.
    // Without that read the yoyo would have no start to return to.
    FloatTo(8.f, 1.f).SetDelay(2.f).SetLoops(2, LoopType::Yoyo).OnComplete(Count()).Kill(true);
    EXPECT_EQ(value, 4.f);  // two back-and-forth passes end where they began
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillingAnEndlessTweenCompletingRunsNoCallback) {
    Tween t = FloatTo(1.f, 1.f).SetLoops(-1).OnComplete(Count());
    Step(0.5f);
    t.Kill(true);
    // An endless tween has no last pass, so the kill settles on the end value of a pass but does
    // not count as completion.
    EXPECT_EQ(value, 1.f);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, ATweenKilledByAnotherCallbackInTheSameFrameNeverCallsBack) {
    Tween second;
    // The lambda captures second by reference, because that handle is assigned only further down.
    Tween first = FloatTo(1.f, 0.5f).OnComplete([&] { second.Kill(); });
    int secondCalls = 0;
    float other = 0.f;
    second = tween::FromTo(
                 engine, [&](float v) { other = v; }, 0.f, 1.f, 0.5f)
                 .OnComplete([&] { ++secondCalls; });
    Step(0.5f);  // both end in this frame; the first one's callback runs first
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(secondCalls, 0);
    // The kill lands before the second tween's turn in this frame, so even its final value is not
    // written.
    EXPECT_EQ(other, 0.f);
    (void)first;
}

TEST_F(TweenTest, ACallbackMayKillItsOwnTweenOrStartANewOne) {
    Tween t;
    t = FloatTo(1.f, 0.25f).OnComplete([&] {
        EXPECT_FALSE(t.IsActive());  // already over while its callback runs
        t.Kill(true);
        ++completions;
        // The new tween makes no progress in the frame that creates it. It starts from the 1 just
        // reached, so 0.125 s of its 0.25 s later the value is 0.5.
        FloatTo(0.f, 0.25f).SetEase(Ease::Linear);
    });
    Step(0.25f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, 1.f);
    Step(0.125f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, ASetterThatKillsItsTweenStopsIt) {
    Tween t;
    int sets = 0;
    t = tween::FromTo(
            engine,
            [&](float) {
                ++sets;
                t.Kill();
            },
            0.f, 1.f, 1.f)
            .OnComplete(Count());
    // Eight frames would give eight writes. The kill inside the first one must stop the rest, and
    // completion with them.
    Step(0.25f, 8);
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillTweensOfTargetEndsOnlyThatTargetsTweens) {
    auto* a = Make("A");
    auto* b = Make("B");
    tween::MoveX(a->transform(), 5.f, 1.f);
    tween::ScaleX(a->transform(), 5.f, 1.f);
    tween::MoveX(b->transform(), 5.f, 1.f);
    // The result is the number of tweens ended: both of A's, but not B's.
    EXPECT_EQ(tween::System(engine).KillTweensOf(*a), 2);
    Step(1.f);
    EXPECT_EQ(a->transform().position().x, 0.f);
    EXPECT_EQ(b->transform().position().x, 5.f);
}

TEST_F(TweenTest, SlotsAreReusedAndOldHandlesStayDead) {
    Tween old = FloatTo(1.f, 0.1f);
    Step(0.1f);
    EXPECT_FALSE(old.IsActive());
    Tween fresh = FloatTo(2.f, 1.f);  // takes the freed slot
    EXPECT_TRUE(fresh.IsActive());
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
    // Setters on a dead handle must not reach the tween that now holds the slot. If they did,
    // fresh would gain loops and the counting callback.
    old.SetLoops(5).OnComplete(Count());
    Step(1.f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(value, 2.f);
}

}  // namespace
}  // namespace cs::testing
