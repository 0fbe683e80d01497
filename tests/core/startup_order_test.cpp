// Start-up order: objects that become active together bring their components up one order at a
// time, lowest first; an earlier order has run Awake, OnEnable and Start before a later order's
// first Awake, wherever the components sit in the hierarchy.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>

#include "support/harness.h"

namespace cs::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A recorder that asks for a start-up order, and can act in its own callbacks.
class Ordered : public Recorder {
  public:
    Ordered(std::vector<std::string>& journal, std::string tag, int order)
        : Recorder(journal, std::move(tag)), order_(order) {}
    std::function<void(Ordered&)> onAwake, onStart;

  protected:
    int StartupOrder() const override { return order_; }
    void Awake() override {
        Recorder::Awake();
        if (onAwake) onAwake(*this);
    }
    void Start() override {
        Recorder::Start();
        if (onStart) onStart(*this);
    }

  private:
    int order_;
};

// One way for a tree to become active: the scene it is built in activates, it is placed under an
// active parent, or its inactive root is shown. `build` makes the roots (in order) under `holder`
// (null for scene roots) while they are not yet active.
struct Activation {
    const char* name;
    // Builds with `build`, then makes the result active; the engine has stepped at most once.
    std::function<void(EngineTest&, Engine&, const std::function<void(GameObject* holder)>& build)> run;
};
void PrintTo(const Activation& a, std::ostream* os) {
    *os << a.name;
}

const Activation kActivations[] = {
    {"SceneActivates",
     [](EngineTest&, Engine& e, const std::function<void(GameObject*)>& build) {
         e.scenes().Register("Screen", [build](Engine&, Scene&) {
             build(nullptr);
             return true;
         });
         e.scenes().LoadScene("Screen");
         e.Step(kFrame);  // activates at the end of the frame: no Start or Update yet
     }},
    {"StagedTreePlaced",
     [](EngineTest&, Engine& e, const std::function<void(GameObject*)>& build) {
         GameObject* holder = e.CreateStaged("Holder");
         build(holder);
         e.Place(holder, nullptr);
     }},
    {"InactiveParentShown",
     [](EngineTest&, Engine& e, const std::function<void(GameObject*)>& build) {
         GameObject* holder = e.CreateObject("Holder");
         holder->SetActive(false);
         build(holder);
         holder->SetActive(true);
     }},
};

class StartupOrder : public EngineTest, public ::testing::WithParamInterface<Activation> {
  protected:
    // Objects as `build` made them, by name.
    std::map<std::string, GameObject*> made;
    GameObject* Node(const std::string& name, GameObject* parent) {
        GameObject* go = parent ? engine.CreateObject(name, parent) : engine.CreateObject(name);
        made[name] = go;
        return go;
    }
    void Activate(const std::function<void(GameObject*)>& build) { GetParam().run(*this, engine, build); }
};

TEST_P(StartupOrder, AnEarlierOrderHasStartedBeforeALaterOrderAwakes) {
    // The screen comes first in the hierarchy, the manager last (and deeper).
    Activate([this](GameObject* holder) {
        Node("Screen", holder)->AddComponent<Recorder>(log, "screen");
        GameObject* panel = Node("Panel", holder);
        panel->AddComponent<Recorder>(log, "panel");
        Node("Manager", panel)->AddComponent<Ordered>(log, "manager", -1);
    });
    EXPECT_THAT(log, ElementsAre("manager.Awake", "manager.OnEnable", "manager.Start",
                                 // the later order as usual: every Awake and OnEnable, in hierarchy order
                                 "screen.Awake", "screen.OnEnable", "panel.Awake", "panel.OnEnable"));
    log.clear();
    Step();
    std::erase_if(log, [](const std::string& l) { return l.ends_with(".FixedUpdate"); });
    EXPECT_THAT(log,
                ElementsAre("screen.Start", "panel.Start", "manager.Update", "screen.Update", "panel.Update",
                            "manager.LateUpdate", "screen.LateUpdate", "panel.LateUpdate"))
        << "started once; updates follow the order the components came up in";
}

