// Effects placed in content data: their fields load, and a placed ImageEffect starts by itself.
#include <gmock/gmock.h>

#include "platform/data/component_registry.h"
#include "platform/data/scene_files.h"
#include "platform/data/template.h"
#include "platform/render/render_components.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_components.h"
#include "presentation/image_effect.h"
#include "presentation/image_effect_shine.h"
#include "presentation/presentation_components.h"
#include "support/harness.h"

namespace cs::testing {
namespace {

// Each test writes a template as JSON text, passes it to Build, and then checks either the live
// object or the LoadReport. A rejected template shows up as a null object with its reasons in the
// report.
class EffectsInData : public EngineTest {
  protected:
    void SetUp() override {
        // Templates name their components by type strings such as "ImageEffect_Shine", so the
        // types are registered here, before a test calls Build.
        RegisterUiComponents();
        RegisterRenderComponents();
        RegisterPresentationComponents();
        InstallSceneFiles(engine, CS_CONTENT_DIR);
    }
    // Both stages, parsing and instantiating, write to the same report. The name "t" matters: it
    // appears as "templates/t.json" in the lines that BadEffect expects. Null means that parsing
    // gave no template or that Instantiate itself returned null.
    GameObject* Build(const std::string& text, LoadReport& report) {
        auto t = TemplateFromJson("t", text, report);
        return t ? Instantiate(*t, nullptr, &report) : nullptr;
    }
};

TEST_F(EffectsInData, PlacedImageEffectAnimatesItsInlineSettings) {
    LoadReport report;
    GameObject* go = Build(R"({"root": {"name": "Glow", "components": [
        {"type": "RectTransform"}, {"type": "Image", "picture": "art/card_base.svg"},
        {"type": "ImageEffect", "effectSettings": {"propertyName": "_Glow", "duration": 0.5, "startValue": 0.25,
                                                   "endValue": 0.75, "loopType": "Restart", "loopCount": 1,
                                                   "delayAfterAnimation": 0.2}}]}})",
                           report);
    // A fatal check, because the lines below dereference the object; the report text then explains
    // why the load failed.
    ASSERT_NE(go, nullptr) << report.ToString();
    auto* fx = go->GetComponent<ImageEffect>();
    ASSERT_TRUE(fx->effectSettings);
    EXPECT_EQ(fx->effectSettings->loopType, EffectSettings::LoopKind::Restart);
    EXPECT_FLOAT_EQ(fx->effectSettings->delayAfterAnimation, 0.2f);
    EXPECT_TRUE(fx->effectTween.IsActive());
    auto* image = go->GetComponent<Image>();
    ASSERT_NE(image->material, nullptr);  // its own copy, made when it started
    // No Step has run yet, so the start value was already written during Build.
    EXPECT_FLOAT_EQ(image->material->GetFloat("_Glow", -1), 0.25f);
    // Five steps of 0.125 make 0.625 seconds: past the 0.5 duration, but short of 0.7, where the
    // 0.2 delay ends. The value therefore rests at its end, 0.75, with the restart still pending.
    Step(0.125f, 5);
    EXPECT_TRUE(fx->RestartPending());
    EXPECT_FLOAT_EQ(image->material->GetFloat("_Glow"), 0.75f);
}

TEST_F(EffectsInData, UnknownEffectSettingIsALoadProblem) {
    LoadReport report;
    GameObject* go = Build(R"({"root": {"name": "Glow", "components": [
        {"type": "ImageEffect", "effectSettings": {"propertyName": "_Glow", "speed": 3}}]}})",
                           report);
    EXPECT_EQ(go, nullptr);
    // The null object alone would not tell which problem stopped the load, so the report must also
    // name the unknown field.
    EXPECT_NE(report.ToString().find("speed"), std::string::npos) << report.ToString();
}

