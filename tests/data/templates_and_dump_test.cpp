// Fields of every kind, templates whose references resolve to each copy, and the dump that
// loads back to itself.
#include <gmock/gmock.h>

#include "data/data_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/temp_dir.h"

namespace cs::testing {
namespace {

// The field's type decides what a reference becomes: "/B" gives an object in targets but the Probe
// on that object in other. A names /B before B appears in the file, so such references can only be
// resolved once the later objects exist. Two of the three calls go to B, which is inactive with
// its Probe disabled; the third switches Kid off.
const char* kEveryKind = R"({"objects": [
  {"name": "A", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
   "components": [{"type": "Probe", "count": 7, "speed": 1.5, "flag": true, "title": "hello",
     "offset": [1, 2, 3], "tint": "#ff000080", "mode": "Fast", "numbers": [3, 1, 2],
     "target": "/A/Kid", "targets": ["/B", "/A"], "other": "/B", "cell": "cell", "material": "glow",
     "coins": "Coin", "record": {"category": "Img", "id": 3},
     "calls": [{"target": "/B", "component": "Probe", "method": "Add", "argument": 5},
               {"target": "/B", "component": "Probe", "method": "HitTarget", "argument": "/A/Kid"},
               {"target": "/A/Kid", "component": "GameObject", "method": "SetActive", "argument": false}]}],
   "children": [{"name": "Kid"}]},
  {"name": "B", "active": false, "components": [{"type": "Probe", "enabled": false}]}]})";

// Paths here are relative to the root of the copy: "Label" is its child and "." the root itself. A
// scene path could not serve, since each copy sits somewhere else.
const char* kCell =
    R"({"root": {"name": "Cell", "components": [{"type": "Probe", "target": "Label", "count": 4,
    "calls": [{"target": ".", "component": "Probe", "method": "Hit"}]}],
  "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "cell"}]}]}})";

class FieldsTest : public ContentDirTest {
  protected:
    void SetUp() override {
        Write("templates/cell.json", kCell);
        Write("scenes/Every.json", kEveryKind);
    }
};

TEST_F(FieldsTest, EveryKindOfFieldIsRead) {
    LoadReport report;
    ASSERT_TRUE(BuildSceneFile(engine, "Every", report)) << report.ToString();
    GameObject* a = engine.FindObject("/A");
    GameObject* b = engine.FindObject("/B");
    ASSERT_TRUE(a && b);
    auto* p = a->GetComponent<Probe>();
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 1.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->title, "hello");
    EXPECT_EQ(p->offset, glm::vec3(1, 2, 3));
    // The last two hex digits of the tint are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(p->tint.a, 128.f / 255.f, 1e-6f);
    EXPECT_EQ(p->mode, ProbeMode::Fast);
    EXPECT_THAT(p->numbers, ::testing::ElementsAre(3, 1, 2));
    EXPECT_EQ(p->target.Get(), a->Find("Kid"));
    ASSERT_EQ(p->targets.size(), 2u);
    EXPECT_EQ(p->targets[0].Get(), b);
    EXPECT_EQ(p->other.Get(), b->GetComponent<Probe>());
    ASSERT_TRUE(p->cell);
    EXPECT_EQ(p->cell->name(), "cell");
    EXPECT_EQ(p->material, engine.assets().Find<Material>("glow"));
    EXPECT_EQ(p->coins, SharedInt(engine.assets(), "Coin"));  // one shared balance
    EXPECT_EQ(p->record.id, 3);
    EXPECT_EQ(a->transform().localScale(), glm::vec3(2.f));
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(b->GetComponent<Probe>()->enabled());
    // Awake ran once everything was set.
    EXPECT_TRUE(p->targetInAwake);
    EXPECT_EQ(p->countInAwake, 7);

    for (auto& c : p->calls) c.Invoke();
    // Both calls to B must have landed for this total, although B is inactive and its Probe
    // disabled: neither state stops a wired call.
    EXPECT_EQ(b->GetComponent<Probe>()->hits, 105);
    EXPECT_FALSE(a->Find("Kid")->activeSelf());
}

