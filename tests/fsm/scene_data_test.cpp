/*
 * Builds scenes from text that hold a FlowStateMachine and checks that the graph named in the
 * scene data reaches it. SetUp registers the component types and the scene loader first, as the
 * builds rely on both.
 */
#include <gtest/gtest.h>

#include "fsm_fixture.h"
#include "platform/data/component_registry.h"
#include "platform/data/scene_files.h"

namespace cs::testing {
namespace {

class SceneData : public EngineTest {
  protected:
    void SetUp() override {
        RegisterFlowComponents();
        InstallSceneFiles(engine, CS_TEST_FIXTURES_DIR);
        // Bound in the engine's service, because the machine does not exist until the scene is
        // built.
        engine.Service<FlowOperations>().Bind("Opened",
                                              [this](const FlowCall& c) { log.push_back(c.String(0)); });
    }
};

TEST_F(SceneData, ASceneFileNamesTheGraphOfItsMachine) {
    LoadReport report;
    ASSERT_TRUE(BuildSceneFromText(engine, R"({"objects":[{"name":"Menu",
        "components":[{"type":"FlowStateMachine","graph":"graphs/test_menu"}],
        "children":[{"name":"Main"},{"name":"Cardpack"}]}]})",
                                   "scenes/menu.json", report));
    Step();
    auto* fsm = engine.FindObject("/Menu")->GetComponent<FlowStateMachine>();
    ASSERT_NE(fsm, nullptr);
    EXPECT_EQ(fsm->ActiveStateName(), "Main");
    EXPECT_EQ(log, (std::vector<std::string>{"main"}));
    const ComponentType* type = ComponentRegistry::Global().Find("FlowStateMachine");
    ASSERT_NE(type, nullptr);
    // The registered type also offers SendEvent as a method that can be looked up by name.
    EXPECT_NE(type->FindMethod("SendEvent"), nullptr);
}

TEST_F(SceneData, AMachineNamingAGraphThatCannotLoadIsASceneProblem) {
    LoadReport report;
    LogCapture logs;
    // A graph that cannot load fails the build.
    EXPECT_FALSE(BuildSceneFromText(engine, R"({"objects":[{"name":"Menu",
        "components":[{"type":"FlowStateMachine","graph":"graphs/test_broken"}]}]})",
                                    "scenes/menu.json", report));
    EXPECT_TRUE(logs.ContainsSubstring("graphs/test_broken.json: states.Idle"));
    // The report names the graph by its key; the place inside its file is in the log.
    EXPECT_NE(report.ToString().find("graph 'graphs/test_broken' cannot be loaded"), std::string::npos)
        << report.ToString();
}

}  // namespace
}  // namespace cs::testing
