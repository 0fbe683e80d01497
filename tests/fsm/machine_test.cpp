/*
 * Drives the fixture's machine with small inline graphs and checks what it does and in which
 * order. Run sets a graph and lets the machine start; from then on state entries appear as ">
 * Name" in the same journal the operations write to, so one comparison covers both. An event sent
 * from outside to a running machine is handled before SendEvent returns, while one sent during a
 * state's actions waits until they have ended. Waits advance only through Step. The tests that
 * follow build on this to cover variables, object paths, components, bound operations and
 * stopping.
 */
#include <gtest/gtest.h>

#include "fsm_fixture.h"

namespace cs::testing {
namespace {

using Journal = std::vector<std::string>;

TEST_F(FsmTest, EntryActionsRunInOrderAndTransitionsFollowEvents) {
    // Op binds an operation that writes its own name to the journal. "Opened" comes from the
    // fixture and writes its first argument as well.
    Op("First");
    Op("Second");
    Run(R"({"start":"Idle","states":{
        "Idle":{"actions":[{"call":"First"},{"call":"Second"},{"call":"Opened","args":["idle"]}],"on":{"Go":"Open"}},
        "Open":{"actions":[{"call":"Opened","args":["open"]}],"on":{"Back":"Idle"}}}})");
    EXPECT_EQ(journal, (Journal{"> Idle", "First", "Second", "Opened idle"}));
    EXPECT_EQ(fsm->ActiveStateName(), "Idle");
    // Cleared so that the comparison at the end covers only what the events cause.
    journal.clear();
    fsm->SendEvent("Go");
    EXPECT_EQ(fsm->ActiveStateName(), "Open");
    fsm->SendEvent("Go");  // Open does not take it
    EXPECT_EQ(fsm->ActiveStateName(), "Open");
    fsm->SendEvent("Back");
    // Entering Idle again runs all its actions from the first one; the event that Open did not
    // take leaves no entry.
    EXPECT_EQ(journal, (Journal{"> Open", "Opened open", "> Idle", "First", "Second", "Opened idle"}));
}

TEST_F(FsmTest, AnEventNoTransitionTakesIsIgnoredAndTraced) {
    Run(R"({"start":"A","states":{"A":{"on":{"Go":"B"}},"B":{}}})");
    // Capturing starts after Run, which keeps the trace of the machine's start out of the counts
    // below.
    LogCapture logs;
    fsm->SendEvent("Nope");
    EXPECT_EQ(fsm->ActiveStateName(), "A");
    EXPECT_TRUE(logs.Contains("FlowStateMachine on /Screen (inline.json): event 'Nope' ignored in state 'A'",
                              LogLevel::Debug));
    // An event that nobody takes is normal operation: one Debug line, and neither a warning nor an
    // error.
    EXPECT_EQ(logs.Count(LogLevel::Error) + logs.Count(LogLevel::Warning), 0u);
}

TEST_F(FsmTest, ATakenEventAndTheStateItEntersAreTracedInOrder) {
    Run(R"({"start":"A","states":{"A":{"on":{"Go":"B"}},"B":{}}})");
    // The list below is compared as a whole, so the start state's own trace line must not be
    // captured: Run comes first.
    LogCapture logs;
    fsm->SendEvent("Go");
    std::vector<std::string> traced;
    for (const LogLine& l : logs.Lines())
        if (l.level == LogLevel::Debug) traced.push_back(l.text);
    // The event is logged with the state it was taken in, before the line for the state it leads
    // to.
    EXPECT_EQ(traced, (Journal{"FlowStateMachine on /Screen (inline.json): event 'Go' in state 'A'",
                               "FlowStateMachine on /Screen (inline.json): state 'B'"}));
}

