// Bodies join the world with their components and leave it when disabled or destroyed, also
// in the middle of play.
#include "physics_fixture.h"

namespace cs::testing {
namespace {

using LifecycleTest = PhysicsTest;

TEST_F(LifecycleTest, BodyJoinsWhenEnabledAndLeavesWhenDisabled) {
    GameObject* card = MakeCard(glm::vec3(0, 10, 0));
    EXPECT_EQ(world().bodyCount(), 1u);
    EXPECT_TRUE(Body(card).isSimulated());
    // Without gravity the velocity stays at exactly (2, 0, 0), which lets the checks below compare
    // it for equality after each return to the world.
    Body(card).SetUseGravity(false);
    Body(card).SetVelocity(glm::vec3(2, 0, 0));

    Body(card).SetEnabled(false);
    EXPECT_FALSE(Body(card).isSimulated());
    EXPECT_EQ(world().bodyCount(), 1u);  // its collider stays, as a fixed obstacle
    const glm::vec3 at = card->transform().position();
    Seconds(0.5f);
    EXPECT_EQ(card->transform().position(), at);

    Body(card).SetEnabled(true);  // back with the velocity it left with
    EXPECT_EQ(Body(card).velocity(), glm::vec3(2, 0, 0));
    Step(kStep);
    EXPECT_NEAR(card->transform().position().x, at.x + 2 * kStep, 1e-5f);

    // Unlike disabling the Rigidbody alone, this takes the collider out as well, so the count
    // drops to 0 instead of staying at 1.
    card->SetActive(false);
    EXPECT_EQ(world().bodyCount(), 0u);
    card->SetActive(true);
    EXPECT_EQ(world().bodyCount(), 1u);
    EXPECT_EQ(Body(card).velocity(), glm::vec3(2, 0, 0));
}

TEST_F(LifecycleTest, ObjectsOutsideTheWorldDoNotCollide) {
    MakeTable();
    GameObject* card = Make("Card");
    card->transform().SetPosition(glm::vec3(0, 1, 0));
    card->AddComponent<Rigidbody>();  // no collider yet: nothing to hit with
    Seconds(0.5f);
    // Half a second of free fall from height 1 covers about 1.2, which takes the card through the
    // table's place to around -0.2.
    EXPECT_LT(card->transform().position().y, kTableTop);

    // The card is below the table by now and has to be lifted over it before it gets a collider,
    // or it would have nothing to land on.
    card->transform().SetPosition(glm::vec3(0, 1, 0));
    auto& collider = card->AddComponent<BoxCollider>(kCardSize);
    Seconds(1.f);
    EXPECT_NEAR(card->transform().position().y, kTableTop + kCardSize.y / 2, 0.01f);

    collider.SetEnabled(false);
    Seconds(0.5f);
    EXPECT_LT(card->transform().position().y, kTableTop);
}

TEST_F(LifecycleTest, ColliderSizeAndScaleShapeTheBody) {
    MakeTable();
    GameObject* block = Make("Block");
    block->transform().SetPosition(glm::vec3(0, 2, 0));
    block->AddComponent<Rigidbody>();
    auto& box = block->AddComponent<BoxCollider>(glm::vec3(1.f));
    Seconds(1.5f);
    EXPECT_NEAR(block->transform().position().y, kTableTop + 0.5f, 0.01f);
    // The centre is only 0.5 above the table, so the grown box starts half a unit deep in it and
    // has to be pushed out until the centre is 1 above.
    box.SetSize(glm::vec3(2.f));
    Seconds(1.f);
    EXPECT_NEAR(block->transform().position().y, kTableTop + 1.f, 0.01f);
    // The box now reaches from -0.5 to 1.5 about the object's origin, so the origin comes to rest
    // 0.5 above the table.
    box.SetCenter(glm::vec3(0, 0.5f, 0));
    Seconds(1.f);
    EXPECT_NEAR(block->transform().position().y, kTableTop + 0.5f, 0.01f);
    // Scale acts on the centre offset as well as the size: the box is 1 high and shifted by 0.25,
    // so its underside is 0.25 below the origin.
    block->transform().SetLocalScale(glm::vec3(0.5f));
    Seconds(1.f);
    EXPECT_NEAR(block->transform().position().y, kTableTop + 0.25f, 0.01f);
}

// Destroys itself (and a victim) from a fixed update, the earliest point of a fixed step.
class Wrecker : public Component {
  public:
    GameObject* victim = nullptr;
    int when = 0;

