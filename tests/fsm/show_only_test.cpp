// A group of objects shown one member at a time: the menu's screens, the tour's hints.
#include <gtest/gtest.h>

#include "fsm_fixture.h"

namespace cs::testing {
namespace {

using Journal = std::vector<std::string>;

// Writes its object's showing and hiding into the journal, to see their order.
class Visibility : public Component {
  public:
    // While null, nothing is written. It is set only after every component has been added, so that
    // adding one to an active object leaves no entry.
    Journal* journal = nullptr;

  protected:
    void OnEnable() override {
        if (journal) journal->push_back("+" + gameObject().name());
    }
    void OnDisable() override {
        if (journal) journal->push_back("-" + gameObject().name());
    }
};

// "Main" is two objects, one of them outside the machine's tree; "Sell" starts hidden.
const char* kScreens = R"({"start":"Off","groups":{"screens":{
    "Main":["Main","/Canvas/MainCards"],"Cardpack":"Cardpack","Sell":"/Canvas/Sell"}},
  "global":{"Main":"Main","Cardpack":"Cardpack","Sell":"Sell","Off":"Off"},
  "states":{"Off":{"actions":[{"hideGroup":"screens"}]},
    "Main":{"actions":[{"showOnly":"Main","group":"screens"}]},
    "Cardpack":{"actions":[{"showOnly":"Cardpack","group":"screens"}]},
    "Sell":{"actions":[{"showOnly":"Sell","group":"screens"}]}}})";

class ShowOnly : public FsmTest {
  protected:
    // The order matters: tests pick objects by index (1 is MainCards, 2 Cardpack, 3 Sell), and
    // Shown lists names in this order.
    std::vector<GameObject*> all;
    void SetUp() override {
        FsmTest::SetUp();
        GameObject* canvas = Make("Canvas");
        all = {screen->Find("Main"), Make("MainCards", canvas), screen->Find("Cardpack"),
               Make("Sell", canvas)};
        all.back()->SetActive(false);
        // Comes last because the start state hides the group at once, for which all its objects
        // must already exist.
        Run(kScreens);
    }
    // Looks at each object's own active flag, not at whether its parents are active.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (GameObject* go : all)
            if (go->activeSelf()) out.push_back(go->name());
        return out;
    }
};

TEST_F(ShowOnly, ShowsTheMembersObjectsAndHidesEveryOtherMember) {
    // "Main" twice in a row enters its state again, and what is shown must stay the same. "Off"
    // and then "Sell" shows that a fully hidden group can be shown again.
    const std::pair<const char*, std::vector<std::string>> steps[] = {
        {"Main", {"Main", "MainCards"}},
        {"Sell", {"Sell"}},
        {"Cardpack", {"Cardpack"}},
        {"Main", {"Main", "MainCards"}},
        {"Main", {"Main", "MainCards"}},
        {"Off", {}},
        {"Sell", {"Sell"}},
    };
    // The start state has already hidden the whole group, including the objects that began active.
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    for (const auto& [event, shown] : steps) {
        fsm->SendEvent(event);
        EXPECT_EQ(Shown(), shown) << "after " << event;
    }
}

TEST_F(ShowOnly, TheOthersAreHiddenBeforeTheMemberIsShown) {
    // Makes Cardpack the visible member, so that the switch to Main has something to hide.
    fsm->SendEvent("Cardpack");
    std::vector<Visibility*> seen;
    for (GameObject* go : all) seen.push_back(&go->AddComponent<Visibility>());
    for (Visibility* v : seen) v->journal = &journal;
    journal.clear();
    fsm->SendEvent("Main");
    for (Visibility* v : seen) v->journal = nullptr;  // the journal goes before the engine
    // There is no "-Sell", since it was hidden already and nothing changes for it. Main's two
    // objects appear in the order the group lists them.
    EXPECT_EQ(journal, (Journal{"> Main", "-Cardpack", "+Main", "+MainCards"}));
}

TEST_F(ShowOnly, AMissingObjectIsAnErrorAndTheRestOfTheGroupStillChanges) {
    // Main keeps its other object, so the member is only partly broken.
    engine.Destroy(*all[1]);  // /Canvas/MainCards
    Step();
    fsm->SendEvent("Cardpack");
    LogCapture logs;
    fsm->SendEvent("Main");
    EXPECT_TRUE(
        logs.Contains("FlowStateMachine on /Screen (inline.json): states.Main.actions[0]: showOnly: "
                      "no object at '/Canvas/MainCards'",
                      LogLevel::Error));
    // The missing path stops neither the hiding of Cardpack nor the showing of Main's remaining
    // object.
    EXPECT_TRUE(all[0]->activeSelf());
    EXPECT_FALSE(all[2]->activeSelf());
}

TEST_F(ShowOnly, WiringCheckNamesEachMissingPathOfAGroupOnce) {
    engine.Destroy(*all[3]);  // /Canvas/Sell
    Step();
    LoadReport report;
    fsm->CheckWiring(report);
    // All four states use the group, but the missing path is listed once, under the group and its
    // member instead of at each action. The whole list is compared, so no further problem may
    // appear.
    EXPECT_EQ(report.Lines(),
              std::vector<std::string>{"inline.json: groups.screens.Sell: object-path: no object at "
                                       "'/Canvas/Sell' (the machine is on /Screen)"});
}

}  // namespace
}  // namespace cs::testing