// Two states that send each other's event on entry would loop within one frame for ever: the
// machine stops after its limit with one error line, and takes the next event as usual.
TEST_F(FsmTest, StatesThatAnswerEachOtherAtOnceStopAtTheLimitWithAnError) {
    // "Stop" is global, so it can be taken in whichever of the two states the chain is cut off.
    Run(R"({"start":"Idle","global":{"Stop":"Idle"},"states":{
        "Idle":{"on":{"Go":"Ping"}},
        "Ping":{"actions":[{"send":"ToPong"}],"on":{"ToPong":"Pong"}},
        "Pong":{"actions":[{"send":"ToPing"}],"on":{"ToPing":"Ping"}}}})");
    LogCapture logs;
    // Go enters Ping, whose ToPong enters Pong, whose ToPing enters Ping again, all within this
    // one call. It returns only because of the limit.
    fsm->SendEvent("Go");
    // One error for the whole chain, not one for each transition past the limit.
    EXPECT_EQ(logs.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(logs.ContainsSubstring("more than 1000 transitions without a frame between them"));
    fsm->SendEvent("Stop");
    EXPECT_EQ(fsm->ActiveStateName(), "Idle") << "the machine still answers";
    // The count is unchanged, so handling "Stop" did not set the loop going again.
    EXPECT_EQ(logs.Count(LogLevel::Error), 1u);
}

TEST_F(FsmTest, GlobalTransitionsApplyEverywhereButAStatesOwnComeFirst) {
    Run(R"({"start":"A","global":{"Home":"A","Go":"C"},"states":{
        "A":{"on":{"Go":"B"}},"B":{},"C":{}}})");
    // A has its own "Go" to B, which wins over the global one to C. B has none, so the second "Go"
    // takes the global transition.
    fsm->SendEvent("Go");
    EXPECT_EQ(fsm->ActiveStateName(), "B");
    fsm->SendEvent("Go");
    EXPECT_EQ(fsm->ActiveStateName(), "C");
    fsm->SendEvent("Home");
    EXPECT_EQ(fsm->ActiveStateName(), "A");
}

TEST_F(FsmTest, EventsSentWhileActionsRunAreHandledAfterwardsInOrder) {
    // The operation sends two events while the state's actions still run (as a game operation
    // that reports completion at once would).
    Op("Report", [this](const FlowCall&) {
        fsm->SendEvent("Done");
        // "More" is matched against the state that is active when its turn comes. A does not take
        // it, but by then "Done" has led to B, which does. Matching at the time of sending would
        // lose it.
        fsm->SendEvent("More");
        // Op has already written "Report" when this runs. The state is still A, and "After" has
        // yet to run before "Done" is handled.
        journal.push_back("still in " + fsm->ActiveStateName());
    });
    Op("After");
    Run(R"({"start":"A","states":{
        "A":{"actions":[{"call":"Report"},{"call":"After"}],"on":{"Done":"B"}},
        "B":{"actions":[{"call":"Opened","args":["b"]}],"on":{"More":"C"}},
        "C":{}}})");
    EXPECT_EQ(journal, (Journal{"> A", "Report", "still in A", "After", "> B", "Opened b", "> C"}));
}

TEST_F(FsmTest, EventsSentBeforeTheStartAreHandledAfterIt) {
    // SetGraph alone does not start the machine; that takes the Step below.
    ASSERT_TRUE(fsm->SetGraph(Graph(R"({"start":"Idle","states":{
        "Idle":{"on":{"MOUSE DOWN":"Pressed"}},
        "Pressed":{"on":{"RewardButton":"Reward"}},
        "Reward":{}}})")));
    // No state is active yet, so the event is kept instead of being ignored.
    fsm->SendEvent("MOUSE DOWN");
    fsm->SendEvent("RewardButton");
    EXPECT_EQ(fsm->ActiveStateName(), "");
    Step();
    // The kept events are handled one by one from the start state on: Idle takes the first, and
    // Pressed, entered through it, takes the second.
    EXPECT_EQ(journal, (Journal{"> Idle", "> Pressed", "> Reward"}));
}

