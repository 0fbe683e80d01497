// Effects placed in content data: their fields load, and a placed ImageEffect starts by itself.
#include <gtest/gtest.h>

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

class EffectsInData : public EngineTest {
protected:
    void SetUp() override {
        RegisterUiComponents();
        RegisterRenderComponents();
        RegisterPresentationComponents();
        InstallSceneFiles(engine, CS_CONTENT_DIR);
    }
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
    ASSERT_NE(go, nullptr) << report.ToString();
    auto* fx = go->GetComponent<ImageEffect>();
    ASSERT_TRUE(fx->effectSettings);
    EXPECT_EQ(fx->effectSettings->loopType, EffectSettings::LoopKind::Restart);
    EXPECT_FLOAT_EQ(fx->effectSettings->delayAfterAnimation, 0.2f);
    EXPECT_TRUE(fx->effectTween.IsActive());
    auto* image = go->GetComponent<Image>();
    ASSERT_NE(image->material, nullptr);  // its own copy, made when it started
    EXPECT_FLOAT_EQ(image->material->GetFloat("_Glow", -1), 0.25f);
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
    EXPECT_NE(report.ToString().find("speed"), std::string::npos) << report.ToString();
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
    EXPECT_EQ(shine->numericPropertyName, "_ShineLocation");
    EXPECT_TRUE(shine->shineTween.IsActive());
}

}  // namespace
}  // namespace cs::testing
