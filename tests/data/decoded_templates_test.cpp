// A template is decoded once: later copies are built from the decoded tree, read no JSON, and
// come out as the first copy did, with their references resolved to themselves.
#include <gmock/gmock.h>

#include "data/data_fixture.h"
#include "platform/ui/text.h"

namespace cs::testing {
namespace {

// Every kind of field, inside a template (paths relative to its root), with a nested template
// copy that has overrides.
const char* kEveryKindTemplate = R"({"root": {"name": "A",
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
  "components": [{"type": "Probe", "count": 7, "speed": 1.5, "flag": true, "title": "hello",
     "offset": [1, 2, 3], "tint": "#ff000080", "mode": "Fast", "numbers": [3, 1, 2],
     "target": "Kid", "targets": ["B", "."], "other": "B", "cell": "cell", "material": "glow",
     "coins": "Coin", "record": {"category": "Img", "id": 3},
     "calls": [{"target": "B", "component": "Probe", "method": "Hit"}]}],
  "children": [{"name": "Kid", "active": false},
               {"name": "B", "components": [{"type": "Probe", "enabled": false, "count": 2}]},
               {"template": "cell", "name": "Nested", "components": [{"type": "Probe", "count": 9}],
                "overrides": [{"path": "Label", "active": false,
                               "components": [{"type": "Text", "text": "one"}]}]}]}})";

// The nested template of the one above. Its count of 4 and its text "cell" are there to be
// overridden, while its "target" is not, and must resolve inside whichever copy it ends up in.
const char* kDecodedCell =
    R"({"root": {"name": "Cell", "components": [{"type": "Probe", "target": "Label", "count": 4}],
  "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "cell"}]}]}})";

class DecodedTemplates : public ContentDirTest {
  protected:
    void SetUp() override {
        Write("templates/cell.json", kDecodedCell);
        Write("templates/every.json", kEveryKindTemplate);
    }
};

TEST_F(DecodedTemplates, CopiesAfterTheFirstReadNoJsonAndMatchIt) {
    LoadReport report;
    auto t = engine.Service<TemplateLibrary>().Get("every", report);
    ASSERT_TRUE(t) << report.ToString();
    GameObject* parent = Make("Parent");
    std::vector<std::string> dumps;
    for (int i = 0; i < 3; ++i) {
        // Read after Get, so even the first copy is expected to take nothing from JSON.
        const std::uint64_t before = FieldsReadFromJson();
        GameObject* copy = Instantiate(*t, parent);
        ASSERT_TRUE(copy) << "copy " << i;
        EXPECT_EQ(FieldsReadFromJson(), before) << "copy " << i << " read fields from JSON";
        dumps.push_back(DumpObject(*copy, copy).dump(2));

        auto* p = copy->GetComponent<Probe>();
        // Compared with objects found under this same copy, so a reference still pointing into an
        // earlier copy would fail from the second pass on.
        EXPECT_EQ(p->target.Get(), copy->Find("Kid"));
        ASSERT_EQ(p->targets.size(), 2u);
        // The second entry is ".", which stands for the root of the copy itself.
        EXPECT_EQ(p->targets[1].Get(), copy);
        EXPECT_EQ(p->other.Get(), copy->Find("B")->GetComponent<Probe>());
        // The template, material and shared value are not duplicated: each copy must hold the very
        // object that the library or asset store returns.
        EXPECT_EQ(p->cell, engine.Service<TemplateLibrary>().Get("cell", report));
        EXPECT_EQ(p->material, engine.assets().Find<Material>("glow"));
        EXPECT_EQ(p->coins, SharedInt(engine.assets(), "Coin"));
        EXPECT_EQ(p->record.id, 3);
        // Recorded by the component in its own Awake, which shows that references and plain fields
        // are filled in before it runs.
        EXPECT_TRUE(p->targetInAwake);
        EXPECT_EQ(p->countInAwake, 7);
        GameObject* nested = copy->Find("Nested");
        ASSERT_TRUE(nested);
        // The placement's own value replaces the cell's 4, while the next line shows the target it
        // did not mention still resolving to the nested Label.
        EXPECT_EQ(nested->GetComponent<Probe>()->count, 9);
        EXPECT_EQ(nested->GetComponent<Probe>()->target.Get(), nested->Find("Label"));
        EXPECT_EQ(nested->Find("Label")->GetComponent<Text>()->text, "one");
        EXPECT_FALSE(nested->Find("Label")->activeSelf());
        p->calls[0].Invoke();
        // Exactly 1 on each pass: a call bound to the first copy's B would leave this copy's B at
        // 0.
        EXPECT_EQ(copy->Find("B")->GetComponent<Probe>()->hits, 1);
    }
    EXPECT_EQ(dumps[1], dumps[0]);
    EXPECT_EQ(dumps[2], dumps[0]);
}

// A component type registered again (a tool or test replacing a field table) is decoded again.
TEST_F(DecodedTemplates, AReRegisteredComponentIsDecodedAgain) {
    LoadReport report;
    auto t = engine.Service<TemplateLibrary>().Get("cell", report);
    ASSERT_TRUE(t) << report.ToString();
    // This copy succeeds with the old field table, so the failure below can come only from the new
    // registration.
    ASSERT_TRUE(Instantiate(*t, nullptr));
    RegisterComponent<Probe>("Probe").Field("count", &Probe::title);  // "count" is now text
    // Taken after the new registration, so any growth belongs to the copy attempted next.
    const std::uint64_t before = FieldsReadFromJson();
    EXPECT_FALSE(Instantiate(*t, nullptr, &report));
    EXPECT_GT(FieldsReadFromJson(), before);
    // The new table lists only "count", so the cell's "target" is no longer a known field. Reusing
    // the old decoded tree would have hidden this.
    EXPECT_THAT(report.ToString(), ::testing::HasSubstr("unknown field \"target\""));
}

}  // namespace
}  // namespace cs::testing
