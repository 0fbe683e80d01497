/*
 * Pins down the easing curves and how tweens apply them. The parameterized suite looks each curve
 * up by name and checks its ends and its monotonic rise, and the shape test compares single points
 * with the formulas. The fixture tests then run real tweens frame by frame, covering the default
 * easing, the rounding of integer tweens and the precision of large integers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/ease.h"
#include "tween_fixture.h"

namespace cs::testing {
namespace {

// Cases are the curves' names, as content files write them.
class EaseCurves : public ::testing::TestWithParam<const char*> {};

TEST_P(EaseCurves, EndPointsAreExactAndTheCurveStaysBetweenThem) {
    Ease e{};
    ASSERT_TRUE(EaseFromName(GetParam(), e));
    EXPECT_EQ(EaseProgress(e, 0.f), 0.f);
    EXPECT_EQ(EaseProgress(e, 1.f), 1.f);
    // Progress outside 0 to 1 is clamped, so a frame that overshoots the duration still gives
    // exactly the end value.
    EXPECT_EQ(EaseProgress(e, -0.5f), 0.f);
    EXPECT_EQ(EaseProgress(e, 1.5f), 1.f);
    float last = 0.f;
    for (int i = 1; i < 100; ++i) {
        const float y = EaseProgress(e, i / 100.f);
        // Each sample is compared with the one before, so a curve that dips or overshoots fails
        // here even if both of its ends are right.
        EXPECT_GE(y, last) << "at " << i;
        EXPECT_LE(y, 1.f);
        last = y;
    }
}

INSTANTIATE_TEST_SUITE_P(All, EaseCurves,
                         ::testing::Values("Linear", "SineOut", "QuadOut", "QuadInOut", "QuintInOut"),
                         [](const auto& info) { return std::string(info.param); });

TEST(Ease, CurvesHaveTheirShapes) {
    EXPECT_FLOAT_EQ(EaseProgress(Ease::Linear, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(EaseProgress(Ease::QuadOut, 0.5f), 0.75f);
    EXPECT_NEAR(EaseProgress(Ease::SineOut, 0.5f), std::sin(3.14159265f / 4), 1e-6);
    // The first half of the curve is 2t², so 0.25 gives 2 * 0.0625 = 0.125, and the halves meet at
    // 0.5.
    EXPECT_FLOAT_EQ(EaseProgress(Ease::QuadInOut, 0.25f), 0.125f);
    EXPECT_FLOAT_EQ(EaseProgress(Ease::QuadInOut, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(EaseProgress(Ease::QuintInOut, 0.25f), 0.5f * std::pow(0.5f, 5.f));
    EXPECT_EQ(Ease::Default, Ease::QuadOut);
}

TEST_F(TweenTest, ATweenUsesTheDefaultEasingUnlessToldOtherwise) {
    FloatTo(1.f, 1.f);
    Step(0.5f);
    // Quad out at half time is 1 - 0.5² = 0.75, where a linear tween would give 0.5.
    EXPECT_FLOAT_EQ(value, 0.75f);
}

// An integer tween switches to the next whole value where the exact eased value is halfway.
TEST_F(TweenTest, IntegerTweenStepsHalfwayBetweenItsValues) {
    int shine = 0;
    std::vector<int> seen;
    tween::To(
        engine, [&] { return shine; }, [&](int v) { shine = v, seen.push_back(v); }, 1, 1.f);
    // Default easing (quad out): 1 - (1 - t)^2 reaches 0.5 at t = 1 - sqrt(0.5) = 0.2929.
    for (int i = 0; i < 100; ++i) Step(0.01f);
    ASSERT_EQ(seen.size(), 100u);
    // Index 28 is the 29th frame: 1 - 0.71² = 0.4959 still rounds to 0, while 0.30 s gives 0.51
    // and rounds to 1.
    EXPECT_EQ(seen[28], 0);  // 0.29 s
    EXPECT_EQ(seen[29], 1);  // 0.30 s
    EXPECT_EQ(seen.back(), 1);

    seen.clear();
    int count = 0;
    tween::To(
        engine, [&] { return count; }, [&](int v) { count = v, seen.push_back(v); }, 10, 1.f)
        .SetEase(Ease::Linear);
    for (int i = 0; i < 4; ++i) Step(0.125f);
    // 1.25 rounds to 1, 2.5 to 3 (half away from zero), 3.75 to 4, 5 stays.
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 4, 5}));
}

// Both ends lie beyond 32-bit integers and beyond what a float holds exactly, so the final value
// must not pass through either.
TEST_F(TweenTest, IntegerTweenKeepsLargeValuesExact) {
    long long coins = 3'000'000'001LL;
    tween::To(
        engine, [&] { return coins; }, [&](long long v) { coins = v; }, 9'000'000'007LL, 0.5f);
    Step(0.25f, 3);
    EXPECT_EQ(coins, 9'000'000'007LL);
}

}  // namespace
}  // namespace cs::testing