// The calls belong to A, which outlives B, so the list itself stays valid. The third call comes
// after the two dead ones, so Kid going inactive shows that they neither throw nor end the loop.
TEST_F(FieldsTest, CallsToADestroyedTargetDoNothing) {
    LoadReport report;
    ASSERT_TRUE(BuildSceneFile(engine, "Every", report)) << report.ToString();
    auto* p = engine.FindObject("/A")->GetComponent<Probe>();
    engine.Destroy(*engine.FindObject("/B"));
    Step();
    for (auto& c : p->calls) c.Invoke();  // the first two target B
    EXPECT_FALSE(engine.FindObject("/A/Kid")->activeSelf());
}

// One template is read once and copied twice under the same parent, so a reference wrongly bound
// to the template or to the first copy would show up in the second.
TEST_F(FieldsTest, TemplateReferencesResolveToEachCopy) {
    LoadReport report;
    auto t = engine.Service<TemplateLibrary>().Get("cell", report);
    ASSERT_TRUE(t) << report.ToString();
    GameObject* parent = Make("Parent");
    GameObject* one = Instantiate(*t, parent);
    GameObject* two = Instantiate(*t, parent);
    ASSERT_TRUE(one && two);
    auto* p1 = one->GetComponent<Probe>();
    auto* p2 = two->GetComponent<Probe>();
    EXPECT_EQ(p1->target.Get(), one->Find("Label"));
    EXPECT_EQ(p2->target.Get(), two->Find("Label"));
    // No Step has run yet, so Awake ran inside Instantiate, after the copy's fields and references
    // were filled in.
    EXPECT_TRUE(p1->targetInAwake);
    EXPECT_EQ(p1->countInAwake, 4);
    // The call's target "." means the copy's own root, so only the second copy counts a hit.
    p2->calls[0].Invoke();
    EXPECT_EQ(p1->hits, 0);
    EXPECT_EQ(p2->hits, 1);
    EXPECT_EQ(parent->childCount(), 2u);
    EXPECT_EQ(one->parent(), parent);
}

// An instance's component of a type the template already has changes just the fields it lists:
// count goes from 4 to 9 while target still leads to the copy's own Label. Override paths start at
// the instance's root. Second has no override and keeps the text "cell", so editing one instance
// leaves the other as the template has it.
TEST_F(FieldsTest, TemplateInstancesInAScene) {
    Write("scenes/Cells.json", R"({"objects": [{"name": "List", "children": [
        {"template": "cell", "name": "First", "components": [{"type": "Probe", "count": 9}],
         "overrides": [{"path": "Label", "components": [{"type": "Text", "text": "one"}]}]},
        {"template": "cell", "name": "Second", "active": false}]}]})");
    LoadReport report;
    ASSERT_TRUE(BuildSceneFile(engine, "Cells", report)) << report.ToString();
    GameObject* first = engine.FindObject("/List/First");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetComponent<Probe>()->count, 9);
    EXPECT_EQ(first->GetComponentsInChildren<Probe>().size(), 1u);  // merged, not added
    EXPECT_EQ(first->GetComponent<Probe>()->target.Get(), first->Find("Label"));
    EXPECT_EQ(engine.FindObject("/List/First/Label")->GetComponent<Text>()->text, "one");
    EXPECT_EQ(engine.FindObject("/List/Second/Label")->GetComponent<Text>()->text, "cell");
    EXPECT_FALSE(engine.FindObject("/List/Second")->activeSelf());
}

TEST_F(ContentDirTest, TemplateThatContainsItselfIsRefused) {
    Write("templates/loop.json",
          R"({"root": {"name": "L", "children": [{"template": "loop", "name": "Again"}]}})");
    LoadReport report;
    EXPECT_FALSE(engine.Service<TemplateLibrary>().Get("loop", report));
    ASSERT_FALSE(report.ok());
    EXPECT_THAT(report.ToString(), ::testing::HasSubstr("template \"loop\" contains itself"));
}

