#include <gtest/gtest.h>

#include "fsm_fixture.h"
#include "platform/fsm/flow_graph_loader.h"
#include "support/case_name.h"

namespace cs::testing {
namespace {

struct BrokenCase {
    const char* what;
    std::string graph;
    const char* error;  // expected in one of the messages
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }
};

class BrokenGraphs : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenGraphs, AreRefusedWithFileStateActionAndReason) {
    const BrokenCase c = GetParam();
    FlowGraphParse p = ParseFlowGraphText(c.graph, "graphs/x.json");
    EXPECT_EQ(p.graph, nullptr);
    bool found = false;
    for (const std::string& e : p.problems.Lines()) found = found || e.find(c.error) != std::string::npos;
    EXPECT_TRUE(found) << c.what << ": got " << ::testing::PrintToString(p.problems.Lines());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenGraphs,
    ::testing::Values(
        BrokenCase{"not json", "{ states", "graphs/x.json: parse: parse error at line 1"},
        BrokenCase{"unknown start", R"({"start":"B","states":{"A":{}}})",
                   "the start state 'B' does not exist"},
        BrokenCase{
            "unknown target", R"({"start":"A","states":{"A":{"on":{"Go":"C"}}}})",
            "graphs/x.json: state 'A': unknown-state: the transition on 'Go' leads to an unknown state 'C'"},
        BrokenCase{"unknown global target", R"({"start":"A","global":{"Go":"C"},"states":{"A":{}}})",
                   "the transition on 'Go' leads to an unknown state 'C'"},
        BrokenCase{"unknown action", R"({"start":"A","states":{"A":{"actions":[{"jump":"x"}]}}})",
                   "state 'A', action 1 (?): action-kind: no action kind"},
        BrokenCase{"two kinds", R"({"start":"A","states":{"A":{"actions":[{"show":"x","hide":"y"}]}}})",
                   "action 1 (show): action-kind: more than one action kind"},
        BrokenCase{"typo in a key", R"({"start":"A","states":{"A":{"actions":[{"call":"Op","arg":[1]}]}}})",
                   "action 1 (call): unknown-field: unknown key 'arg'"},
        BrokenCase{"unknown variable",
                   R"({"start":"A","states":{"A":{"actions":[{"show":"x"},{"set":"Diff","value":1}]}}})",
                   "state 'A', action 2 (set): unknown-variable: unknown variable 'Diff'"},
        BrokenCase{"bad wait", R"({"start":"A","states":{"A":{"actions":[{"wait":-1}]}}})",
                   "action 1 (wait): field-type: 'wait' must be a number of seconds"},
        BrokenCase{
            "own event nobody takes",
            R"({"start":"A","states":{"A":{"actions":[{"send":"Gone"}]},"B":{"on":{"Go":"A"}}}})",
            "action 1 (send): unused-event: event 'Gone' is sent to this machine but no transition takes it"},
        BrokenCase{"test without events",
                   R"({"start":"A","variables":{"V":0},"states":{"A":{"actions":[{"test":"V","value":1}]}}})",
                   "sends nothing"},
        BrokenCase{"nested far too deeply", "{\"start\": " + std::string(100000, '['),
                   "graphs/x.json: nested-too-deeply: nested too deeply"},
        BrokenCase{"comments are fine, typos are not",
                   "// menu\n{\"start\":\"A\",\"states\":{\"A\":{}},\"strat\":1}",
                   "graphs/x.json: unknown-field: unknown key 'strat'"},
        BrokenCase{
            "bad comparison",
            R"({"start":"A","variables":{"V":0},"states":{"A":{"actions":[{"test":"V","op":"=>","value":1,"send":"X"}],"on":{"X":"A"}}}})",
            "unknown comparison '=>'"},
        BrokenCase{
            "member not in the group",
            R"({"start":"A","groups":{"screens":{"Main":"/M","Sell":"/S"}},"states":{"A":{"actions":[{"showOnly":"Cardpack","group":"screens"}]}}})",
            "graphs/x.json: state 'A', action 1 (showOnly): unknown-member: 'Cardpack' is not a member of "
            "group 'screens' (members: Main, Sell)"},
        BrokenCase{
            "member of a list group is its path",
            R"({"start":"A","groups":{"hints":["Packs","Home"]},"states":{"A":{"actions":[{"showOnly":"/Packs","group":"hints"}]}}})",
            "'/Packs' is not a member of group 'hints' (members: Packs, Home)"},
        BrokenCase{
            "unknown group",
            R"({"start":"A","groups":{"screens":["/M"]},"states":{"A":{"actions":[{"showOnly":"/M","group":"screen"}]}}})",
            "action 1 (showOnly): unknown-group: no group 'screen' in 'groups'"},
        BrokenCase{
            "unknown group to hide",
            R"({"start":"A","groups":{"screens":["/M"]},"states":{"A":{"actions":[{"hideGroup":"hint"}]}}})",
            "action 1 (hideGroup): unknown-group: no group 'hint' in 'groups'"},
        BrokenCase{
            "no group named",
            R"({"start":"A","groups":{"screens":["/M"]},"states":{"A":{"actions":[{"showOnly":"/M"}]}}})",
            "action 1 (showOnly): missing-field: 'group' is missing"},
        BrokenCase{
            "member without paths",
            R"({"start":"A","groups":{"screens":{"Main":[]}},"states":{"A":{"actions":[{"hideGroup":"screens"}]}}})",
            "graphs/x.json: group 'screens': field-type: member 'Main' needs an object path or a list"},
        BrokenCase{
            "empty group",
            R"({"start":"A","groups":{"screens":{}},"states":{"A":{"actions":[{"hideGroup":"screens"}]}}})",
            "group 'screens': field-type: a group needs its members"},
        BrokenCase{
            "one object in two members",
            R"({"start":"A","groups":{"screens":{"Main":["/M","/Bar"],"Sell":["/S","/Bar"]}},"states":{"A":{"actions":[{"hideGroup":"screens"}]}}})",
            "group 'screens': group-overlap: '/Bar' is in members 'Main' and 'Sell'"},
        BrokenCase{"groups not an object",
                   R"({"start":"A","groups":["/M"],"states":{"A":{"actions":[{"hideGroup":"screens"}]}}})",
                   "field-type: 'groups' must map group names to their members"}),
    [](const auto& info) { return CaseName(info.param.what); });

