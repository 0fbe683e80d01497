// Forces and velocity changes: which ones mass matters for, and when they act.
#include "physics_fixture.h"

namespace cs::testing {
namespace {

// The two flags pick the factors of the expected velocity: massMatters divides the push by the
// mass, and atOnce leaves out the multiplication by kStep. A new mode needs a row here with both
// flags set to match.
struct ForceCase {
    ForceMode mode;
    bool massMatters;
    bool atOnce;  // changes the velocity before the next step
    const char* name;
    // GoogleTest finds this by argument lookup and prints the name in a failure, where it would
    // otherwise dump the raw bytes of the struct.
    friend void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<std::tuple<ForceCase, int>> {};

TEST_P(ForceModeTest, VelocityChangesByForceOverMassOrByForce) {
    const auto [c, substeps] = GetParam();
    // The substep count does not appear in the expected velocity, so 1 and 4 substeps have to give
    // the same result: a force must not be applied once per substep at full strength.
    world().SetSubsteps(substeps);
    const glm::vec3 push(3.f, 0, -1.5f);
    float x = 0;
    // For mass 0.25 the expected x speed is 3 * 4 * 0.02 = 0.24 for Force, 3 * 0.02 = 0.06 for
    // Acceleration, 3 * 4 = 12 for Impulse and 3 for VelocityChange.
    for (float mass : {0.25f, 1.f, 4.f}) {
        SCOPED_TRACE(::testing::Message() << "mass " << mass);
        // Cards of earlier rounds stay in the world, so each new one goes 10 units further along
        // x, where they cannot touch.
        GameObject* go = MakeCard(glm::vec3(x += 10.f, 50, 0));
        Rigidbody& rb = Body(go);
        // Gravity would add about 0.2 to the downward speed in each step, far over the tolerance
        // of 1e-5.
        rb.SetUseGravity(false);
        rb.SetMass(mass);
        rb.AddForce(push, c.mode);
        // Force and acceleration act over one fixed step; impulse and velocity change at once.
        const glm::vec3 expected = push * (c.massMatters ? 1.f / mass : 1.f) * (c.atOnce ? 1.f : kStep);
        EXPECT_NEAR(glm::distance(rb.velocity(), c.atOnce ? expected : glm::vec3(0)), 0.f, 1e-5f);
        Step(kStep);
        EXPECT_NEAR(glm::distance(rb.velocity(), expected), 0.f, 1e-5f);
        // Taken after the first step, so that the last check measures the travel of the second
        // step alone.
        const float after1 = go->transform().position().x;
        Step(kStep);  // nothing is left over for a second step
        EXPECT_NEAR(glm::distance(rb.velocity(), expected), 0.f, 1e-5f);
        EXPECT_NEAR(go->transform().position().x - after1, expected.x * kStep, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Combine(::testing::Values(ForceCase{ForceMode::Force, true, false, "Force"},
                                         ForceCase{ForceMode::Acceleration, false, false, "Acceleration"},
                                         ForceCase{ForceMode::Impulse, true, true, "Impulse"},
                                         ForceCase{ForceMode::VelocityChange, false, true, "VelocityChange"}),
                       ::testing::Values(1, 4)),
    [](const auto& info) {
        // Parameter names must be unique and hold only letters, digits and underscores, so both
        // parts of the tuple go in, as in ForceWith4Substeps.
        return std::string(std::get<0>(info.param).name) + "With" + std::to_string(std::get<1>(info.param)) +
               "Substeps";
    });

TEST_F(PhysicsTest, ThrowFlightIgnoresMassWhileAKnockBackDependsOnIt) {
    // A velocity change throws light and heavy cards alike; an impulse knocks a heavy one less.
    GameObject* light = MakeCard(glm::vec3(-5, 3, 0), glm::quat(1, 0, 0, 0), "Light");
    GameObject* heavy = MakeCard(glm::vec3(5, 3, 0), glm::quat(1, 0, 0, 0), "Heavy");
    Body(heavy).SetMass(5.f);
    Body(light).AddForce(glm::vec3(0, 2, 4), ForceMode::VelocityChange);
    Body(heavy).AddForce(glm::vec3(0, 2, 4), ForceMode::VelocityChange);
    Seconds(0.3f);
    // Exact equality is meant: the cards differ only in x and mass, and neither may enter the sums
    // for y and z.
    EXPECT_EQ(light->transform().position().z, heavy->transform().position().z);
    EXPECT_EQ(light->transform().position().y, heavy->transform().position().y);

    Body(light).AddForce(glm::vec3(0, 0, -5), ForceMode::Impulse);
    Body(heavy).AddForce(glm::vec3(0, 0, -5), ForceMode::Impulse);
    // The same impulse takes 5 / 1 off the light card's speed of 4 and 5 / 5 off the heavy one's,
    // leaving -1 and 3.
    EXPECT_NEAR(Body(light).velocity().z, 4.f - 5.f, 1e-4f);
    EXPECT_NEAR(Body(heavy).velocity().z, 4.f - 1.f, 1e-4f);
}

TEST_F(PhysicsTest, SetVelocityAndAngularVelocityAreWhatTheBodyMovesWith) {
    GameObject* go = MakeCard(glm::vec3(0, 50, 0));
    Rigidbody& rb = Body(go);
    rb.SetUseGravity(false);
    // Any angular drag would slow the turn and leave it short of 90 degrees after the second.
    rb.SetAngularDrag(0.f);
    rb.SetVelocity(glm::vec3(1, 2, 3));
    rb.SetAngularVelocity(glm::vec3(0, glm::radians(90.f), 0));
    Seconds(1.f);
    EXPECT_NEAR(glm::distance(go->transform().position(), glm::vec3(1, 52, 3)), 0.f, 1e-3f);
    EXPECT_NEAR(go->transform().eulerAngles().y, 90.f, 0.5f);
    EXPECT_EQ(rb.velocity(), glm::vec3(1, 2, 3));
}

TEST_F(PhysicsTest, BrokenNumbersAreRefusedAndTheBodyKeepsGoing) {
    LogCapture capture;
    GameObject* go = MakeCard(glm::vec3(0, 50, 0));
    Rigidbody& rb = Body(go);
    rb.SetUseGravity(false);
    rb.SetVelocity(glm::vec3(1, 0, 0));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    rb.AddForce(glm::vec3(nan, 0, 0), ForceMode::Impulse);
    rb.SetVelocity(glm::vec3(0, std::numeric_limits<float>::infinity(), 0));
    rb.SetMass(-2.f);
    rb.SetMass(0.f);
    go->GetComponent<BoxCollider>()->SetSize(glm::vec3(nan));
    Step(kStep);
    EXPECT_EQ(rb.velocity(), glm::vec3(1, 0, 0));
    EXPECT_EQ(rb.mass(), 1.f);
    EXPECT_EQ(go->GetComponent<BoxCollider>()->size(), kCardSize);
    // One warning for each refused call: the impulse, the velocity, the two masses and the
    // collider size.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 5u);
    // A NaN that got into the velocity would spread to the position in this step; the card must
    // have moved by 1 * 0.02 as if nothing had happened.
    EXPECT_NEAR(go->transform().position().x, kStep, 1e-5f);
}

}  // namespace
}  // namespace cs::testing
