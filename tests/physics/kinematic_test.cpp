// The kinematic flag, switched at run time: kinematic bodies follow their transform, dynamic
// ones are simulated; switching keeps the pose and starts from rest.
#include "physics_fixture.h"

namespace cs::testing {
namespace {

using KinematicTest = PhysicsTest;

TEST_F(KinematicTest, KinematicBodyStaysWhereItsTransformIsAndIgnoresForces) {
    GameObject* card = MakeCard(glm::vec3(0, 3, 0));
    Rigidbody& rb = Body(card);
    rb.SetKinematic(true);
    // One mode that acts at once and one that waits for the step, since either could leak through:
    // the first into the velocity, the second into the next step.
    rb.AddForce(glm::vec3(0, 10, 0), ForceMode::VelocityChange);
    rb.AddForce(glm::vec3(0, 10, 0), ForceMode::Force);
    rb.SetVelocity(glm::vec3(5, 0, 0));
    Seconds(1.f);
    EXPECT_EQ(card->transform().position(), glm::vec3(0, 3, 0));
    EXPECT_EQ(rb.velocity(), glm::vec3(0));

    // Code moves it, and so does a parent that moves and turns.
    card->transform().SetPosition(glm::vec3(1, 2, 3));
    Step(kStep);
    EXPECT_EQ(card->transform().position(), glm::vec3(1, 2, 3));
    GameObject* holder = Make("Holder");
    // The holder is still unmoved here, so keeping the world pose leaves the card with the local
    // position (1, 2, 3).
    card->SetParent(holder, true);
    holder->transform().SetPosition(glm::vec3(0, 1, 0));
    holder->transform().SetEulerAngles(glm::vec3(0, 90, 0));
    Step(kStep);
    const glm::vec3 expected = holder->transform().TransformPoint(card->transform().localPosition());
    EXPECT_NEAR(glm::distance(card->transform().position(), expected), 0.f, 1e-5f);
    // Worked out by hand, so that a mistake in TransformPoint cannot hide in both sides: a yaw of
    // 90 degrees takes (1, 2, 3) to (3, 2, -1), and the holder's height adds 1 to y.
    EXPECT_NEAR(glm::distance(card->transform().position(), glm::vec3(3, 3, -1)), 0.f, 1e-5f);
}

TEST_F(KinematicTest, SwitchingToKinematicStopsTheBodyWhereItIs) {
    GameObject* card = MakeCard(glm::vec3(0, 10, 0));
    Body(card).AddForce(glm::vec3(2, 0, 0), ForceMode::VelocityChange);
    Seconds(0.5f);
    const glm::vec3 at = card->transform().position();
    // Makes sure the card really was falling when it is switched. Half a second drops it by about
    // 0.5 * 9.81 * 0.25 = 1.2, to roughly 8.8.
    ASSERT_LT(at.y, 9.f);
    Body(card).SetKinematic(true);
    EXPECT_TRUE(Body(card).isKinematic());
    EXPECT_EQ(Body(card).velocity(), glm::vec3(0));
    Seconds(0.5f);
    // Compared exactly: any speed left over from the fall, or gravity still acting, would shift
    // it.
    EXPECT_EQ(card->transform().position(), at);
}

TEST_F(KinematicTest, SwitchingBackStartsAtRestThenFallsAndTakesTheKnockBack) {
    // How the scam card is revealed: made kinematic and moved by code, then handed back to
    // physics with an impulse.
    GameObject* table = MakeTable();
    GameObject* card = MakeCard(glm::vec3(0, kTableTop + 0.3f, 0));
    Rigidbody& rb = Body(card);
    rb.SetMass(2.f);
    rb.SetKinematic(true);
    for (int i = 0; i < 10; ++i) {
        card->transform().SetPosition(card->transform().position() + glm::vec3(0, 0.1f, 0));
        // Multiplying on the right turns the card about its own z axis. Ten turns of 0.2 add up to
        // 2 radians, so it is handed back to physics well tilted.
        card->transform().SetRotation(card->transform().rotation() *
                                      glm::angleAxis(0.2f, glm::vec3(0, 0, 1)));
        Step(kStep);
    }
    const glm::vec3 top = card->transform().position();
    EXPECT_NEAR(top.y, kTableTop + 1.3f, 1e-4f);

    rb.SetKinematic(false);
    EXPECT_EQ(rb.velocity(), glm::vec3(0));  // moving by code gave it no speed to keep
    rb.AddForce(glm::vec3(0, 0, -4), ForceMode::Impulse);
    // The impulse is divided by the mass set above: -4 / 2 = -2.
    EXPECT_NEAR(rb.velocity().z, -2.f, 1e-5f);
    Step(kStep);
    EXPECT_LT(card->transform().position().y, top.y);  // falls again
    EXPECT_LT(card->transform().position().z, top.z);
    Seconds(3.f);
    // The height holds whichever face ends up, since the centre lies half a thickness above the
    // table both ways. Any other resting pose would put it higher.
    EXPECT_NEAR(card->transform().position().y, kTableTop + kCardSize.y / 2, 0.02f);
    (void)table;
}

TEST_F(KinematicTest, KinematicPusherMovedWithMovePositionShovesWhatIsInItsWay) {
    MakeTable();
    GameObject* block = Make("Block");
    block->transform().SetPosition(glm::vec3(0, kTableTop + 0.15f, 0));
    block->AddComponent<Rigidbody>();
    block->AddComponent<BoxCollider>(glm::vec3(0.3f));
    GameObject* pusher = Make("Pusher");
    // Half its edge above the table top, so its underside just meets the table. Its front face
    // starts at x = -1.25, and the block's near face is at -0.15.
    pusher->transform().SetPosition(glm::vec3(-1.5f, kTableTop + 0.25f, 0));
    pusher->AddComponent<BoxCollider>(glm::vec3(0.5f));
    Rigidbody& rb = pusher->AddComponent<Rigidbody>();
    rb.SetKinematic(true);
    Seconds(0.5f);
    for (int i = 1; i <= 50; ++i) {
        // The target advances 2 / 50 = 0.04 per step, and the body takes its velocity from that:
        // 0.04 / 0.02 = 2. Setting the transform instead would be a jump without speed.
        rb.MovePosition(glm::vec3(-1.5f + 2.f * i / 50.f, kTableTop + 0.25f, 0));
        Step(kStep);
        // At this step the pusher's front face is at -0.25, still short of the block, so the speed
        // is read before there is any contact.
        if (i == 25) {
            EXPECT_NEAR(rb.velocity().x, 2.f, 1e-3f);
        }
    }
    EXPECT_NEAR(pusher->transform().position().x, 0.5f, 1e-5f);
    // The pusher ends at 0.5; half its edge and half the block's put the block's centre at 0.9 or
    // beyond, less 0.02 for overlap in the contact.
    EXPECT_GT(block->transform().position().x, 0.5f + 0.25f + 0.15f - 0.02f);
    EXPECT_NEAR(block->transform().position().y, kTableTop + 0.15f, 0.02f);
}

TEST_F(KinematicTest, DynamicBodyTeleportedByCodeKeepsItsVelocity) {
    GameObject* card = MakeCard(glm::vec3(0, 10, 0));
    Body(card).SetUseGravity(false);
    Body(card).SetVelocity(glm::vec3(1, 0, 0));
    Step(kStep);
    // Set between two steps, so the next step has to start from the new place and add only its own
    // travel of 0.02, without turning the jump into speed.
    card->transform().SetPosition(glm::vec3(20, 5, 0));
    Step(kStep);
    EXPECT_NEAR(card->transform().position().x, 20.f + kStep, 1e-5f);
    EXPECT_EQ(card->transform().position().y, 5.f);
    EXPECT_EQ(Body(card).velocity(), glm::vec3(1, 0, 0));
}

TEST_F(KinematicTest, SleepAndWakeUp) {
    GameObject* card = MakeCard(glm::vec3(0, 10, 0));
    Seconds(0.2f);
    // The card is in mid-fall here, so sleep has to hold a moving body that rests on nothing.
    Body(card).Sleep();
    EXPECT_TRUE(Body(card).IsSleeping());
    const glm::vec3 at = card->transform().position();
    Seconds(0.5f);
    EXPECT_EQ(card->transform().position(), at);  // hangs in the air until woken
    // The card is the only body in this world, so one asleep means none awake.
    EXPECT_EQ(world().awakeBodyCount(), 0u);
    Body(card).WakeUp();
    EXPECT_FALSE(Body(card).IsSleeping());
    Seconds(0.2f);
    EXPECT_LT(card->transform().position().y, at.y);

    // A force wakes it too.
    Body(card).Sleep();
    Body(card).AddForce(glm::vec3(0, 1, 0), ForceMode::VelocityChange);
    EXPECT_FALSE(Body(card).IsSleeping());
}

}  // namespace
}  // namespace cs::testing