TEST_F(ContentDirTest, TemplateMayReferToItselfByName) {
    // A node that spawns copies of its own template: the reference is a name, not nesting.
    Write("templates/spawner.json",
          R"({"root": {"name": "S", "components": [{"type": "Probe", "cell": "spawner"}]}})");
    LoadReport report;
    auto t = engine.Service<TemplateLibrary>().Get("spawner", report);
    ASSERT_TRUE(t) << report.ToString();
    GameObject* copy = Instantiate(*t, nullptr);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetComponent<Probe>()->cell, t);
}

// --- dump --------------------------------------------------------------------------------

std::string DumpOf(Engine& engine, const std::string& scene) {
    // A scene that is not loaded gives an empty string. Two empty dumps would compare equal, which
    // is why the caller first asserts that its dump is not empty.
    Scene* s = engine.scenes().GetSceneByName(scene);
    // The indent of 2 matters to the substring checks below: it puts a space after each colon and
    // a line break after the brace that opens a record.
    return s ? DumpScene(*s).dump(2) : std::string();
}

TEST_F(FieldsTest, DumpLoadsBackToTheSameDump) {
    ASSERT_TRUE(engine.scenes().LoadScene("Every"));
    Step();
    const std::string first = DumpOf(engine, "Every");
    ASSERT_FALSE(first.empty());
    EXPECT_THAT(first, ::testing::HasSubstr("\"mode\": \"Fast\""));
    EXPECT_THAT(first, ::testing::HasSubstr("\"target\": \"/A/Kid\""));
    EXPECT_THAT(first, ::testing::HasSubstr("\"record\": {\n"));
    Write("scenes/Again.json", first);
    ASSERT_TRUE(engine.scenes().LoadScene("Again"));
    Step();
    EXPECT_EQ(DumpOf(engine, "Again"), first);
}

// Dumps the shipped scene, then loads that dump in a second engine whose content folder holds just
// one animation besides. Templates are not copied there, so the dump must stand on its own; a
// template name left in it could not be resolved.
TEST(ShippedScene, UiTestRoundTripsThroughTheDump) {
    std::string first;
    {
        Engine engine(1);
        // Done once for both engines: the second one does not register again, so the registrations
        // must outlive the first.
        RegisterAnimComponents();
        InstallSceneFiles(engine, CS_CONTENT_DIR);
        std::string why;
        auto dumped = DumpSceneByName(engine, "UiTest", &why);
        ASSERT_TRUE(dumped) << why;
        first = *dumped;
    }
    test::TempDir scratch{"cs-dump"};
    const std::filesystem::path tmp = scratch.Path();
    std::filesystem::create_directories(tmp / "scenes");
    std::filesystem::create_directories(tmp / "anim");
    std::filesystem::copy_file(std::filesystem::path(CS_CONTENT_DIR) / "anim/button_push.json",
                               tmp / "anim/button_push.json",
                               std::filesystem::copy_options::overwrite_existing);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // second engine reads it.
    std::ofstream(tmp / "scenes/UiTest.json") << first;
    Engine engine(1);
    InstallSceneFiles(engine, tmp);
    std::string why;
    auto second = DumpSceneByName(engine, "UiTest", &why);
    ASSERT_TRUE(second) << why;
    EXPECT_EQ(*second, first);
    // Template cells were written out in full, their wiring as scene paths.
    EXPECT_THAT(first,
                ::testing::HasSubstr("\"target\": \"/Canvas/ListPanel/Viewport/Content/Cell 3/Check\""));
}

TEST(ShippedScene, UnknownSceneIsReported) {
    Engine engine(1);
    InstallSceneFiles(engine, CS_CONTENT_DIR);
    std::string why;
    EXPECT_FALSE(DumpSceneByName(engine, "NoSuchScene", &why));
    EXPECT_THAT(why, ::testing::HasSubstr("there is no scene \"NoSuchScene\""));
}

}  // namespace
}  // namespace cs::testing
