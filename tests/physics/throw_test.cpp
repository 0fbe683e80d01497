// Cards thrown onto the table land, settle and stay.
#include "physics_fixture.h"

namespace cs::testing {
namespace {

using ThrowTest = PhysicsTest;

TEST_F(ThrowTest, ThrownCardLandsAndRestsOnTheTable) {
    GameObject* table = MakeTable();
    const glm::vec3 throwPoint(0, 2.5f, -5.f), groundPoint(0, kTableTop, -0.5f);
    // The velocity comes to (1.5, -2.4, 5). Gravity adds to the fall, so the card comes down after
    // about half a second near z = -2.5, short of the ground point but inside the table's edge at
    // -3.
    GameObject* card = Throw(table, throwPoint, groundPoint - throwPoint + glm::vec3(1.5f, 0, 0.5f));
    EXPECT_EQ(card->parent(), table);
    EXPECT_EQ(card->transform().position(), throwPoint);  // world pose kept by the parenting

    Step(kStep);
    EXPECT_LT(card->transform().position().y, throwPoint.y);  // in flight
    EXPECT_GT(card->transform().position().z, throwPoint.z);
    Seconds(3.f);
    ExpectResting(card);
    EXPECT_EQ(card->parent(), table);
    // Coming to rest and falling asleep are separate: the body has to stay still for a while
    // first, so the test waits again before asking.
    Seconds(3.f);
    EXPECT_TRUE(Body(card).IsSleeping());
    ExpectResting(card, "asleep");
}

TEST_F(ThrowTest, GravityPullsDownByDefaultAndCanBeTurnedOff) {
    EXPECT_EQ(world().gravity(), glm::vec3(0, -9.81f, 0));
    GameObject* falling = MakeCard(glm::vec3(0, 10, 0), glm::quat(1, 0, 0, 0), "Falling");
    GameObject* floating = MakeCard(glm::vec3(5, 10, 0), glm::quat(1, 0, 0, 0), "Floating");
    Body(floating).SetUseGravity(false);
    Seconds(1.f);
    EXPECT_NEAR(Body(falling).velocity().y, -9.81f, 0.1f);
    // Moving in steps of 0.02 can differ from the exact fall of 4.905 by about 9.81 * 0.02 / 2 =
    // 0.1, which the tolerance has to cover.
    EXPECT_NEAR(falling->transform().position().y, 10 - 0.5f * 9.81f, 0.15f);
    EXPECT_EQ(floating->transform().position().y, 10.f);

    world().SetGravity(glm::vec3(0, 0, 2));
    // Clears the fall speed of the first second; with the new gravity nothing else would take it
    // away, and the y check below would fail.
    Body(falling).SetVelocity(glm::vec3(0));
    Seconds(1.f);
    EXPECT_NEAR(Body(falling).velocity().z, 2.f, 0.05f);
    EXPECT_NEAR(Body(falling).velocity().y, 0.f, 1e-4f);
}

TEST_F(ThrowTest, ManyCardsPileUpOnTheTableWithoutFallingThrough) {
    GameObject* table = MakeTable();
    std::vector<GameObject*> cards;
    const glm::vec3 throwPoint(0, 2.f, -3.f), groundPoint(0, kTableTop, 0);
    for (int i = 0; i < 13; ++i) {
        // The five values of dx run from -2 to 2 and the three of dz from -0.5 to 0.5. As 5 and 3
        // share no factor, a pair would repeat only after 15 throws, so all 13 differ.
        const float dx = -2.f + 4.f * static_cast<float>(i % 5) / 4.f;
        const float dz = 0.5f * static_cast<float>(i % 3 - 1);
        cards.push_back(Throw(table, throwPoint, groundPoint - throwPoint + glm::vec3(dx, 0, dz)));
        // Every card starts from the same throw point, so the one before needs time to clear it.
        Seconds(0.5f);
    }
    Seconds(4.f);
    for (GameObject* c : cards) {
        const glm::vec3 p = c->transform().position();
        SCOPED_TRACE(::testing::Message() << "card at " << p.x << " " << p.y << " " << p.z);
        EXPECT_GT(p.y, kTableTop);
        // Even all 13 cards in one flat stack would reach only 13 * 0.01 = 0.13, so a card above
        // this limit is standing on edge or was thrown up.
        EXPECT_LT(p.y, kTableTop + 0.15f);  // a pile of thin cards stays low
        EXPECT_LT(std::abs(p.x), kTableSize.x / 2);
        EXPECT_LT(std::abs(p.z), kTableSize.z / 2);
    }
}

}  // namespace
}  // namespace cs::testing
