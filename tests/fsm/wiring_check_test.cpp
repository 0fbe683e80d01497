// A machine's wiring check: what each action of every state names is resolved where the machine
// sits, as running it would, without running anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm_fixture.h"
#include "support/case_name.h"

namespace cs::testing {
namespace {

class Counter : public Component {
  public:
    int calls = 0;
    void Count() { ++calls; }
    std::string TypeName() const override { return "Counter"; }
};

// The fixture's screen with a counter on Main and a second machine on Cardpack, whose graph takes
// only "Open"; the counter's operation and an engine routine are bound.
class WiringCheck : public FsmTest {
  protected:
    Counter* counter = nullptr;
    void SetUp() override {
        FsmTest::SetUp();
        // The counter sits on Main alone. Cardpack is its sibling, so a search from there upwards
        // passes Screen and finds none.
        counter = &screen->Find("Main")->AddComponent<Counter>();
        auto& other = screen->Find("Cardpack")->AddComponent<FlowStateMachine>();
        ASSERT_TRUE(other.SetGraph(Graph(R"({"start":"Shut","states":{"Shut":{"on":{"Open":"Shut"}}}})")));
        auto& ops = engine.Service<FlowOperations>();
        ops.Bind<Counter>("Count", &Counter::Count);
        // Ends as soon as it starts. What counts is that BindRoutine makes the name known as a
        // routine, which a "call" action must not use.
        ops.BindRoutine("Pause", [](const FlowCall&) -> Routine { co_return; });
    }
    // The problems of the graph whose state "Later" (never entered) holds `action`.
    LoadReport CheckLater(const std::string& action) {
        // The text goes into the action list as it is, so it may hold several actions with commas
        // between them. No Step follows SetGraph, so the machine has not started when it is
        // checked.
        EXPECT_TRUE(fsm->SetGraph(Graph(R"({"start":"First","states":{"First":{"on":{"Go":"Later"}},)"
                                        R"("Later":{"actions":[)" +
                                        action + R"(]}}})")));
        LoadReport report;
        fsm->CheckWiring(report);
        return report;
    }
};

TEST_F(WiringCheck, WiringThatResolvesGivesNoProblemAndRunsNothing) {
    // Takes in relative and absolute paths, the machine's own object, a component, another
    // machine's event, and both an operation and a routine.
    const LoadReport report = CheckLater(
        R"({"call":"Count","target":"Main"},{"call":"Opened"},{"routine":"Pause"},{"hide":["Main","/Screen/Cardpack"]},)"
        R"({"disable":"Counter","target":"Main"},{"send":"Open","to":"Cardpack"},{"show":"."})");
    EXPECT_TRUE(report.ok()) << report.ToString();
    // Had anything run, it would show here: Count raises the number, Opened writes to the journal,
    // and hide and disable change Main and its counter.
    EXPECT_EQ(counter->calls, 0);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(screen->Find("Main")->activeSelf());
    EXPECT_TRUE(counter->enabled());
    // The check needs no running machine and does not start one.
    EXPECT_EQ(fsm->ActiveStateName(), "");
}

struct Fault {
    const char* name;
    const char* action;  // the one action of state "Later"
    // Compared in full, as is the message, so a change of wording in the check has to be made here
    // too.
    const char* rule;
    const char* message;
};
void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.name;
}

// WiringCheck is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second test base.
class WiringFault : public WiringCheck, public ::testing::WithParamInterface<Fault> {};

TEST_P(WiringFault, IsReportedOnceInTheGraphsFileAtItsAction) {
    const Fault& f = GetParam();
    const LoadReport report = CheckLater(f.action);
    // Exactly one problem is allowed, which also guards front() below against an empty report.
    ASSERT_EQ(report.size(), 1u) << report.ToString();
    const LoadProblem& p = report.problems().front();
    EXPECT_EQ(p.file, "inline.json");
    // Finding the text at position 0 makes this a test of how the location begins; the field that
    // follows differs from case to case.
    EXPECT_EQ(p.location.rfind("states.Later.actions[0]: ", 0), 0u) << p.location;
    EXPECT_EQ(p.rule, f.rule);
    EXPECT_EQ(p.message, f.message);
}

// In the first case "Main" resolves, so only "Mian" is reported. An operation's owner is searched
// for on the target and above it, whereas "enable" looks at the target alone, as the two messages
// for Cardpack show. "Opn" is measured against the graph of the machine on Cardpack, which takes
// only "Open"; the inline.json in that message is that machine's graph.
INSTANTIATE_TEST_SUITE_P(
    Actions, WiringFault,
    ::testing::Values(
        Fault{"relative path", R"({"hide":["Main","Mian"]})", "object-path",
              "no object at 'Mian' (the machine is on /Screen)"},
        Fault{"absolute path", R"({"show":"/Screen/Main/Deep"})", "object-path",
              "no object at '/Screen/Main/Deep' (the machine is on /Screen)"},
        Fault{"call target", R"({"call":"Count","target":"../Main"})", "object-path",
              "no object at '../Main' (the machine is on /Screen)"},
        Fault{"unknown operation", R"({"call":"Cuont"})", "unknown-operation", "unknown operation 'Cuont'"},
        Fault{"unknown routine", R"({"routine":"Paus"})", "unknown-operation", "unknown routine 'Paus'"},
        Fault{"routine called", R"({"call":"Pause"})", "unknown-operation",
              "'Pause' is a routine: start it with a routine action"},
        Fault{"operation without its component", R"({"call":"Count","target":"Cardpack"})", "operation-owner",
              "'Count' cannot run: no Counter on /Screen/Cardpack or above it"},
        Fault{"component not there", R"({"enable":"Counter","target":"Cardpack"})", "unknown-component",
              "no Counter on /Screen/Cardpack"},
        Fault{"send to an object without a machine", R"({"send":"Open","to":"Main"})", "wiring",
              "no FlowStateMachine on /Screen/Main"},
        Fault{"event the other machine never takes", R"({"send":"Opn","to":"Cardpack"})", "unknown-event",
              "no state of inline.json takes the event 'Opn' (sent to /Screen/Cardpack)"}),
    ByName());

}  // namespace
}  // namespace cs::testing
