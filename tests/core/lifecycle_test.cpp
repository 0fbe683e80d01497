/*
 * Fixes the order and timing of component callbacks from creation to teardown. Recorder components
 * append "tag.Callback" to a shared log, and the cases compare that log after activating, placing,
 * disabling or destroying things and stepping frames. Awake and OnEnable run as soon as a
 * component becomes active, Start waits for the next frame, and destruction waits for the end of a
 * frame. Tests that look at an object after its destruction do so through Ref handles, because a
 * raw pointer would dangle by then.
 */
#include <gmock/gmock.h>

#include "support/harness.h"

namespace cs::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Lifecycle : public EngineTest {
  protected:
    // Keep only the callbacks that matter to one test.
    std::vector<std::string> Without(std::initializer_list<std::string> drop) const {
        std::vector<std::string> out;
        for (auto& l : log) {
            bool skip = false;
            // A line is dropped when it ends with one of the given names, so "FixedUpdate" drops
            // "a.FixedUpdate". Beware that "Update" would also drop FixedUpdate and LateUpdate
            // lines. The size test comes first to keep the unsigned subtraction from wrapping on
            // short lines.
            for (auto& d : drop)
                if (l.size() >= d.size() && l.compare(l.size() - d.size(), d.size(), d) == 0) skip = true;
            if (!skip) out.push_back(l);
        }
        return out;
    }
};

TEST_F(Lifecycle, AddingToAnActiveObjectRunsAwakeAndEnableAtOnceAndStartBeforeTheFirstUpdate) {
    GameObject* go = Make("A");
    go->AddComponent<Recorder>(log, "a");
    EXPECT_THAT(log, ElementsAre("a.Awake", "a.OnEnable"));
    Step();
    // Fixed steps follow the clock rather than the frame, so a frame may hold none or several;
    // they are left out to keep the expected list stable.
    EXPECT_THAT(Without({"FixedUpdate"}),
                ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));
}

TEST_F(Lifecycle, StartRunsOnceAcrossDisableAndEnable) {
    GameObject* go = Make("A");
    go->AddComponent<Recorder>(log, "a");
    Step();
    go->SetActive(false);
    go->SetActive(true);
    Step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.Start"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.Awake"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.OnEnable"), 2);
}

TEST_F(Lifecycle, InactiveObjectIsCreatedOnlyWhenFirstActivated) {
    GameObject* go = Make("A");
    // Must come before AddComponent: on an active object Awake and OnEnable would run inside that
    // call. A whole frame then passes without waking the component.
    go->SetActive(false);
    go->AddComponent<Recorder>(log, "a");
    Step();
    EXPECT_THAT(log, IsEmpty());
    go->SetActive(true);
    EXPECT_THAT(log, ElementsAre("a.Awake", "a.OnEnable"));
}

TEST_F(Lifecycle, ChildUnderAnInactiveParentWaitsForTheParent) {
    GameObject* parent = Make("P");
    parent->SetActive(false);
    GameObject* child = Make("C", parent);
    child->AddComponent<Recorder>(log, "c");
    EXPECT_FALSE(child->activeInHierarchy());
    // Its own flag stays true, which is why activating the parent alone is enough to wake the
    // child.
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_THAT(log, ElementsAre("c.Awake", "c.OnEnable"));
}

TEST_F(Lifecycle, DeactivatingASubtreeDisablesEveryActiveComponentParentFirst) {
    GameObject* p = Make("P");
    GameObject* c = Make("C", p);
    GameObject* off = Make("Off", p);
    p->AddComponent<Recorder>(log, "p");
    c->AddComponent<Recorder>(log, "c");
    off->AddComponent<Recorder>(log, "off");
    // Switched off on its own account, so neither the later deactivation nor the reactivation of
    // the parent may touch it. The clear below removes the OnDisable this causes.
    off->SetActive(false);
    log.clear();
    p->SetActive(false);
    EXPECT_THAT(log, ElementsAre("p.OnDisable", "c.OnDisable"));
    log.clear();
    p->SetActive(true);
    EXPECT_THAT(log, ElementsAre("p.OnEnable", "c.OnEnable"));
    EXPECT_FALSE(off->activeInHierarchy());
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdatesButItsObjectStaysActive) {
    GameObject* go = Make("A");
    auto& r = go->AddComponent<Recorder>(log, "a");
    Step();
    r.SetEnabled(false);
    log.clear();
    Step();
    EXPECT_THAT(log, IsEmpty());
    EXPECT_TRUE(go->activeInHierarchy());
    r.SetEnabled(true);
    EXPECT_THAT(log, ElementsAre("a.OnEnable"));
}

TEST_F(Lifecycle, StagedTreeRunsNoCallbackUntilPlacedUnderAnActiveParent) {
    GameObject* parent = Make("Parent");
    // A staged tree can be built and filled piece by piece with its callbacks held back, even
    // across a frame.
    GameObject* staged = engine.CreateStaged("T");
    GameObject* inner = engine.CreateObject("Inner", staged);
    staged->AddComponent<Recorder>(log, "t");
    inner->AddComponent<Recorder>(log, "inner");
    Step();
    EXPECT_THAT(log, IsEmpty());
    engine.Place(staged, parent);
    // Each object finishes Awake and OnEnable before its child begins; it is not all Awakes
    // followed by all OnEnables.
    EXPECT_THAT(log, ElementsAre("t.Awake", "t.OnEnable", "inner.Awake", "inner.OnEnable"));
    EXPECT_EQ(staged->parent(), parent);
    EXPECT_EQ(parent->Find("T/Inner"), inner);
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* go = Make("A");
    go->AddComponent<Recorder>(log, "a");
    Ref<GameObject> handle(go);
    Step();
    log.clear();
    engine.Destroy(*go);
    // Until the coming frame ends the object is alive and its handle valid, merely marked as
    // pending. After that Step, go must no longer be used.
    EXPECT_TRUE(handle);
    EXPECT_TRUE(go->IsPendingDestroy());
    Step();
    EXPECT_FALSE(handle);
    // It still updated in the frame it was destroyed in, then went away.
    EXPECT_THAT(Without({"FixedUpdate"}),
                ElementsAre("a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"));
}

