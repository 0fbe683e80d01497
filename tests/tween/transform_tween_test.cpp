/*
 * Starts tweens on transforms and on a plain vector, steps the engine to known times and compares
 * what was written with hand-computed values. Where a value is read midway the ease is linear, so
 * it is a plain blend of start and end. The steps add up to the tween's duration where an end
 * value is checked.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tween_fixture.h"

namespace cs::testing {
namespace {

TEST_F(TweenTest, MoveWritesTheWorldPosition) {
    auto* parent = Make("Parent");
    parent->transform().SetPosition({10, 0, 0});
    auto* card = Make("Card", parent);
    tween::Move(card->transform(), {2, 4, 0}, 1.f).SetEase(Ease::Linear);
    Step(0.5f);
    // The card starts at world x 10, under its parent, so half way to 2 is 6. At the end its local
    // x is 2 - 10 = -8.
    EXPECT_FLOAT_EQ(card->transform().position().x, 6.f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(card->transform().position().x, 2.f);
    EXPECT_FLOAT_EQ(card->transform().localPosition().x, -8.f);
}

TEST_F(TweenTest, AxisTweensLeaveTheOtherAxesToOtherTweens) {
    auto* card = Make("Card");
    tween::MoveX(card->transform(), 2.f, 1.f).SetEase(Ease::Linear);
    tween::MoveY(card->transform(), -1.f, 0.5f).SetEase(Ease::Linear);
    tween::ScaleX(card->transform(), 0.f, 1.f).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_EQ(card->transform().position(), glm::vec3(1, -1, 0));
    EXPECT_EQ(card->transform().localScale(), glm::vec3(0.5f, 1, 1));

    glm::vec2 anchored{5, 7};
    // The tween drives component 0 of the vector, so y must come out as the 7 it started with.
    tween::Axis(
        engine, [&] { return anchored; }, [&](glm::vec2 v) { anchored = v; }, 0, -202.f, 0.1f)
        .SetEase(Ease::QuintInOut);
    Step(0.1f);
    EXPECT_EQ(anchored, glm::vec2(-202, 7));
}

TEST_F(TweenTest, RotateTurnsTowardsTheEulerAnglesTheShortWay) {
    auto* pack = Make("Pack");
    pack->transform().SetEulerAngles({-90, 0, 90});
    tween::Rotate(pack->transform(), {0, 0, 90}, 1.f).SetEase(Ease::Linear);
    Step(0.5f);
    const glm::quat half = pack->transform().rotation();
    const glm::quat from = Transform::QuatFromEuler({-90, 0, 90}), to = Transform::QuatFromEuler({0, 0, 90});
    // The two orientations differ by 90 degrees about x alone, so half the time gives 45.
    EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(from) * half)), 45.f, 0.05f);
    Step(0.5f);
    // A quaternion and its negation are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(pack->transform().rotation(), to)), 1.f, 1e-6);
}

TEST_F(TweenTest, ScaleAndSnapping) {
    auto* card = Make("Card");
    tween::Scale(card->transform(), glm::vec3(1.2f), 0.3f).OnComplete(Count());
    Step(0.1f, 3);
    EXPECT_EQ(card->transform().localScale(), glm::vec3(1.2f));
    EXPECT_EQ(completions, 1);

    tween::Move(card->transform(), {10, 0, 0}, 1.f).SetEase(Ease::Linear).SetSnapping();
    Step(0.33f);
    // Unsnapped, x would be 3.3; snapping writes whole numbers.
    EXPECT_EQ(card->transform().position().x, 3.f);
}

}  // namespace
}  // namespace cs::testing
