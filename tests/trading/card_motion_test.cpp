// The scam card's reveal motion and the knock that follows it.
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/rigidbody.h"
#include "trade_fixture.h"

namespace cs::testing {
namespace {

// One table angle for the spin test. The card is a child of the table when the spin starts, so
// this angle goes into its world rotation; the result must not depend on it.
struct SpinCase {
    const char* name;
    float tableYaw;  // the card lies face up on a table turned this far
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SpinCase; a failure then prints the case name instead of raw bytes.
void PrintTo(const SpinCase& c, std::ostream* os) {
    *os << c.name;
}
class MoveAndRotateTest : public TradeTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(MoveAndRotateTest, LeavesTheTableReachesTheTargetAndSpinsOnceDown) {
    OpenTradeAndSettle();
    tm->Table->transform().SetEulerAngles(glm::vec3(0, GetParam().tableYaw, 0));
    GameObject* card = Instantiate(enemy->Card, tm->Table.Get());
    card->transform().SetLocalPosition(glm::vec3(1, 0.22f, -2));
    card->transform().SetLocalEulerAngles(glm::vec3(90, 0, 0));
    const glm::vec3 target(0, 9.6f, -7.4f);
    bool done = false;
    // The coroutine reads its captures through this closure each time it resumes. The closure and
    // the locals it refers to must therefore outlive the routine, which is why it is a named
    // variable and not a temporary.
    auto run = [&]() -> Routine {
        co_await tm->MoveAndRotateCard(card, target, 0.3f, 180.f);
        done = true;
    };
    tm->StartRoutine(run());
    // No Frame() has run yet: the routine's first stretch runs inside StartRoutine, and by its end
    // the card must already be off the table and out of the simulation's hands.
    EXPECT_EQ(card->parent(), nullptr);
    EXPECT_TRUE(card->GetComponent<Rigidbody>()->isKinematic());
    ASSERT_TRUE(Until([&] { return done; }, 3.f)) << "the spin never ended";
    EXPECT_LE(glm::distance(card->transform().position(), target), 0.5f);
    // Half a turn about the world's depth axis: the face that was up now faces down.
    EXPECT_LT((card->transform().rotation() * glm::vec3(0, 0, -1)).y, -0.99f);
    EXPECT_FALSE(logs.ContainsSubstring("never came round"));
}

INSTANTIATE_TEST_SUITE_P(Tables, MoveAndRotateTest,
                         ::testing::Values(SpinCase{"Turned", 180.f}, SpinCase{"Unturned", 0.f},
                                           SpinCase{"Askew", 37.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected speed is force over mass: -4 / 2 = -2 along z. The body is made kinematic first so
// that the check can tell that the call itself released it, and the velocity is read before
// another Frame() can change it.
TEST_F(TradeTest, ApplyPhysicsToCardFreesTheCardAndKnocksItByForceOverMass) {
    OpenTradeAndSettle();
    GameObject* card = Instantiate(enemy->Card, nullptr);
    card->transform().SetPosition(glm::vec3(0, 8, -7));
    Rigidbody& rb = *card->GetComponent<Rigidbody>();
    rb.SetKinematic(true);
    rb.SetMass(2.f);
    Frame();
    tm->ApplyPhysicsToCard(*card, glm::vec3(0, 0, -4), false);
    EXPECT_FALSE(rb.isKinematic());
    EXPECT_NEAR(rb.velocity().z, -2.f, 1e-4f);
}

}  // namespace
}  // namespace cs::testing