TEST_F(FsmTest, SendActionsReachThisMachineAfterItsActionsAndOtherMachinesAtOnce) {
    auto* other = Make("Other");
    auto& second = other->AddComponent<FlowStateMachine>();
    // This machine has to be in Wait before "Ping" arrives; the frame that Run lets pass starts it
    // too.
    second.SetGraph(Graph(R"({"start":"Wait","states":{"Wait":{"on":{"Ping":"Pinged"}},"Pinged":{}}})"));
    // The fixture records only its own machine, so this one gets a listener with a prefix that
    // tells the two apart.
    second.stateEntered.Subscribe(
        [this](FlowStateMachine&, const std::string& s) { journal.push_back("other " + s); });
    Run(R"({"start":"Idle","states":{
        "Idle":{"on":{"Go":"A"}},
        "A":{"actions":[{"send":"Next"},{"send":"Ping","to":"/Other"},{"call":"Opened","args":["a"]}],"on":{"Next":"B"}},
        "B":{}}})");
    // Drops the entries that both machines made when they started.
    journal.clear();
    fsm->SendEvent("Go");
    // "Next" is sent first but acts last, once A's actions are done. "Ping" moves the other
    // machine before the call after it runs.
    EXPECT_EQ(journal, (Journal{"> A", "other Pinged", "Opened a", "> B"}));
}

TEST_F(FsmTest, VariablesAreWrittenByTheGameAndSetAndTestedByTheGraph) {
    Run(R"({"start":"Idle","variables":{"Diff":0,"Count":5},"states":{
        "Idle":{"on":{"CoinChanged":"Check"}},
        "Check":{"actions":[{"set":"Count","add":1},{"test":"Diff","op":">","value":0,"send":"Gain","else":"Loss"}],
                 "on":{"Gain":"Gain","Loss":"Loss"}},
        "Gain":{"on":{"CoinChanged":"Check"}},
        "Loss":{"actions":[{"set":"Diff","value":0},{"test":"Count","op":"==","value":"Count","send":"Same"}],
                "on":{"CoinChanged":"Check","Same":"Idle"}}}})");
    // Writing a variable moves nothing by itself; the test runs when the event enters Check. There
    // Count goes from 5 to 6, and 1000 > 0 sends "Gain".
    fsm->SetInt("Diff", 1000);
    fsm->SendEvent("CoinChanged");
    EXPECT_EQ(fsm->ActiveStateName(), "Gain");
    EXPECT_EQ(fsm->GetInt("Count"), 6);
    // Now Count becomes 7, and -50 > 0 fails, so "else" sends "Loss". Loss sets Diff to 0 and its
    // test sends "Same", which leads to Idle within the same SendEvent. The string "Count" given
    // as a value names a variable.
    fsm->SetInt("Diff", -50);
    fsm->SendEvent("CoinChanged");
    EXPECT_EQ(fsm->ActiveStateName(), "Idle");  // via Loss, whose test compares Count with itself
    EXPECT_EQ(fsm->GetInt("Diff"), 0);
    EXPECT_EQ(fsm->GetInt("Count"), 7);

    LogCapture logs;
    // A misspelt name is logged and does not create a variable, so a typo in game code cannot pass
    // unnoticed as a new value.
    fsm->SetInt("Dif", 3);
    EXPECT_TRUE(logs.ContainsSubstring("has no integer variable 'Dif'"));
    EXPECT_FALSE(fsm->HasInt("Dif"));
}

TEST_F(FsmTest, AWaitPausesTheActionsThenSendsItsEvent) {
    Op("Before");
    Op("After");
    Run(R"({"start":"A","states":{
        "A":{"actions":[{"call":"Before"},{"wait":0.5,"send":"Timeout"},{"call":"After"}],"on":{"Timeout":"B"}},
        "B":{}}})");
    // The start ran the actions up to the wait; "After" is held back with the rest of the list.
    EXPECT_EQ(journal, (Journal{"> A", "Before"}));
    Step(0.25f);
    EXPECT_EQ(fsm->ActiveStateName(), "A");
    Step(0.25f);  // a frame of 1/60 s plus two of 0.25 s: past 0.5 s
    // The wait's event does not cut the list short: "After" runs first, and only then does
    // "Timeout" lead to B.
    EXPECT_EQ(journal, (Journal{"> A", "Before", "After", "> B"}));
}

