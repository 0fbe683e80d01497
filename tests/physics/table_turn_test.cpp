// Cards on the table turn with it: as its children (the trade's way, dynamic or kinematic), or
// carried by the friction of a kinematic table that moves with a velocity.
#include <glm/gtc/constants.hpp>

#include "physics_fixture.h"

namespace cs::testing {
namespace {

// The trade's end: turn the table about its own vertical axis by 180 degrees a second at each
// fixed step until its yaw passes 180, then set it to exactly 180.
Routine TurnHalfTurn(Transform& table, float dt) {
    while (table.eulerAngles().y <= 180.f) {
        table.SetLocalRotation(table.localRotation() *
                               glm::angleAxis(glm::radians(180.f * dt), glm::vec3(0, 1, 0)));
        co_await NextFixedStep();
    }
    table.SetEulerAngles(glm::vec3(0, 180, 0));
}

class TableTurnTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {
  protected:
    Component& host() { return Make("Host")->AddComponent<Component>(); }
};

// Whether the table carries a kinematic Rigidbody or only a collider.
INSTANTIATE_TEST_SUITE_P(Table, TableTurnTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Kinematic" : "ColliderOnly"; });

TEST_P(TableTurnTest, ThrownCardTurnsWithTheTableAndStaysOnIt) {
    GameObject* table = MakeTable(GetParam());
    const glm::vec3 throwPoint(0, 2.f, -3.f), groundPoint(0, kTableTop, 0);
    GameObject* card = Throw(table, throwPoint, groundPoint - throwPoint + glm::vec3(1.8f, 0, 0.4f));
    Seconds(1.f);
    GameObject* near = Throw(table, throwPoint, groundPoint - throwPoint + glm::vec3(-0.5f, 0, -1.f));
    Seconds(5.f);
    ExpectResting(card, "before");
    ASSERT_TRUE(Body(card).IsSleeping());
    const glm::vec3 before = card->transform().position(), nearBefore = near->transform().position();
    const glm::vec3 local = card->transform().localPosition();

    host().StartRoutine(TurnHalfTurn(table->transform(), engine.time().fixedDeltaTime()));
    for (int i = 0; i < 60; ++i) {
        Step(kStep);
        const glm::vec3 p = card->transform().position();
        ASSERT_NEAR(p.y, kTableTop + kCardSize.y / 2, 0.01f) << "step " << i;
        ASSERT_NEAR(glm::length(glm::vec2(p.x, p.z)), glm::length(glm::vec2(before.x, before.z)), 0.02f)
            << "step " << i;
    }
    EXPECT_EQ(table->transform().eulerAngles(), glm::vec3(0, 180, 0));
    EXPECT_NEAR(glm::distance(card->transform().localPosition(), local), 0.f, 0.02f);
    const glm::vec3 after = card->transform().position(), nearAfter = near->transform().position();
    EXPECT_NEAR(after.x, -before.x, 0.02f);
    EXPECT_NEAR(after.z, -before.z, 0.02f);
    EXPECT_NEAR(nearAfter.x, -nearBefore.x, 0.02f);
    EXPECT_NEAR(nearAfter.z, -nearBefore.z, 0.02f);
    Seconds(1.f);
    ExpectResting(card, "after");
}

TEST_P(TableTurnTest, KinematicChildFollowsTheTableExactly) {
    GameObject* table = MakeTable(GetParam());
    GameObject* card = MakeCard(glm::vec3(1.f, kTableTop + kCardSize.y / 2, 2.f));
    Body(card).SetKinematic(true);
    card->SetParent(table, true);
    const glm::vec3 local = card->transform().localPosition();
    host().StartRoutine(TurnHalfTurn(table->transform(), engine.time().fixedDeltaTime()));
    Seconds(1.2f);
    EXPECT_EQ(card->transform().localPosition(), local);
    EXPECT_NEAR(card->transform().position().x, -1.f, 1e-4f);
    EXPECT_NEAR(card->transform().position().z, -2.f, 1e-4f);
    EXPECT_NEAR(card->transform().position().y, kTableTop + kCardSize.y / 2, 1e-4f);

    // It pushes what lies in its way rather than being stopped by it.
    table->transform().SetPosition(glm::vec3(0, 0, 0));
    GameObject* loose = MakeCard(glm::vec3(0, kTableTop + 0.05f, 0), glm::quat(1, 0, 0, 0), "Loose");
    Seconds(1.f);
    EXPECT_NEAR(card->transform().position().x, -1.f, 1e-4f);
    EXPECT_GT(loose->transform().position().y, kTableTop);
}

// Angle of a point about the vertical axis, in degrees, counter-clockwise seen from above.
float Bearing(glm::vec3 p) {
    return glm::degrees(std::atan2(-p.z, p.x));
}

TEST_F(PhysicsTest, KinematicTableMovedWithVelocityCarriesLooseCardsByFriction) {
    GameObject* table = MakeTable(true);
    GameObject* card = MakeCard(glm::vec3(1.5f, kTableTop + kCardSize.y / 2, 0));
    Seconds(0.5f);
    ASSERT_NEAR(Bearing(card->transform().position()), 0.f, 0.5f);
    // A quarter turn in two seconds, easing in so that friction can keep up.
    float angle = 0;
    for (int i = 1; i <= 100; ++i) {
        const float speed = 45.f * std::min(1.f, static_cast<float>(i) / 25.f);
        angle += speed * kStep;
        Body(table).MoveRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0, 1, 0)));
        Step(kStep);
    }
    EXPECT_NEAR(table->transform().eulerAngles().y, angle, 1e-3f);
    EXPECT_GT(glm::length(Body(table).angularVelocity()), 0.f);
    const glm::vec3 p = card->transform().position();
    EXPECT_NEAR(Bearing(p), angle, 10.f);
    EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), 1.5f, 0.2f);
    EXPECT_NEAR(p.y, kTableTop + kCardSize.y / 2, 0.01f);
}

TEST_F(PhysicsTest, TableTurnedByItsTransformJumpsUnderLooseCards) {
    // Setting a transform is a jump, not a motion: what lies loose on it is not carried.
    GameObject* table = MakeTable(true);
    GameObject* card = MakeCard(glm::vec3(1.5f, kTableTop + kCardSize.y / 2, 0));
    Seconds(0.5f);
    for (int i = 1; i <= 50; ++i) {
        table->transform().SetEulerAngles(glm::vec3(0, 0.9f * i, 0));
        Step(kStep);
    }
    EXPECT_LT(glm::length(Body(table).angularVelocity()), 1e-6f);
    EXPECT_NEAR(Bearing(card->transform().position()), 0.f, 1.f);
    EXPECT_NEAR(card->transform().position().y, kTableTop + kCardSize.y / 2, 0.01f);
}

}  // namespace
}  // namespace cs::testing
