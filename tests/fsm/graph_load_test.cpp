/*
 * Checks how graph text becomes a FlowGraph or a list of problems, and how a graph gets from a
 * file into a running machine. The parameterised suite hands broken text straight to the parser
 * and looks for one expected message among those it reports. The GraphFiles tests go through an
 * engine's asset registry, so InstallFlowGraphLoader has to run on it first with the fixtures
 * directory. The GraphByName tests add the last step, a machine that is given a graph's name and
 * then either starts on it or stays stopped with an error in the log.
 */
#include <gtest/gtest.h>

#include "fsm_fixture.h"
#include "platform/fsm/flow_graph_loader.h"
#include "support/case_name.h"

namespace cs::testing {
namespace {

struct BrokenCase {
    // Serves twice: CaseName turns it into the test's name, and a failure prints it as it stands.
    const char* what;
    std::string graph;
    // Matched as a substring, so it may be a part of a message: some cases leave out the file
    // name, and "unknown action" breaks off in the middle of the list of action kinds.
    const char* error;  // expected in one of the messages
    // GoogleTest finds this friend through its argument type and prints the title for the
    // parameter; otherwise it would fall back to dumping the object's bytes.
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }
};

// These cases need no engine or scene: whatever they expect has to be found from the graph's text
// alone.
class BrokenGraphs : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenGraphs, AreRefusedWithFileStateActionAndReason) {
    const BrokenCase c = GetParam();
    // The second argument is only a label here, as the text is passed in directly. It comes back
    // at the front of the messages.
    FlowGraphParse p = ParseFlowGraphText(c.graph, "graphs/x.json");
    // A refused graph is null as a whole; no graph is handed out with the bad part left out.
    EXPECT_EQ(p.graph, nullptr);
    bool found = false;
    // Searches every line, because one text may give several problems. Further problems beside the
    // expected one do not fail the case.
    for (const std::string& e : p.problems.Lines()) found = found || e.find(c.error) != std::string::npos;
    EXPECT_TRUE(found) << c.what << ": got " << ::testing::PrintToString(p.problems.Lines());
}