TEST_F(FsmTest, ScaledWaitsStopAtTimeScaleZeroAndRealTimeWaitsDoNot) {
    Run(R"({"start":"A","states":{
        "A":{"actions":[{"wait":1,"send":"Scaled"}],"on":{"Go":"R","Scaled":"Done"}},
        "R":{"actions":[{"wait":1,"realtime":true,"send":"Real"}],"on":{"Real":"Done"}},
        "Done":{}}})");
    engine.time().SetTimeScale(0.f);
    // Four steps of 0.5 s are 2 s of real time, twice the wait, but at scale 0 none of it counts
    // for A's wait.
    Step(0.5f, 4);
    EXPECT_EQ(fsm->ActiveStateName(), "A");
    // Events are still handled at time scale 0. R's wait counts real time, so the two steps of 0.5
    // s below make up its 1 s.
    fsm->SendEvent("Go");
    Step(0.5f);
    EXPECT_EQ(fsm->ActiveStateName(), "R");
    Step(0.5f);
    EXPECT_EQ(fsm->ActiveStateName(), "Done");
}

TEST_F(FsmTest, LeavingAStateCancelsItsWait) {
    Op("Late");
    Run(R"({"start":"A","states":{
        "A":{"actions":[{"wait":1,"send":"Timeout"},{"call":"Late"}],"on":{"Leave":"B","Timeout":"T"}},
        "B":{"on":{"Back":"A"}},
        "T":{}}})");
    Step(0.5f);
    fsm->SendEvent("Leave");
    // Two more seconds would carry the old wait well past its 1 s. Neither "Timeout" nor the
    // "Late" behind it may follow once A has been left.
    Step(1.f, 2);
    EXPECT_EQ(fsm->ActiveStateName(), "B");
    EXPECT_EQ(journal, (Journal{"> A", "> B"}));
    // Back in A the wait starts afresh.
    fsm->SendEvent("Back");
    // Had the 0.5 s from the first visit been kept, this step would already complete the wait; the
    // state must still be A.
    Step(0.5f);
    EXPECT_EQ(fsm->ActiveStateName(), "A");
    Step(0.5f);
    EXPECT_EQ(fsm->ActiveStateName(), "T");
}

TEST_F(FsmTest, ShowAndHideObjectsByRelativeAndAbsolutePath) {
    auto* canvas = Make("Canvas");
    auto* sell = Make("Sell", canvas);
    // Gives the relative paths a second level to go through.
    Make("Deep", screen->Find("Main"));
    // A path without a leading slash starts at the machine's object, ".." goes to its parent's
    // level, and a leading slash starts at the scene's roots. An action takes one path or a list.
    Run(R"({"start":"A","states":{
        "A":{"actions":[{"hide":["Main/Deep","Cardpack","/Canvas/Sell"]},{"show":"../Canvas"}],"on":{"Go":"B"}},
        "B":{"actions":[{"show":["/Canvas/Sell","Main/Deep"]}]}}})");
    EXPECT_FALSE(screen->Find("Main/Deep")->activeSelf());
    EXPECT_FALSE(screen->Find("Cardpack")->activeSelf());
    EXPECT_FALSE(sell->activeSelf());
    LogCapture logs;
    // Both objects to show are inactive now, so this also requires that a path finds hidden
    // objects.
    fsm->SendEvent("Go");
    EXPECT_TRUE(sell->activeSelf());
    EXPECT_TRUE(screen->Find("Main/Deep")->activeSelf());
    EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
}

TEST_F(FsmTest, AMissingObjectIsAnErrorThatSkipsOnlyThatAction) {
    // Capturing starts before Run because the error comes while the start state is entered.
    LogCapture logs;
    Run(R"({"start":"A","states":{"A":{"actions":[{"show":"Nothing/Here"},{"call":"Opened","args":["a"]}]}}})");
    EXPECT_TRUE(logs.Contains(
        "FlowStateMachine on /Screen (inline.json): states.A.actions[0]: show: no object at 'Nothing/Here'",
        LogLevel::Error));
    // Unlike an unknown operation, which keeps the machine from starting, a missing object costs
    // only its own action.
    EXPECT_EQ(journal, (Journal{"> A", "Opened a"}));
}