TEST_P(StartupOrder, SeveralOrdersComeUpLowestFirst) {
    Activate([this](GameObject* holder) {
        GameObject* a = Node("A", holder);
        a->AddComponent<Ordered>(log, "late", 5);
        a->AddComponent<Ordered>(log, "first", -20);
        Node("B", holder)->AddComponent<Ordered>(log, "second", -10);
        Node("C", holder)->AddComponent<Ordered>(log, "default", 0);
    });
    EXPECT_THAT(log, ElementsAre("first.Awake", "first.OnEnable", "first.Start",        //
                                 "second.Awake", "second.OnEnable", "second.Start",     //
                                 "default.Awake", "default.OnEnable", "default.Start",  //
                                 "late.Awake", "late.OnEnable"));
}

TEST_P(StartupOrder, WithOneOrderStartWaitsForTheFirstFrame) {
    // A lower order alone is not pulled forward: nothing comes up after it.
    Activate([this](GameObject* holder) {
        Node("M1", holder)->AddComponent<Ordered>(log, "m1", -1);
        Node("M2", holder)->AddComponent<Ordered>(log, "m2", -1);
    });
    EXPECT_THAT(log, ElementsAre("m1.Awake", "m1.OnEnable", "m2.Awake", "m2.OnEnable"));
    log.clear();
    Step();
    EXPECT_THAT(std::vector<std::string>(log.begin(), log.begin() + 2), ElementsAre("m1.Start", "m2.Start"));
}

TEST_P(StartupOrder, AnObjectHiddenByAnEarlierStartNeverWakes) {
    Activate([this](GameObject* holder) {
        GameObject* screen = Node("Screen", holder);
        screen->AddComponent<Recorder>(log, "screen");
        Node("Kept", holder)->AddComponent<Recorder>(log, "kept");
        Node("Manager", holder)->AddComponent<Ordered>(log, "manager", -1).onStart = [screen](Ordered&) {
            screen->SetActive(false);
        };
    });
    EXPECT_THAT(log, ElementsAre("manager.Awake", "manager.OnEnable", "manager.Start", "kept.Awake",
                                 "kept.OnEnable"));
    EXPECT_FALSE(made["Screen"]->activeInHierarchy());
    log.clear();
    made["Screen"]->SetActive(true);
    EXPECT_THAT(log, ElementsAre("screen.Awake", "screen.OnEnable"));
}

TEST_P(StartupOrder, ACopyThatDestroysItselfOnAwakeNeverStarts) {
    // A second persistent manager brought in by a scene destroys its object at once.
    Activate([this](GameObject* holder) {
        Node("Screen", holder)->AddComponent<Recorder>(log, "screen");
        Node("Copy", holder)->AddComponent<Ordered>(log, "copy", -1).onAwake = [](Ordered& self) {
            self.engine().Destroy(self.gameObject());
        };
    });
    // (A scene activates at the end of a frame: the copy is already gone.)
    EXPECT_THAT(std::vector<std::string>(log.begin(), log.begin() + 4),
                ElementsAre("copy.Awake", "copy.OnEnable", "screen.Awake", "screen.OnEnable"));
    Step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "copy.Start"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "screen.Start"), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, StartupOrder, ::testing::ValuesIn(kActivations),
                         [](const auto& info) { return std::string(info.param.name); });

using StartupOrderAlone = EngineTest;

TEST_F(StartupOrderAlone, AComponentAddedToAnActiveObjectKeepsThePlainRule) {
    // Not part of a tree coming up: its Start waits for the first frame whatever its order.
    Make("M")->AddComponent<Ordered>(log, "m", -1);
    EXPECT_THAT(log, ElementsAre("m.Awake", "m.OnEnable"));
    Make("S")->AddComponent<Recorder>(log, "s");
    EXPECT_THAT(log, ElementsAre("m.Awake", "m.OnEnable", "s.Awake", "s.OnEnable"));
    log.clear();
    Step();
    EXPECT_THAT(std::vector<std::string>(log.begin(), log.begin() + 2), ElementsAre("m.Start", "s.Start"));
}

TEST_F(StartupOrderAlone, AnInactiveObjectInTheTreeStaysAsleepWhateverItsOrder) {
    GameObject* holder = engine.CreateStaged("Holder");
    holder->AddComponent<Recorder>(log, "holder");
    GameObject* off = engine.CreateObject("Off", holder);
    off->SetActive(false);
    off->AddComponent<Ordered>(log, "off", -1);
    engine.Place(holder, nullptr);
    EXPECT_THAT(log, ElementsAre("holder.Awake", "holder.OnEnable"));
}

}  // namespace
}  // namespace cs::testing
