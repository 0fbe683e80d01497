/*
 * Checks that tweens end with the objects they belong to. A tween can be tied to an object by
 * SetLink, by SetTarget, or by animating its transform, and a completion callback can be tied to
 * an owner. Disabling a linked object kills the tween at once. Destruction is deferred to the end
 * of the frame, yet the tween must stop before its next write, also when only an ancestor is
 * destroyed. The tests compare the number of recorded writes before and after to prove it.
 */
#include <gtest/gtest.h>

#include "platform/tween/tween_link.h"
#include "tween_fixture.h"

namespace cs::testing {
namespace {

class LinkTest : public TweenTest {
  protected:
    GameObject* card = nullptr;
    void SetUp() override { card = Make("Card"); }
    // The tween animates the fixture's own float and not the card, so the link is its only tie to
    // the object.
    Tween Linked() { return FloatTo(1.f, 1.f).SetLink(*card).OnComplete(Count()); }
};

TEST_F(LinkTest, DisablingTheObjectKillsTheTween) {
    Tween t = Linked();
    Step(0.25f);
    card->SetActive(false);
    // The handle is dead right after SetActive, with no frame in between, and enabling the card
    // again does not revive it.
    EXPECT_FALSE(t.IsActive());
    card->SetActive(true);
    Step(1.f, 2);
    EXPECT_FLOAT_EQ(value, 0.4375f);  // quad out at 0.25
    EXPECT_EQ(completions, 0);
}

TEST_F(LinkTest, DisableAndReenableInOneFrameStillKills) {
    Tween t = Linked();
    auto& rec = Make("Driver")->AddComponent<Recorder>(log, "d");
    // The object is active again by the time of the tween pass, so a mere look at its state there
    // would miss the change. The kill has to come from the disable itself, and no write may
    // happen.
    rec.onUpdate = [&] {
        card->SetActive(false);
        card->SetActive(true);
    };
    Step(0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(completions, 0);
}

TEST_F(LinkTest, DeactivatingAParentKills) {
    auto* parent = Make("Panel");
    card->SetParent(parent);
    Tween t = Linked();
    // The card's own active flag is not touched; it goes inactive only through its parent, and
    // that must count as a disable.
    parent->SetActive(false);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(LinkTest, DestroyingTheObjectKillsTheTweenBeforeItsNextWrite) {
    Tween t = Linked();
    Step(0.5f);
    const size_t n = writes.size();
    engine.Destroy(*card);  // still there until the end of the frame...
    Step(1.f);              // ...but its tweens are already over in this frame's tween pass
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(writes.size(), n);
    EXPECT_EQ(completions, 0);
}

TEST_F(LinkTest, ALinkToAnInactiveObjectWaitsForItsDisableOrDestroy) {
    card->SetActive(false);
    // Linking to an object that is already inactive does not kill the tween. It takes a later
    // change from active to inactive.
    Tween t = Linked();
    Step(0.25f);
    EXPECT_TRUE(t.IsActive());
    card->SetActive(true);
    card->SetActive(false);
    EXPECT_FALSE(t.IsActive());

    // The card is still inactive here, so destroying it brings no new disable, and the destruction
    // alone must end the tween.
    Tween u = Linked();
    engine.Destroy(*card);
    Step(0.25f);  // the object goes at the end of this frame; the tween before its write
    EXPECT_FALSE(u.IsActive());
}

TEST_F(LinkTest, TheLinkTracksManyTweensWithoutGrowingForEver) {
    for (int i = 0; i < 200; ++i) {
        FloatTo(1.f, 0.01f).SetLink(*card);
        Step(0.01f);
    }
    // Each of the 200 tweens is over before the next one is made, so the link must drop finished
    // entries along the way. All of them share one TweenLink component.
    EXPECT_LT(card->GetComponent<TweenLink>()->TrackedCount(), 40u);
    EXPECT_EQ(card->GetComponents<TweenLink>().size(), 1u);
}

TEST_F(TweenTest, ATransformTweenDiesWithItsObjectWithoutACallback) {
    auto* pack = Make("Pack");
    auto* child = Make("Child", pack);
    // There is no SetLink here: a transform tween ends with its object by itself, and the child's
    // tween ends because its parent is destroyed.
    tween::Move(child->transform(), {1, 2, 3}, 1.f).OnComplete(Count());
    tween::Scale(pack->transform(), 2.f, 1.f).OnComplete(Count());
    Step(0.5f);
    engine.Destroy(*pack);  // the child goes with its parent
    Step(0.5f);
    Step(1.f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tween::System(engine).ActiveCount(), 0u);
}

TEST_F(TweenTest, ACallbackBoundToAnOwnerIsSkippedOnceTheOwnerIsGone) {
    auto* screen = Make("Screen");
    auto& owner = screen->AddComponent<Recorder>(log, "s");
    FloatTo(1.f, 1.f).OnComplete(owner, Count());
    Step(0.5f);
    // Only the component is destroyed and its object stays, so it is the owner's life that decides
    // whether the callback runs.
    engine.Destroy(&owner);
    Step(0.5f);
    EXPECT_EQ(value, 1.f);  // the property is not the owner's: the tween itself ran on
    EXPECT_EQ(completions, 0);
}

// Tweens that have run a while (so whatever they learned about their objects is old news).
TEST_F(LinkTest, DestroyingAnAncestorOfTheLinkedObjectKillsTheTweenBeforeItsNextWrite) {
    auto* panel = Make("Panel");
    auto* list = Make("List", panel);
    card->SetParent(list);
    Tween t = Linked();
    Step(0.25f, 2);
    const size_t n = writes.size();
    engine.Destroy(*panel);
    Step(0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(writes.size(), n);
    EXPECT_EQ(completions, 0);
}

TEST_F(LinkTest, DeactivatingAGrandparentOfARunningTweenKillsIt) {
    auto* panel = Make("Panel");
    auto* list = Make("List", panel);
    card->SetParent(list);
    Tween t = Linked();
    Step(0.25f, 2);
    panel->SetActive(false);
    EXPECT_FALSE(t.IsActive());
    // Activating the panel again must not restart the tween, so the write count stays as it was.
    panel->SetActive(true);
    const size_t n = writes.size();
    Step(0.25f);
    EXPECT_EQ(writes.size(), n);
}

TEST_F(TweenTest, ATargetWhoseAncestorIsDestroyedDuringAFrameIsNotWrittenInThatFrame) {
    auto* pack = Make("Pack");
    auto* child = Make("Child", Make("Row", pack));
    auto& driver = Make("Driver")->AddComponent<Recorder>(log, "d");
    // The object is bound by SetTarget and not by a link, so the tween pass itself has to notice
    // that an ancestor is about to go.
    Tween t = FloatTo(1.f, 1.f).SetTarget(*child).OnComplete(Count());
    Step(0.25f, 2);
    const size_t n = writes.size();
    driver.onUpdate = [&] { engine.Destroy(*pack); };  // the child is still there in this tween pass
    Step(0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(writes.size(), n);
    EXPECT_EQ(completions, 0);
}

TEST_F(LinkTest, DestroyingAnotherObjectLeavesTheTweenRunning) {
    auto* other = Make("Other");
    auto* sibling = Make("Sibling", card->parent());
    Tween t = Linked();
    Step(0.25f);
    engine.Destroy(*other);
    engine.Destroy(*sibling);
    const size_t n = writes.size();
    Step(0.25f);
    EXPECT_TRUE(t.IsActive());
    // Exactly one more write for one more frame: destroying an unrelated object or a sibling must
    // not disturb the tween.
    EXPECT_EQ(writes.size(), n + 1);
}

}  // namespace
}  // namespace cs::testing