TEST(GraphFiles, LoadThroughTheAssetRegistry) {
    Engine engine;
    InstallFlowGraphLoader(engine.assets(), CS_TEST_FIXTURES_DIR);
    auto g = engine.assets().Find<FlowGraph>("graphs/test_menu");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->source, "graphs/test_menu.json");
    ASSERT_EQ(g->states.size(), 3u);
    EXPECT_EQ(g->states[g->start].name, "Main");
    EXPECT_EQ(g->states[1].name, "Cardpack");  // file order
    EXPECT_EQ(g->Target(2, "Touch_main"), 0);  // global transition
    EXPECT_EQ(engine.assets().Find<FlowGraph>("graphs/test_menu"), g);
}

TEST(GraphFiles, BrokenMissingAndOutsideFilesAreLoggedAndGiveNothing) {
    Engine engine;
    InstallFlowGraphLoader(engine.assets(), CS_TEST_FIXTURES_DIR);
    LogCapture logs;
    EXPECT_EQ(engine.assets().Find<FlowGraph>("graphs/test_broken"), nullptr);
    EXPECT_TRUE(logs.Contains(
        "graphs/test_broken.json: state 'Idle': unknown-state: the transition on 'Go' leads to an unknown "
        "state 'Nowhere'",
        LogLevel::Error));
    EXPECT_TRUE(logs.ContainsSubstring("graphs/test_broken.json: state 'Idle', action 2 (wait)"));
    EXPECT_EQ(engine.assets().Find<FlowGraph>("graphs/none"), nullptr);
    EXPECT_TRUE(logs.ContainsSubstring("graphs/none.json: missing-file: no such file"));
    EXPECT_EQ(engine.assets().Find<FlowGraph>("../CMakeLists"), nullptr);
    EXPECT_TRUE(logs.ContainsSubstring("leaves the content directory"));
}

class GraphByName : public FsmTest {};

TEST_F(GraphByName, TheGraphFieldNamesTheGraphToLoad) {
    InstallFlowGraphLoader(engine.assets(), CS_TEST_FIXTURES_DIR);
    GameObject* staged = engine.CreateStaged("Menu");
    Make("Main", staged);
    Make("Cardpack", staged);
    auto& m = staged->AddComponent<FlowStateMachine>();
    m.graph = "graphs/test_menu";  // as a scene file sets it
    m.operations().Bind("Opened", [this](const FlowCall& c) { journal.push_back(c.String(0)); });
    engine.Place(staged, nullptr);
    Step();
    EXPECT_EQ(m.ActiveStateName(), "Main");
    EXPECT_EQ(journal, (std::vector<std::string>{"main"}));
    EXPECT_FALSE(staged->Find("Cardpack")->activeSelf());
}

TEST_F(GraphByName, AnUnknownOperationStopsTheMachineAtItsStart) {
    InstallFlowGraphLoader(engine.assets(), CS_TEST_FIXTURES_DIR);
    LogCapture logs;
    fsm->SetGraph("graphs/test_unknown_operation");
    Step();
    EXPECT_TRUE(
        logs.Contains("graphs/test_unknown_operation.json: state 'Idle', action 2 "
                      "(call): unknown-operation: unknown operation 'NoSuchOperation'",
                      LogLevel::Error));
    EXPECT_FALSE(fsm->IsRunning());
    EXPECT_EQ(fsm->ActiveStateName(), "");
    fsm->SendEvent("Anything");
    Step();
    EXPECT_EQ(journal, std::vector<std::string>{});  // not even the first, known operation ran
}

TEST_F(GraphByName, AGlobalOperationAlsoSatisfiesTheGraph) {
    InstallFlowGraphLoader(engine.assets(), CS_TEST_FIXTURES_DIR);
    engine.Service<FlowOperations>().Bind("NoSuchOperation",
                                          [this](const FlowCall&) { journal.push_back("global"); });
    fsm->SetGraph("graphs/test_unknown_operation");
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"> Idle", "Opened idle", "global"}));
}

TEST_F(GraphByName, AMissingGraphIsReported) {
    InstallFlowGraphLoader(engine.assets(), CS_TEST_FIXTURES_DIR);
    LogCapture logs;
    EXPECT_FALSE(fsm->SetGraph("graphs/absent"));
    EXPECT_TRUE(logs.ContainsSubstring("graph 'graphs/absent' could not be loaded"));
    Step();
    EXPECT_FALSE(fsm->IsRunning());
}

}  // namespace
}  // namespace cs::testing