TEST_F(Lifecycle, DestroyingAnObjectDuringAnotherObjectsUpdate) {
    GameObject* killer = Make("Killer");
    GameObject* victim = Make("Victim");
    GameObject* victimChild = Make("Child", victim);
    auto& k = killer->AddComponent<Recorder>(log, "k");
    victim->AddComponent<Recorder>(log, "v");
    victimChild->AddComponent<Recorder>(log, "vc");
    Step();
    // Handles, because both raw pointers dangle once the Step below has run.
    Ref<GameObject> v(victim), vc(victimChild);
    k.onUpdate = [&] { engine.Destroy(*victim); };
    log.clear();
    Step();
    EXPECT_FALSE(v);
    EXPECT_FALSE(vc);
    // Exactly one OnDestroy each: the child goes with its parent and must not be torn down twice.
    EXPECT_EQ(std::count(log.begin(), log.end(), "v.OnDestroy"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "vc.OnDestroy"), 1);
    // The callback still refers to the freed victim, so it has to go before the next frame runs.
    k.onUpdate = nullptr;
    log.clear();
    Step();
    EXPECT_THAT(Without({"FixedUpdate"}), ElementsAre("k.Update", "k.LateUpdate"));
}

TEST_F(Lifecycle, AnObjectDestroyedBeforeItsFirstFrameNeverStarts) {
    GameObject* parent = Make("P");
    Make("C", parent)->AddComponent<Recorder>(log, "c");
    engine.Destroy(*parent);
    Step();
    // Awake and OnEnable had already run inside AddComponent. The object then lasts to the end of
    // the frame, but with destruction pending it gets neither Start nor any update.
    EXPECT_THAT(log, ElementsAre("c.Awake", "c.OnEnable", "c.OnDisable", "c.OnDestroy"));
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    GameObject* go = Make("A");
    auto& r = go->AddComponent<Recorder>(log, "a");
    // Ref works for a component as well as for an object, and here it is the component alone that
    // dies.
    Ref<Recorder> h(&r);
    engine.Destroy(&r);
    Step();
    EXPECT_FALSE(h);
    EXPECT_EQ(go->componentCount(), 0u);
    EXPECT_EQ(log.back(), "a.OnDestroy");
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject* go = Make("A");
    auto& r = go->AddComponent<Recorder>(log, "a");
    Step();
    r.onUpdate = [&] {
        r.onUpdate = nullptr;
        Make("B")->AddComponent<Recorder>(log, "b");
    };
    log.clear();
    Step();
    // "b" wakes in the middle of the update pass, yet gets no Start, Update or LateUpdate in this
    // frame. In the next one its Start comes ahead of all updates, including that of the older
    // "a".
    EXPECT_THAT(Without({"FixedUpdate"}), ElementsAre("a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"));
    log.clear();
    Step();
    EXPECT_THAT(Without({"FixedUpdate", "LateUpdate"}), ElementsAre("b.Start", "a.Update", "b.Update"));
}

TEST_F(Lifecycle, EngineTeardownRunsDisableAndDestroyAndKillsHandles) {
    // The journal and the handle live outside the block because tearing down the inner engine
    // writes to one and clears the other.
    std::vector<std::string> journal;
    Ref<GameObject> handle;
    {
        Engine e;
        GameObject* go = e.CreateObject("A");
        go->AddComponent<Recorder>(journal, "a");
        handle = go;
        // The newest engine is the current one; when it goes, the fixture's engine becomes current
        // again, as checked below.
        EXPECT_EQ(Engine::Current(), &e);
    }
    EXPECT_FALSE(handle);
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"));
    EXPECT_EQ(Engine::Current(), &engine);
}

struct Marker : Component {};
struct Other : Component {};

TEST_F(Lifecycle, FindObjectsOfTypeReturnsActiveEnabledComponentsInHierarchyOrder) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    GameObject* a1 = Make("A1", a);
    GameObject* off = Make("Off");
    auto& mb = b->AddComponent<Marker>();
    auto& ma1 = a1->AddComponent<Marker>();
    auto& ma = a->AddComponent<Marker>();
    off->AddComponent<Marker>();
    off->SetActive(false);
    a->AddComponent<Other>();
    auto& disabled = b->AddComponent<Marker>();
    disabled.SetEnabled(false);
    // The order comes from the tree, not from creation: A, its child A1, then B, although the
    // markers were added to B first and A last.
    EXPECT_THAT(engine.FindObjectsOfType<Marker>(), ElementsAre(&ma, &ma1, &mb));
    // Passing true adds the disabled marker on B and the one on the inactive object: 3 + 2 = 5.
    // The Other component is never counted.
    EXPECT_EQ(engine.FindObjectsOfType<Marker>(true).size(), 5u);
}

}  // namespace
}  // namespace cs::testing