  protected:
    void FixedUpdate() override {
        // The count passes zero once, so the destroy is asked for a single time; after that it
        // runs on below zero and the victim pointer is not used again.
        if (--when == 0 && victim) engine().Destroy(*victim);
    }
};

// The engine is held by reference and the victim by plain pointer across the waits, so both must
// still exist when the last wait ends.
Routine DestroyAfterFixedSteps(Engine& e, GameObject* victim, int steps) {
    for (int i = 0; i < steps; ++i) co_await NextFixedStep();
    e.Destroy(*victim);
}

TEST_F(LifecycleTest, DestroyedInTheMiddleOfPlayLeavesAtTheEndOfTheFrame) {
    GameObject* table = MakeTable();
    GameObject* a = Throw(table, glm::vec3(-1, 2, -3), glm::vec3(0, -2, 3));
    GameObject* b = Throw(table, glm::vec3(1, 2, -3), glm::vec3(0, -2, 3));
    GameObject* c = Throw(table, glm::vec3(0, 2, -3), glm::vec3(0, -2, 2));
    ASSERT_EQ(world().bodyCount(), 4u);
    auto& wrecker = Make("Wrecker")->AddComponent<Wrecker>();
    wrecker.victim = a;
    wrecker.when = 10;
    Make("Host")->AddComponent<Component>().StartRoutine(DestroyAfterFixedSteps(engine, b, 15));
    // The plain pointers a and b must not be used once their objects are gone; a Ref can still be
    // asked, and turns false.
    Ref<GameObject> aRef(a), bRef(b);

    // Two fixed steps per frame: the destroy comes in the first, the body still steps in
    // both and leaves with the object at the end of the frame.
    for (int frame = 0; frame < 4; ++frame) Step(2 * kStep);
    EXPECT_EQ(world().bodyCount(), 4u);
    Step(2 * kStep);
    EXPECT_FALSE(aRef);
    EXPECT_EQ(world().bodyCount(), 3u);
    // Eight frames in all make sixteen fixed steps, which takes in the routine's fifteenth.
    for (int frame = 0; frame < 3; ++frame) Step(2 * kStep);
    EXPECT_FALSE(bRef);
    EXPECT_EQ(world().bodyCount(), 2u);
    Seconds(2.f);
    // The card that was left alone must land and settle as usual although two bodies were removed
    // while it was in play.
    ExpectResting(c);
}

TEST_F(LifecycleTest, DestroyingTheTableDropsTheLooseCardsAndTakesItsChildren) {
    GameObject* table = MakeTable();
    GameObject* child = Throw(table, glm::vec3(0, 2, -3), glm::vec3(0, -2, 3));
    // Not made a child of the table, so it outlives it, while the thrown card is destroyed along
    // with its parent.
    GameObject* loose = MakeCard(glm::vec3(2, kTableTop + 0.2f, 1), glm::quat(1, 0, 0, 0), "Loose");
    Seconds(6.f);
    // The card must be asleep for this test to mean anything: losing its support has to wake it,
    // or it would hang in the air.
    ASSERT_TRUE(Body(loose).IsSleeping());
    Ref<GameObject> childRef(child);
    engine.Destroy(*table);
    Step(kStep);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(world().bodyCount(), 1u);
    Seconds(1.f);
    EXPECT_LT(loose->transform().position().y, kTableTop - 1.f);
}

TEST_F(LifecycleTest, SecondRigidbodyOnAnObjectIsRefused) {
    LogCapture capture;
    GameObject* card = MakeCard(glm::vec3(0, 5, 0));
    auto& extra = card->AddComponent<Rigidbody>();
    EXPECT_FALSE(extra.isSimulated());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    // Only the extra component is destroyed, not the card. The first body must go on being
    // simulated, which the fall below 5 shows.
    engine.Destroy(static_cast<Object*>(&extra));
    Step(kStep);
    EXPECT_TRUE(Body(card).isSimulated());
    EXPECT_LT(card->transform().position().y, 5.f);
}

TEST_F(LifecycleTest, EngineGoesDownWithBodiesInTheWorld) {
    // An engine of its own, so that the test decides when it goes down rather than leaving that to
    // the fixture.
    auto other = std::make_unique<Engine>(7);
    GameObject* t = other->CreateObject("Table");
    t->AddComponent<BoxCollider>(kTableSize);
    GameObject* card = other->CreateObject("Card", t);
    card->transform().SetPosition(glm::vec3(0, 1, 0));
    card->AddComponent<Rigidbody>();
    card->AddComponent<BoxCollider>(kCardSize);
    other->StepFrames(10, kStep);
    // The table has only a collider here and still counts as a body.
    EXPECT_EQ(other->Service<PhysicsWorld>().bodyCount(), 2u);
    // Nothing is destroyed beforehand, so the components and the physics world have to come apart
    // within the engine's own teardown.
    other.reset();  // under the address sanitizer this shows any dangling body
}

}  // namespace
}  // namespace cs::testing
