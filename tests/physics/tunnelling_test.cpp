// Thin cards thrown hard never pass through the table, whatever the speed, angle or tilt.
#include <fmt/format.h>

#include <glm/gtc/constants.hpp>

#include "physics_fixture.h"
#include "support/case_name.h"

namespace cs::testing {
namespace {

struct ThrowCase {
    float speed;    // units per second at release
    float descent;  // degrees below the horizontal
    float tilt;     // the card's roll about its long axis, degrees
    float height;   // release height above the table top
    friend void PrintTo(const ThrowCase& c, std::ostream* os) {
        *os << c.speed << " u/s, " << c.descent << " deg down, tilt " << c.tilt << ", from " << c.height;
    }
};

class TunnellingTest : public PhysicsTest, public ::testing::WithParamInterface<ThrowCase> {
  protected:
    // A table as thin as a board, so that one step at these speeds is many times its thickness.
    static constexpr float kBoard = 0.04f;

    GameObject* MakeBoard() {
        GameObject* t = Make("Table");
        t->transform().SetPosition(glm::vec3(0, kTableTop - kBoard / 2, 0));
        t->AddComponent<BoxCollider>(glm::vec3(40.f, kBoard, 40.f));
        t->AddComponent<Rigidbody>().SetKinematic(true);
        return t;
    }
    // Throws a card and follows it: returns the lowest height its centre reached over the
    // table, and where it ended.
    std::pair<float, glm::vec3> Follow(const ThrowCase& c, CollisionDetectionMode mode) {
        GameObject* table = MakeBoard();
        const float d = glm::radians(c.descent);
        const glm::vec3 v = c.speed * glm::vec3(0, -std::sin(d), std::cos(d));
        const glm::quat tilt = glm::angleAxis(glm::radians(c.tilt), glm::vec3(0, 0, 1));
        GameObject* card = MakeCard(glm::vec3(0, 5, 0), tilt);
        Body(card).SetCollisionDetectionMode(mode);
        card->transform().SetPosition(glm::vec3(0, kTableTop + c.height, -8.f));
        Body(card).AddForce(v, ForceMode::VelocityChange);
        card->SetParent(table, true);
        float lowest = 1e9f;
        for (int i = 0; i < 150; ++i) {
            Step(kStep);
            lowest = std::min(lowest, card->transform().position().y);
        }
        return {lowest, card->transform().position()};
    }
};

TEST_P(TunnellingTest, CardStopsOnTheTable) {
    const auto [lowest, end] = Follow(GetParam(), CollisionDetectionMode::Continuous);
    // Its centre never sinks below the top by more than a sliver, and it ends lying there.
    EXPECT_GT(lowest, kTableTop - 0.01f);
    EXPECT_NEAR(end.y, kTableTop + kCardSize.y / 2, 0.02f);
}

// The throws of the trade reach 5-10 units a second at the table; the table goes well beyond.
INSTANTIATE_TEST_SUITE_P(Throws, TunnellingTest,
                         ::testing::Values(ThrowCase{5, 10, 0, 0.3f}, ThrowCase{5, 45, 0, 1.f},
                                           ThrowCase{8, 30, 20, 1.f}, ThrowCase{8, 60, 45, 1.5f},
                                           ThrowCase{10, 20, 0, 1.f}, ThrowCase{10, 45, 80, 1.f},
                                           ThrowCase{10, 80, 0, 2.f}, ThrowCase{15, 30, 10, 1.f},
                                           ThrowCase{15, 60, 90, 2.f}, ThrowCase{20, 45, 0, 2.f},
                                           ThrowCase{20, 30, 45, 1.f}, ThrowCase{25, 70, 30, 3.f},
                                           ThrowCase{30, 50, 60, 3.f}, ThrowCase{30, 89, 0, 3.f}),
                         [](const auto& info) {
                             const ThrowCase& c = info.param;
                             return CaseName(fmt::format("speed {} down {} tilt {} from {}", c.speed,
                                                         c.descent, c.tilt, c.height));
                         });

TEST_F(TunnellingTest, WithoutContinuousDetectionAFastCardPassesThrough) {
    // The check above can fail: a flat card falling this fast skips over the board in one step.
    const auto [lowest, end] = Follow(ThrowCase{30, 89, 0, 3.f}, CollisionDetectionMode::Discrete);
    EXPECT_LT(end.y, kTableTop - 1.f);
}

}  // namespace
}  // namespace cs::testing