// An expected text gives file, place in the graph, field, rule and reason, leaving out what does
// not apply. Indexes count from 0: in "unknown variable" the fault is at actions[1], since the
// show before it is valid. The value 3000000000 is refused because it lies above 2147483647, the
// largest 32-bit signed integer. In a list group the path itself is the member's name, so with
// "Packs" in the list "/Packs" is no member. The 100000 open brackets must end in a message, not
// in an exhausted stack.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenGraphs,
    ::testing::Values(
        BrokenCase{"not json", "{ states", "graphs/x.json: parse: parse error at line 1"},
        BrokenCase{"unknown start", R"({"start":"B","states":{"A":{}}})",
                   "graphs/x.json: start: unknown-state: the start state 'B' does not exist"},
        BrokenCase{"unknown target", R"({"start":"A","states":{"A":{"on":{"Go":"C"}}}})",
                   "graphs/x.json: states.A: on.Go: unknown-state: the transition on 'Go' leads to an "
                   "unknown state 'C'"},
        BrokenCase{
            "unknown global target", R"({"start":"A","global":{"Go":"C"},"states":{"A":{}}})",
            "graphs/x.json: global.Go: unknown-state: the transition on 'Go' leads to an unknown state 'C'"},
        BrokenCase{"unknown action", R"({"start":"A","states":{"A":{"actions":[{"jump":"x"}]}}})",
                   "graphs/x.json: states.A.actions[0]: action-kind: no action kind (wait, test, call"},
        BrokenCase{"two kinds", R"({"start":"A","states":{"A":{"actions":[{"show":"x","hide":"y"}]}}})",
                   "graphs/x.json: states.A.actions[0]: action-kind: more than one action kind"},
        BrokenCase{"typo in a key", R"({"start":"A","states":{"A":{"actions":[{"call":"Op","arg":[1]}]}}})",
                   "graphs/x.json: states.A.actions[0]: arg: unknown-field: unknown field \"arg\""},
        BrokenCase{"unknown variable",
                   R"({"start":"A","states":{"A":{"actions":[{"show":"x"},{"set":"Diff","value":1}]}}})",
                   "graphs/x.json: states.A.actions[1]: set: unknown-variable: unknown variable 'Diff'"},
        BrokenCase{"bad wait", R"({"start":"A","states":{"A":{"actions":[{"wait":-1}]}}})",
                   "graphs/x.json: states.A.actions[0]: wait: value-range: must be at least 0, found -1"},
        BrokenCase{"own event nobody takes",
                   R"({"start":"A","states":{"A":{"actions":[{"send":"Gone"}]},"B":{"on":{"Go":"A"}}}})",
                   "graphs/x.json: states.A.actions[0]: send: unused-event: event 'Gone' is sent to this "
                   "machine but no "
                   "transition takes it"},
        BrokenCase{
            "test without events",
            R"({"start":"A","variables":{"V":0},"states":{"A":{"actions":[{"test":"V","value":1}]}}})",
            "graphs/x.json: states.A.actions[0]: missing-field: sends nothing: give \"send\" or \"else\""},
        BrokenCase{"nested far too deeply", "{\"start\": " + std::string(100000, '['),
                   "graphs/x.json: nested-too-deeply: nested too deeply"},
        BrokenCase{"comments are fine, typos are not",
                   "// menu\n{\"start\":\"A\",\"states\":{\"A\":{}},\"strat\":1}",
                   "graphs/x.json: strat: unknown-field: unknown field \"strat\""},
        BrokenCase{
            "bad comparison",
            R"({"start":"A","variables":{"V":0},"states":{"A":{"actions":[{"test":"V","op":"=>","value":1,"send":"X"}],"on":{"X":"A"}}}})",
            "graphs/x.json: states.A.actions[0]: op: field-value: unknown value \"=>\" (one of ==, !=, <, "
            "<=, >, "
            ">=)"},
        BrokenCase{
            "set without a value",
            R"({"start":"A","variables":{"V":0},"states":{"A":{"actions":[{"set":"V"}]}}})",
            "graphs/x.json: states.A.actions[0]: missing-field: needs exactly one of \"value\" and \"add\""},
        BrokenCase{"variable too large", R"({"start":"A","variables":{"V":3000000000},"states":{"A":{}}})",
                   "graphs/x.json: variables.V: field-value: integer 3000000000 out of range"},
        BrokenCase{
            "member not in the group",
            R"({"start":"A","groups":{"screens":{"Main":"/M","Sell":"/S"}},"states":{"A":{"actions":[{"showOnly":"Cardpack","group":"screens"}]}}})",
            "graphs/x.json: states.A.actions[0]: showOnly: unknown-member: 'Cardpack' is not a member of "
            "group 'screens' (members: Main, Sell)"},
        BrokenCase{
            "member of a list group is its path",
            R"({"start":"A","groups":{"hints":["Packs","Home"]},"states":{"A":{"actions":[{"showOnly":"/Packs","group":"hints"}]}}})",
            "'/Packs' is not a member of group 'hints' (members: Packs, Home)"},
        BrokenCase{
            "unknown group",
            R"({"start":"A","groups":{"screens":["/M"]},"states":{"A":{"actions":[{"showOnly":"/M","group":"screen"}]}}})",
            "states.A.actions[0]: group: unknown-group: no group 'screen' in 'groups'"},
        BrokenCase{
            "unknown group to hide",
            R"({"start":"A","groups":{"screens":["/M"]},"states":{"A":{"actions":[{"hideGroup":"hint"}]}}})",
            "states.A.actions[0]: hideGroup: unknown-group: no group 'hint' in 'groups'"},
        BrokenCase{
            "no group named",
            R"({"start":"A","groups":{"screens":["/M"]},"states":{"A":{"actions":[{"showOnly":"/M"}]}}})",
            "states.A.actions[0]: group: missing-field"},
        BrokenCase{
            "member without paths",
            R"({"start":"A","groups":{"screens":{"Main":[]}},"states":{"A":{"actions":[{"hideGroup":"screens"}]}}})",
            "graphs/x.json: groups.screens: field-type: member 'Main' needs an object path or a list"},
        BrokenCase{
            "empty group",
            R"({"start":"A","groups":{"screens":{}},"states":{"A":{"actions":[{"hideGroup":"screens"}]}}})",
            "groups.screens: field-type: a group needs its members"},
        BrokenCase{
            "one object in two members",
            R"({"start":"A","groups":{"screens":{"Main":["/M","/Bar"],"Sell":["/S","/Bar"]}},"states":{"A":{"actions":[{"hideGroup":"screens"}]}}})",
            "groups.screens: group-overlap: '/Bar' is in members 'Main' and 'Sell'"},
        BrokenCase{"groups not an object",
                   R"({"start":"A","groups":["/M"],"states":{"A":{"actions":[{"hideGroup":"screens"}]}}})",
                   "field-type: 'groups' must map group names to their members"}),
    [](const auto& info) { return CaseName(info.param.what); });

TEST(GraphFiles, LoadThroughTheAssetRegistry) {
    Engine engine;
    InstallFlowGraphLoader(engine.assets(), CS_TEST_FIXTURES_DIR);
    // The key is the path below the fixtures directory without its extension; the source checked
    // below is the same path with ".json".
    auto g = engine.assets().Find<FlowGraph>("graphs/test_menu");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->source, "graphs/test_menu.json");
    // Has to stop the test on failure, since the lines below index states up to 2.
    ASSERT_EQ(g->states.size(), 3u);
    // The start is kept as an index into states, not as a name.
    EXPECT_EQ(g->states[g->start].name, "Main");
    EXPECT_EQ(g->states[1].name, "Cardpack");  // file order
    // Target takes and returns state indexes: from state 2 the event leads to state 0.
    EXPECT_EQ(g->Target(2, "Touch_main"), 0);  // global transition
    // The same pointer comes back, so callers that ask for the same key share one graph.
    EXPECT_EQ(engine.assets().Find<FlowGraph>("graphs/test_menu"), g);
}