// Settings in a scene keep the rules of an effect record in the catalogue.
struct BadEffect {
    // Becomes part of the GoogleTest case name, so it must be unique in the list and hold only
    // letters and digits.
    const char* name;
    const char* component;  // one component entry
    const char* line;       // expected in the report
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// BadEffect.
void PrintTo(const BadEffect& c, std::ostream* os) {
    *os << c.name;
}

class BadEffects : public EffectsInData, public ::testing::WithParamInterface<BadEffect> {};

// The entry is spliced in after the Image and its comma, and "]}}" then closes the array, the root
// and the document. It must therefore be one complete JSON object without a trailing comma.
TEST_P(BadEffects, AreLoadProblemsWithTheCatalogueRule) {
    LoadReport report;
    GameObject* go = Build(std::string(R"({"root": {"name": "Glow", "components": [{"type": "RectTransform"},
        {"type": "Image"}, )") +
                               GetParam().component + "]}}",
                           report);
    EXPECT_EQ(go, nullptr);
    // Matches the whole list, so a second or repeated problem line fails the case just as
    // different wording does.
    EXPECT_THAT(report.Lines(), ::testing::ElementsAre(GetParam().line));
}

// Settings nested in an ImageEffect are reported under "ImageEffect.effectSettings", while the
// shine and scroll effects hold the fields themselves and are reported by component name alone. A
// loopCount of 0 fails because it is neither -1 nor at least 1.
INSTANTIATE_TEST_SUITE_P(
    Settings, BadEffects,
    ::testing::Values(
        BadEffect{
            "NoDuration", R"({"type": "ImageEffect", "effectSettings": {"duration": 0}})",
            "templates/t.json: .: ImageEffect.effectSettings: value-range: \"duration\" must be above 0"},
        BadEffect{"NegativeDelay",
                  R"({"type": "ImageEffect", "effectSettings": {"delayAfterAnimation": -1}})",
                  "templates/t.json: .: ImageEffect.effectSettings: value-range: \"delayAfterAnimation\" "
                  "must not be "
                  "negative"},
        BadEffect{"ZeroLoops", R"({"type": "ImageEffect", "effectSettings": {"loopCount": 0}})",
                  "templates/t.json: .: ImageEffect.effectSettings: value-range: \"loopCount\": must be -1 "
                  "(endless) "
                  "or at least 1"},
        BadEffect{"UnknownLoop", R"({"type": "ImageEffect", "effectSettings": {"loopType": "PingPong"}})",
                  "templates/t.json: .: ImageEffect.effectSettings: field-value: \"loopType\": unknown value "
                  "\"PingPong\" (one of Restart, BackAndForth, Incremental)"},
        BadEffect{"ShineWithoutTime", R"({"type": "ImageEffect_Shine", "duration": -0.5})",
                  "templates/t.json: .: ImageEffect_Shine: value-range: \"duration\" must be above 0"},
        BadEffect{
            "ScrollWithNegativePause", R"({"type": "ImageEffect_GradientScroll", "delayAfterAnimation": -2})",
            "templates/t.json: .: ImageEffect_GradientScroll: value-range: \"delayAfterAnimation\" must not "
            "be negative"}),
    [](const ::testing::TestParamInfo<BadEffect>& info) { return std::string(info.param.name); });

TEST_F(EffectsInData, DumpWritesTheSettingsBackAsRead) {
    LoadReport report;
    GameObject* go =
        Build(R"({"root": {"name": "Glow", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "ImageEffect", "effectSettings": {"propertyName": "_Glow", "loopType": "Incremental", "loopCount": 4}}]}})",
              report);
    ASSERT_NE(go, nullptr) << report.ToString();
    const Json dumped = DumpObject(*go, go);
    // Index 2 relies on the dump keeping the template's order: RectTransform, Image, ImageEffect.
    const Json& fx = dumped["components"][2]["effectSettings"];
    EXPECT_EQ(fx["propertyName"], "_Glow");
    EXPECT_EQ(fx["loopType"], "Incremental");
    EXPECT_EQ(fx["loopCount"], 4);
    // The template gives no duration, so this is the default, and the dump writes it out as well.
    EXPECT_EQ(fx["duration"], 1.0);
}

TEST_F(EffectsInData, ShineFieldsLoad) {
    LoadReport report;
    GameObject* go = Build(R"({"root": {"name": "Shiny", "components": [
        {"type": "RectTransform"}, {"type": "Image"},
        {"type": "ImageEffect_Shine", "duration": 0.5, "delayAfterAnimation": 1.5}]}})",
                           report);
    ASSERT_NE(go, nullptr) << report.ToString();
    auto* shine = go->GetComponent<ImageEffect_Shine>();
    EXPECT_FLOAT_EQ(shine->duration, 0.5f);
    EXPECT_FLOAT_EQ(shine->delayAfterAnimation, 1.5f);
    // Not set in the JSON: the component supplies this property name itself.
    EXPECT_EQ(shine->numericPropertyName, "_ShineLocation");
    EXPECT_TRUE(shine->shineTween.IsActive());
}

}  // namespace
}  // namespace cs::testing
