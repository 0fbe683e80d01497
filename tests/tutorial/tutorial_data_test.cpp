// The tutorial as a scene file places it: parts of the tutorial pack are catalogue references,
// and the operations the graph names are bound before the graph starts.
#include <gmock/gmock.h>

#include "catalogue/sprite_repository.h"
#include "platform/data/scene_files.h"
#include "platform/fsm/flow_state_machine.h"
#include "platform/save/save_store.h"
#include "support/harness.h"
#include "support/shipped_content.h"
#include "tutorial/tutorial_components.h"
#include "tutorial/tutorial_manager.h"

namespace cs::testing {
namespace {

// Builds scenes from text with the shipped catalogue but the test's own graph, so pack references
// meet real records while the states stay under the test's control.
class TutorialInData : public EngineTest {
  protected:
    void SetUp() override {
        RegisterFlowComponents();
        RegisterTutorialComponents();
        engine.SetService(std::make_unique<SaveStore>(std::string(SaveStore::kInMemory)));
        InstallCatalogue(engine, SharedShippedCatalogue());
        InstallSceneFiles(engine, CS_TEST_FIXTURES_DIR);  // graphs/test_tutorial
    }
    // The pack is pasted in as raw JSON, so pass a complete array. Tab starts inactive because the
    // graph test switches it on later.
    static std::string Scene(const std::string& pack) {
        return R"({"objects": [
          {"name": "Tab", "active": false},
          {"name": "Tutorial", "components": [
            {"type": "FlowStateMachine", "graph": "graphs/test_tutorial"},
            {"type": "TutorialManager", "fsm": "/Tutorial", "partTab": "/Tab", "tutorialCardpack": )" +
               pack + R"(}
          ]}
        ]})";
    }
};

TEST_F(TutorialInData, ThePackListsCatalogueParts) {
    LoadReport report;
    ASSERT_TRUE(BuildSceneFromText(
        engine,
        Scene(
            R"([{"category": "Img", "id": 1}, {"category": "ExtraItem", "id": 1}, {"category": "Img", "id": 1}])"),
        "tutorial.json", report))
        << report.ToString();
    auto* tutorial = engine.FindObjectOfType<TutorialManager>();
    ASSERT_NE(tutorial, nullptr);
    const SpriteList& pack = *tutorial->tutorialCardpack;
    // The repeated part is kept: a pack is an ordered list, not a set.
    ASSERT_EQ(pack.size(), 3u);
    EXPECT_EQ(pack[0]->category, SpriteData::Category::Img);
    EXPECT_EQ(pack[1]->category, SpriteData::Category::ExtraItem);
    EXPECT_EQ(pack[1]->id, 1);
    EXPECT_EQ(pack[0], pack[2]);  // the catalogue's own record, shared
    EXPECT_EQ(tutorial->partTab->name(), "Tab");
}

TEST_F(TutorialInData, APartTheCatalogueLacksIsAProblemNamingIt) {
    LoadReport report;
    EXPECT_FALSE(
        BuildSceneFromText(engine, Scene(R"([{"category": "Img", "id": 9999}])"), "tutorial.json", report));
    EXPECT_THAT(report.ToString(), ::testing::HasSubstr("no Img 9999 in the catalogue"));
    // A fresh report, so that the problem found above cannot mix with this one. The first case has
    // a known category with an unknown id, the second an unknown category.
    LoadReport other;
    EXPECT_FALSE(
        BuildSceneFromText(engine, Scene(R"([{"category": "Hat", "id": 1}])"), "tutorial.json", other));
    EXPECT_THAT(other.ToString(), ::testing::HasSubstr("no part category \"Hat\""));
}

TEST_F(TutorialInData, TheGraphCallsTheTutorialByName) {
    LoadReport report;
    // An empty pack is valid, and this test needs no parts.
    ASSERT_TRUE(BuildSceneFromText(engine, Scene("[]"), "tutorial.json", report)) << report.ToString();
    auto* machine = engine.FindObjectOfType<FlowStateMachine>();
    ASSERT_NE(machine, nullptr);
    // The first step starts the graph, which can rest in "Sell" only if the tutorial's operations
    // were already bound to the names it uses.
    Step();
    EXPECT_EQ(machine->ActiveStateName(), "Sell");
    // Tab is the tutorial's partTab. Switching it on is the one change made between the two steps,
    // so it is what moves the graph on to "Done".
    engine.FindObject("/Tab")->SetActive(true);
    Step();
    EXPECT_EQ(machine->ActiveStateName(), "Done");
}

}  // namespace
}  // namespace cs::testing