class Blinker : public Component {
  public:
    // The name that "enable" and "disable" give in the graph.
    std::string TypeName() const override { return "Blinker"; }
};

TEST_F(FsmTest, EnableAndDisableAComponentByTypeName) {
    auto& blinker = screen->Find("Main")->AddComponent<Blinker>();
    Run(R"({"start":"A","states":{
        "A":{"actions":[{"disable":"Blinker","target":"Main"}],"on":{"Go":"B"}},
        "B":{"actions":[{"enable":"Blinker","target":"Main"}]}}})");
    EXPECT_FALSE(blinker.enabled());
    // B has to find the component while it is disabled, or it could never be switched on again.
    fsm->SendEvent("Go");
    EXPECT_TRUE(blinker.enabled());
}

// Offers operations in the forms the bindings must handle: a plain method, one that needs an
// argument, and a routine that spans frames.
class Pack : public Component {
  public:
    // Belongs to the test; it has to be set before Save or Reveal runs, as both write through it.
    std::vector<std::string>* journal = nullptr;
    int calls = 0;
    void CheckCard() { ++calls; }
    void Save(int state) { journal->push_back("Save " + std::to_string(state)); }
    // Runs at once up to the wait, then goes on 0.5 s later. It reports completion itself by
    // sending "Done", for which the machine must sit on the same object as the Pack.
    Routine Reveal() {
        journal->push_back("reveal starts");
        co_await WaitSeconds(0.5f);
        journal->push_back("reveal ends");
        gameObject().GetComponent<FlowStateMachine>()->SendEvent("Done");
    }
};

TEST_F(FsmTest, OperationsBoundToAComponentTypeRunOnTheTargetOrItsAncestors) {
    auto& pack = screen->AddComponent<Pack>();
    pack.journal = &journal;
    auto& ops = engine.Service<FlowOperations>();
    ops.Bind<Pack>("CheckCard", &Pack::CheckCard);
    // The lambda takes the first argument out of the call, since Save itself knows nothing of
    // FlowCall.
    ops.Bind<Pack>("SaveCurrentState", [](Pack& p, const FlowCall& c) { p.Save(c.Int(0)); });
    ops.BindRoutine<Pack>("Reveal", &Pack::Reveal);
    // CheckCard is aimed at Main, which has no Pack, so the one on its parent Screen is used.
    // Without a target the search starts at the machine's own object.
    Run(R"({"start":"A","states":{
        "A":{"actions":[{"call":"CheckCard","target":"Main"},{"call":"SaveCurrentState","args":[4]},{"routine":"Reveal"}],
             "on":{"Done":"B"}},
        "B":{"actions":[{"call":"CheckCard","target":"/Elsewhere"}]}}})");
    EXPECT_EQ(pack.calls, 1);
    EXPECT_EQ(journal, (Journal{"> A", "Save 4", "reveal starts"}));
    // Made only after the start: B's target is looked up when its action runs. Being a root
    // without a Pack, it has no owner for the operation on itself or above.
    Make("Elsewhere");
    LogCapture logs;
    Step(0.5f);
    EXPECT_EQ(journal, (Journal{"> A", "Save 4", "reveal starts", "reveal ends", "> B"}));
    // Still the one call from A; the failed call in B reached no Pack.
    EXPECT_EQ(pack.calls, 1);
    EXPECT_TRUE(logs.ContainsSubstring("'CheckCard' cannot run: no Pack on /Elsewhere or above it"));
}

