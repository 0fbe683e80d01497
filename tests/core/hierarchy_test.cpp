/*
 * Exercises the object tree and the transforms that hang on it: sibling order, composing and
 * inverting world poses, reparenting, inherited activity, Euler angle conventions and lookup by
 * path. Most cases build a small tree with the harness, change one thing and compare the result
 * with values worked out by hand. Poses are compared with a tolerance because they pass through
 * rotations and their inverses. The Euler read-back cases are a parameterised suite driven by a
 * table.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <glm/gtc/epsilon.hpp>

#include "support/case_name.h"
#include "support/harness.h"

namespace cs::testing {
namespace {

using ::testing::ElementsAre;

// Lists direct children only, in sibling order; grandchildren are not visited.
std::vector<std::string> Names(GameObject* p) {
    std::vector<std::string> out;
    for (size_t i = 0; i < p->childCount(); ++i) out.push_back(p->child(i)->name());
    return out;
}

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

using Hierarchy = EngineTest;

TEST_F(Hierarchy, SiblingOrderOperations) {
    GameObject* p = Make("P");
    for (auto n : {"a", "b", "c", "d"}) Make(n, p);
    p->Find("d")->SetAsFirstSibling();
    EXPECT_THAT(Names(p), ElementsAre("d", "a", "b", "c"));
    p->Find("d")->SetAsLastSibling();
    EXPECT_THAT(Names(p), ElementsAre("a", "b", "c", "d"));
    // The index counts places in the finished list: taking "a" out leaves b, c, d, and putting it
    // back at 2 gives b, c, a, d.
    p->Find("a")->SetSiblingIndex(2);
    EXPECT_THAT(Names(p), ElementsAre("b", "c", "a", "d"));
    p->Find("b")->SetSiblingIndex(99);  // clamped
    EXPECT_THAT(Names(p), ElementsAre("c", "a", "d", "b"));
    EXPECT_EQ(p->Find("d")->GetSiblingIndex(), 2);
}

TEST_F(Hierarchy, WorldPoseComposesParentTranslationRotationAndScale) {
    GameObject* p = Make("P");
    p->transform().SetLocalPosition({10, 0, 0});
    p->transform().SetLocalEulerAngles({0, 90, 0});
    p->transform().SetLocalScale({2, 2, 2});
    GameObject* c = Make("C", p);
    // Scale comes first, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns to
    // (0, 0, -2), and moves by (10, 0, 0) to (10, 0, -2).
    c->transform().SetLocalPosition({1, 0, 0});
    // Turning 90 degrees about Y takes +X to -Z.
    ExpectNear(c->transform().position(), {10, 0, -2});
    ExpectNear(c->transform().lossyScale(), {2, 2, 2});
    // The inverse path: the world offset from the parent is (0, 4, 0), the turn about Y leaves it
    // alone, and dividing by the scale of 2 gives (0, 2, 0).
    c->transform().SetPosition({10, 4, 0});
    ExpectNear(c->transform().localPosition(), {0, 2, 0});
}

TEST_F(Hierarchy, ReparentingKeepsOrResetsTheWorldPose) {
    GameObject* a = Make("A");
    a->transform().SetLocalPosition({5, 0, 0});
    a->transform().SetLocalEulerAngles({0, 0, 45});
    GameObject* b = Make("B");
    b->transform().SetLocalPosition({1, 2, 3});
    b->transform().SetLocalEulerAngles({0, 30, 0});

    // With true the local pose is recomputed so the world pose stays put, even though the new
    // parent is both moved and turned.
    b->SetParent(a, true);
    ExpectNear(b->transform().position(), {1, 2, 3});
    ExpectNear(b->transform().eulerAngles(), {0, 30, 0});

    GameObject* c = Make("C");
    c->transform().SetLocalPosition({1, 0, 0});
    c->SetParent(a, false);
    ExpectNear(c->transform().localPosition(), {1, 0, 0});
    // The parent's 45 degree turn about Z takes (1, 0, 0) to (h, h, 0), where h is the cosine and
    // the sine of 45 degrees; its position then adds 5 to x.
    const float h = std::sqrt(0.5f);
    ExpectNear(c->transform().position(), {5 + h, h, 0});

    b->SetParent(nullptr, true);
    EXPECT_EQ(b->parent(), nullptr);
    ExpectNear(b->transform().position(), {1, 2, 3});
}

TEST_F(Hierarchy, ParentingUnderAnInactiveObjectDeactivatesAndBack) {
    GameObject* off = Make("Off");
    off->SetActive(false);
    GameObject* c = Make("C");
    c->SetParent(off);
    EXPECT_FALSE(c->activeInHierarchy());
    c->SetParent(nullptr);
    EXPECT_TRUE(c->activeInHierarchy());
}

TEST_F(Hierarchy, CannotBecomeAChildOfItsOwnDescendant) {
    LogCapture capture;
    GameObject* a = Make("A");
    GameObject* b = Make("B", a);
    // Accepting this would make a cycle, so the call is refused: one error is logged and both
    // parent links stay as they were.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

// Angles in degrees as written and as expected back. GoogleTest finds PrintTo by argument lookup
// and uses it to show the case when a test fails.
struct EulerCase {
    glm::vec3 set, read;
    friend void PrintTo(const EulerCase& c, std::ostream* os) {
        *os << Name(c.set) << " -> " << Name(c.read);
    }
    static std::string Name(glm::vec3 v) { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }
};
class EulerAngles : public EngineTest, public ::testing::WithParamInterface<EulerCase> {};

TEST_P(EulerAngles, ReadBackNormalisedToZeroTo360) {
    GameObject* g = Make("G");
    g->transform().SetEulerAngles(GetParam().set);
    // The tolerance is looser than the default because it applies to degrees recovered from a
    // rotation.
    ExpectNear(g->transform().eulerAngles(), GetParam().read, 1e-2f);
}

// Negative angles and those of 360 or more wrap, so -90 reads 270 and 540 reads 180. With X at 90,
// Y and Z turn about the same axis and only z - y survives: 0 - 8 and 82 - 90 are both -8, read as
// 352. With X at -90 it is z + y, so 20 + 30 reads as 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, EulerAngles,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{0, -90, 0}, {0, 270, 0}},
                      EulerCase{{0, 540, 0}, {0, 180, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                      EulerCase{{-10, 0, -30}, {350, 0, 330}}, EulerCase{{0, 360, 0}, {0, 0, 0}},
                      // Pitched straight up or down the turn reads as Z alone,
                      // the same every time (it was split by rounding).
                      EulerCase{{90, 8, 0}, {90, 0, 352}}, EulerCase{{90, 90, 82}, {90, 0, 352}},
                      EulerCase{{-90, -8, 0}, {270, 0, 352}}, EulerCase{{-90, 30, 20}, {270, 0, 50}},
                      EulerCase{{-90, 0, 90}, {270, 0, 90}}),
    [](const auto& info) { return CaseName("set " + EulerCase::Name(info.param.set)); });

TEST_F(Hierarchy, EulerOrderIsZThenXThenY) {
    GameObject* g = Make("G");
    // The order shows in the result: turning about Y first would take +Z to +X, which X then
    // leaves alone, giving (1, 0, 0) instead.
    g->transform().SetEulerAngles({90, 90, 0});
    // X first: +Z goes to -Y... then Y leaves -Y alone.
    ExpectNear(g->transform().rotation() * glm::vec3(0, 0, 1), {0, -1, 0});
    // With Y first, +X would go to -Z and stay there under the Z turn, giving (0, 0, -1).
    g->transform().SetEulerAngles({0, 90, 90});
    // Z first turns +X to +Y, which Y then leaves alone.
    ExpectNear(g->transform().rotation() * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST_F(Hierarchy, FindByPath) {
    GameObject* root = Make("Canvas");
    GameObject* panel = Make("Panel", root);
    GameObject* button = Make("Button", panel);
    EXPECT_EQ(engine.FindObject("/Canvas/Panel/Button"), button);
    // A search from an object is relative and leaves out that object's own name, whereas the
    // engine's path above starts with a slash and the root's name.
    EXPECT_EQ(root->Find("Panel/Button"), button);
    EXPECT_EQ(engine.FindObject("/Canvas/Nope"), nullptr);
    EXPECT_EQ(button->Path(), "/Canvas/Panel/Button");
}

}  // namespace
}  // namespace cs::testing