TEST(GraphFiles, BrokenMissingAndOutsideFilesAreLoggedAndGiveNothing) {
    Engine engine;
    InstallFlowGraphLoader(engine.assets(), CS_TEST_FIXTURES_DIR);
    // Capturing begins before the first lookup, since a failed Find returns only null and the
    // reason is found in the log alone.
    LogCapture logs;
    EXPECT_EQ(engine.assets().Find<FlowGraph>("graphs/test_broken"), nullptr);
    EXPECT_TRUE(
        logs.Contains("graphs/test_broken.json: states.Idle: on.Go: unknown-state: the transition on 'Go' "
                      "leads to an unknown "
                      "state 'Nowhere'",
                      LogLevel::Error));
    // This second problem comes from the same Find as the one above: the parser goes on after a
    // fault, so that one load can report several.
    EXPECT_TRUE(logs.ContainsSubstring("graphs/test_broken.json: states.Idle.actions[1]: wait: field-type"));
    EXPECT_EQ(engine.assets().Find<FlowGraph>("graphs/none"), nullptr);
    EXPECT_TRUE(logs.ContainsSubstring("graphs/none.json: missing-file: no such file"));
    // A key that climbs out of the fixtures directory gets its own message, different from the one
    // for a file that is missing.
    EXPECT_EQ(engine.assets().Find<FlowGraph>("../CMakeLists"), nullptr);
    EXPECT_TRUE(logs.ContainsSubstring("leaves the content directory"));
}

class GraphByName : public FsmTest {};

TEST_F(GraphByName, TheGraphFieldNamesTheGraphToLoad) {
    InstallFlowGraphLoader(engine.assets(), CS_TEST_FIXTURES_DIR);
    // Building the menu staged leaves room to add the children, name the graph and bind the
    // operation before Place puts it into the scene and the machine can start.
    GameObject* staged = engine.CreateStaged("Menu");
    Make("Main", staged);
    Make("Cardpack", staged);
    auto& m = staged->AddComponent<FlowStateMachine>();
    // No SetGraph call follows; the machine itself has to turn the name into a graph.
    m.graph = "graphs/test_menu";  // as a scene file sets it
    // Bound on this machine alone, and before it starts, because a graph that calls an unknown
    // operation keeps its machine from starting.
    m.operations().Bind("Opened", [this](const FlowCall& c) { journal.push_back(c.String(0)); });
    engine.Place(staged, nullptr);
    Step();
    EXPECT_EQ(m.ActiveStateName(), "Main");
    // There is no "> Main" entry as in the tests on the fixture's own machine: for this one only
    // the bound operation writes to the journal.
    EXPECT_EQ(journal, (std::vector<std::string>{"main"}));
    EXPECT_FALSE(staged->Find("Cardpack")->activeSelf());
}

// The operations a state calls are checked before it is entered, so one unknown name prevents the
// start instead of failing halfway through the actions.
TEST_F(GraphByName, AnUnknownOperationStopsTheMachineAtItsStart) {
    InstallFlowGraphLoader(engine.assets(), CS_TEST_FIXTURES_DIR);
    LogCapture logs;
    fsm->SetGraph("graphs/test_unknown_operation");
    Step();
    // The bad call is the second action, actions[1]. The first is known and could have run, which
    // is why the empty journal below matters.
    EXPECT_TRUE(
        logs.Contains("graphs/test_unknown_operation.json: states.Idle.actions[1]: call: unknown-operation: "
                      "unknown operation 'NoSuchOperation'",
                      LogLevel::Error));
    EXPECT_FALSE(fsm->IsRunning());
    EXPECT_EQ(fsm->ActiveStateName(), "");
    // An event must not bring the stopped machine to life, neither at once nor in the next frame.
    fsm->SendEvent("Anything");
    Step();
    EXPECT_EQ(journal, std::vector<std::string>{});  // not even the first, known operation ran
}

TEST_F(GraphByName, AGlobalOperationAlsoSatisfiesTheGraph) {
    InstallFlowGraphLoader(engine.assets(), CS_TEST_FIXTURES_DIR);
    // Bound in the engine's service, not on the machine: the lookup covers both places. With this
    // name known, the graph refused in the test above starts.
    engine.Service<FlowOperations>().Bind("NoSuchOperation",
                                          [this](const FlowCall&) { journal.push_back("global"); });
    fsm->SetGraph("graphs/test_unknown_operation");
    Step();
    // "Opened idle" comes from the first action, whose operation is not bound in this test but by
    // the fixture.
    EXPECT_EQ(journal, (std::vector<std::string>{"> Idle", "Opened idle", "global"}));
}

TEST_F(GraphByName, AMissingGraphIsReported) {
    InstallFlowGraphLoader(engine.assets(), CS_TEST_FIXTURES_DIR);
    LogCapture logs;
    // The failure is known at once: the false result and the log line both come before any frame
    // has run.
    EXPECT_FALSE(fsm->SetGraph("graphs/absent"));
    EXPECT_TRUE(logs.ContainsSubstring("graph 'graphs/absent' could not be loaded"));
    // Gives the machine a frame in which it could start, to show that it does not.
    Step();
    EXPECT_FALSE(fsm->IsRunning());
}

}  // namespace
}  // namespace cs::testing