TEST_F(FsmTest, AnOperationBoundToAComponentIsSkippedOnceItIsGone) {
    auto& pack = screen->AddComponent<Pack>();
    // The callback does not use the Pack. Passing it ties the operation to that component's life.
    fsm->operations().Bind("Tap", pack, [this](const FlowCall&) { journal.push_back("tap"); });
    Run(R"({"start":"A","states":{"A":{"on":{"Go":"B"}},"B":{"actions":[{"call":"Tap"}],"on":{"Go":"A"}}}})");
    fsm->SendEvent("Go");
    engine.Destroy(&pack);
    Step();
    LogCapture logs;
    // The first "Go" leads back to A and the second into B again, where "Tap" is now reported
    // instead of run. B is entered all the same.
    fsm->SendEvent("Go");
    fsm->SendEvent("Go");
    EXPECT_EQ(journal, (Journal{"> A", "> B", "tap", "> A", "> B"}));
    EXPECT_TRUE(logs.ContainsSubstring("'Tap' cannot run: the component it was bound to is gone"));
}

TEST_F(FsmTest, DisablingStopsTheMachineAndEnablingStartsItOver) {
    Op("Late");
    Run(R"({"start":"A","states":{
        "A":{"actions":[{"wait":1,"send":"T"},{"call":"Late"}],"on":{"Go":"B","T":"B"}},
        "B":{}}})");
    fsm->SendEvent("Go");
    EXPECT_EQ(fsm->ActiveStateName(), "B");
    screen->SetActive(false);
    EXPECT_EQ(fsm->ActiveStateName(), "");
    // Before a first start events are kept, but here this one is dropped: if it were kept, the
    // restarted machine would go on from A to B.
    fsm->SendEvent("Go");  // ignored while stopped
    screen->SetActive(true);
    // Enabling starts it at once, without a Step, and in the start state, not in B where it was
    // stopped.
    EXPECT_EQ(fsm->ActiveStateName(), "A");
    EXPECT_EQ(journal, (Journal{"> A", "> B", "> A"}));
}

TEST_F(FsmTest, HidingItsOwnObjectEndsTheRestOfTheActions) {
    Op("Never");
    // "." is the machine's own object, so the action stops the machine in the middle of its own
    // list, and "Never" must not follow.
    Run(R"({"start":"A","states":{"A":{"actions":[{"hide":"."},{"call":"Never"}]}}})");
    EXPECT_EQ(journal, (Journal{"> A"}));
    EXPECT_FALSE(fsm->IsRunning());
}

TEST_F(FsmTest, AGraphFileDrivesNavigation) {
    Run(R"({"start":"Main","variables":{"Visits":0},
        "global":{"Touch_main":"Main","Touch_Cardpack":"Cardpack"},
        "states":{
          "Main":{"actions":[{"hide":"Cardpack"},{"show":"Main"},{"call":"Opened","args":["main"]}]},
          "Cardpack":{"actions":[{"hide":"Main"},{"show":"Cardpack"},{"set":"Visits","add":1},
                                 {"call":"Opened","args":["cardpack"]},
                                 {"test":"Visits","op":">=","value":2,"send":"Again"}],"on":{"Again":"Busy"}},
          "Busy":{"actions":[{"wait":0.5,"realtime":true,"send":"Touch_main"}]}}})");
    // First visit: Visits becomes 1, and 1 >= 2 fails. The test has no "else", so nothing is sent
    // and Cardpack stays.
    fsm->SendEvent("Touch_Cardpack");
    EXPECT_TRUE(screen->Find("Cardpack")->activeSelf());
    EXPECT_FALSE(screen->Find("Main")->activeSelf());
    fsm->SendEvent("Touch_main");
    // Second visit: Visits becomes 2, and 2 >= 2 sends "Again", which enters Busy within this
    // call.
    fsm->SendEvent("Touch_Cardpack");
    EXPECT_EQ(fsm->ActiveStateName(), "Busy");
    // With scaled time standing still, only Busy's real-time wait can end. Its "Touch_main" is
    // then taken by the global transition.
    engine.time().SetTimeScale(0.f);
    Step(0.5f);
    EXPECT_EQ(fsm->ActiveStateName(), "Main");
    EXPECT_EQ(journal,
              (Journal{"> Main", "Opened main", "> Cardpack", "Opened cardpack", "> Main", "Opened main",
                       "> Cardpack", "Opened cardpack", "> Busy", "> Main", "Opened main"}));
}

}  // namespace
}  // namespace cs::testing
