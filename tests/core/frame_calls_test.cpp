/*
 * Checks which components receive the per-frame calls and in what order. Small component types
 * that override one call, or none, write to the fixture's shared log, and Frame returns what a
 * single frame wrote there. The cases then enable, disable, destroy and add components between
 * frames and compare the next frame's entries. Awake-time entries are dropped by the clear inside
 * Frame, so the expectations hold frame calls alone.
 */
#include <gmock/gmock.h>

#include "support/harness.h"

namespace cs::testing {
namespace {

using ::testing::ElementsAre;

// Components that override only some of the per-frame calls, each writing "tag.Call".
class Journaled : public Component {
  public:
    // The journal is held by reference and must outlive the component; the tag is owned.
    Journaled(std::vector<std::string>& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

  protected:
    void Note(const char* what) { journal_.push_back(tag_ + "." + what); }
    void Start() override { Note("Start"); }

  private:
    std::vector<std::string>& journal_;
    std::string tag_;
};
class OnlyUpdate : public Journaled {
    using Journaled::Journaled;
    void Update() override { Note("Update"); }
};
class OnlyLate : public Journaled {
    using Journaled::Journaled;
    void LateUpdate() override { Note("LateUpdate"); }
};
class OnlyFixed : public Journaled {
    using Journaled::Journaled;
    void FixedUpdate() override { Note("FixedUpdate"); }
};
class Inert : public Journaled {
    using Journaled::Journaled;
};
// Its base leaves Update alone; this type does not.
class UpdatesAboveAnInertBase : public Inert {
    using Inert::Inert;
    void Update() override { Note("Update"); }
};

class FrameCalls : public EngineTest {
  protected:
    // Gives each component an object of its own named after the tag, so hierarchy order and enable
    // order are both the order of the Add calls.
    template <class T>
    T& Add(const std::string& tag) {
        return Make(tag)->AddComponent<T>(log, tag);
    }
    // One frame of 0.02 s: exactly one fixed step.
    std::vector<std::string> Frame() {
        // Clearing first discards what setup wrote, such as OnEnable entries from a SetEnabled
        // call made since the last frame.
        log.clear();
        Step(0.02f);
        return log;
    }
};

TEST_F(FrameCalls, EachCallReachesTheComponentsThatOverrideItInEnableOrder) {
    Add<Recorder>("a");
    Add<OnlyLate>("late");
    Add<Inert>("inert");
    Add<OnlyUpdate>("upd");
    Add<OnlyFixed>("fixed");
    Add<Recorder>("b");
    Frame();  // starts, and finds out what each type leaves alone
    // The calls are grouped by phase, not by component: all FixedUpdates, then all Updates, then
    // all LateUpdates, each group in the order the components were added.
    EXPECT_THAT(Frame(),
                ElementsAre("a.FixedUpdate", "fixed.FixedUpdate", "b.FixedUpdate", "a.Update", "upd.Update",
                            "b.Update", "a.LateUpdate", "late.LateUpdate", "b.LateUpdate"));
    EXPECT_EQ(engine.activeComponentCount(), 6u);  // the inert one is active all the same
}

TEST_F(FrameCalls, AComponentEnabledAgainGoesToTheEndOfEveryListItIsIn) {
    auto& a = Add<Recorder>("a");
    Add<OnlyLate>("late");
    Add<Recorder>("b");
    Frame();
    // Off and on again with no frame between is enough to move "a" behind "b" in all three groups.
    // "late" was enabled before "b" and keeps its place ahead of it.
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_THAT(Frame(), ElementsAre("b.FixedUpdate", "a.FixedUpdate", "b.Update", "a.Update",
                                     "late.LateUpdate", "b.LateUpdate", "a.LateUpdate"));
}

TEST_F(FrameCalls, ATypeSeenInertStillStartsAndItsLaterCopiesToo) {
    Add<Inert>("first");
    EXPECT_THAT(Frame(), ElementsAre("first.Start"));
    // By now a frame has already passed with an Inert in it, so this copy shows that skipping the
    // type's empty calls does not also skip Start.
    Add<Inert>("second");
    Add<OnlyUpdate>("upd");
    EXPECT_THAT(Frame(), ElementsAre("second.Start", "upd.Start", "upd.Update"));
    EXPECT_THAT(Frame(), ElementsAre("upd.Update"));
}

TEST_F(FrameCalls, ADerivedTypeThatOverridesIsCalledThoughItsBaseIsInert) {
    Add<Inert>("base");
    Frame();
    // The base type is seen first on purpose: what was learned about Inert must not be applied to
    // a type derived from it.
    Add<UpdatesAboveAnInertBase>("derived");
    EXPECT_THAT(Frame(), ElementsAre("derived.Start", "derived.Update"));
    EXPECT_THAT(Frame(), ElementsAre("derived.Update"));
}

TEST_F(FrameCalls, DisabledOrDestroyedComponentsLeaveTheListsAndTheCount) {
    auto& a = Add<Recorder>("a");
    auto& inert = Add<Inert>("inert");
    auto& late = Add<OnlyLate>("late");
    Frame();
    const size_t before = engine.activeComponentCount();
    inert.SetEnabled(false);
    a.gameObject().SetActive(false);
    engine.Destroy(&late);
    // With three components, before is 3. Disabling "inert" and deactivating the object of "a"
    // count at once, leaving 1, while the destroyed "late" still counts until the frame ends.
    EXPECT_EQ(engine.activeComponentCount(), before - 2);
    EXPECT_THAT(Frame(), ElementsAre("late.LateUpdate"));  // destroyed at the end of this frame
    EXPECT_EQ(engine.activeComponentCount(), before - 3);
    EXPECT_THAT(Frame(), ElementsAre());
    a.gameObject().SetActive(true);
    inert.SetEnabled(true);
    // "a" and "inert" are back and "late" is gone, so 2 of the original 3 remain. "a" does not log
    // Start again in the frame below.
    EXPECT_EQ(engine.activeComponentCount(), before - 1);
    EXPECT_THAT(Frame(), ElementsAre("a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

}  // namespace
}  // namespace cs::testing
