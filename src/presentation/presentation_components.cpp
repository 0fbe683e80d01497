#include "presentation/presentation_components.h"

#include "platform/data/component_registry.h"
#include "presentation/card.h"
#include "presentation/card_text.h"
#include "presentation/card_text_ui.h"
#include "presentation/image_effect.h"
#include "presentation/image_effect_gradient_scroll.h"
#include "presentation/image_effect_shine.h"
#include "presentation/inventory_prefab.h"

namespace cs {

namespace {

// Effect settings written inline in a file, with the record's defaults for what is left out:
//   {"propertyName": "_Glow", "duration": 1.2, "loopType": "Restart", "loopCount": 2}
struct EffectSettingsCodec {
    static std::string Kind() { return "effect settings"; }
    static bool Read(const Json& j, std::shared_ptr<const EffectSettings>& out, LoadContext& ctx,
                     const std::string& at) {
        if (j.is_null()) return out = nullptr, true;
        if (!j.is_object()) return ctx.Problem(at + Expected("an object of effect settings", j)), false;
        auto s = std::make_shared<EffectSettings>();
        bool ok = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string key = it.key(), where = at + key + ": ";
            if (key == "propertyName") ok = FieldCodec<std::string>::Read(*it, s->propertyName, ctx, where) && ok;
            else if (key == "duration") ok = FieldCodec<float>::Read(*it, s->duration, ctx, where) && ok;
            else if (key == "delayAfterAnimation") ok = FieldCodec<float>::Read(*it, s->delayAfterAnimation, ctx, where) && ok;
            else if (key == "startValue") ok = FieldCodec<float>::Read(*it, s->startValue, ctx, where) && ok;
            else if (key == "endValue") ok = FieldCodec<float>::Read(*it, s->endValue, ctx, where) && ok;
            else if (key == "loopType") ok = FieldCodec<EffectSettings::LoopKind>::Read(*it, s->loopType, ctx, where) && ok;
            else if (key == "loopCount") ok = FieldCodec<int>::Read(*it, s->loopCount, ctx, where) && ok;
            else ok = (ctx.Problem(at + "unknown effect setting \"" + key + "\""), false);
        }
        if (ok) out = std::move(s);
        return ok;
    }
    static Json Write(const std::shared_ptr<const EffectSettings>& v, const DumpContext& d) {
        if (!v) return nullptr;
        Json o = Json::object();
        o["propertyName"] = v->propertyName;
        o["duration"] = v->duration;
        o["delayAfterAnimation"] = v->delayAfterAnimation;
        o["startValue"] = v->startValue;
        o["endValue"] = v->endValue;
        o["loopType"] = FieldCodec<EffectSettings::LoopKind>::Write(v->loopType, d);
        o["loopCount"] = v->loopCount;
        return o;
    }
};

}  // namespace

void RegisterPresentationComponents() {
    DefineEnum<EffectSettings::LoopKind>({{EffectSettings::LoopKind::Restart, "Restart"},
                                          {EffectSettings::LoopKind::BackAndForth, "BackAndForth"},
                                          {EffectSettings::LoopKind::Incremental, "Incremental"}});

    RegisterComponent<ImageEffect>("ImageEffect")
        .Accessor<std::shared_ptr<const EffectSettings>, EffectSettingsCodec>(
            "effectSettings", [](ImageEffect& e) -> std::shared_ptr<const EffectSettings>& { return e.effectSettings; });

    RegisterComponent<ImageEffect_GradientScroll>("ImageEffect_GradientScroll")
        .Field("numericPropertyName", &ImageEffect_GradientScroll::numericPropertyName)
        .Field("duration", &ImageEffect_GradientScroll::duration)
        .Field("delayAfterAnimation", &ImageEffect_GradientScroll::delayAfterAnimation);

    RegisterComponent<ImageEffect_Shine>("ImageEffect_Shine")
        .Field("numericPropertyName", &ImageEffect_Shine::numericPropertyName)
        .Field("duration", &ImageEffect_Shine::duration)
        .Field("delayAfterAnimation", &ImageEffect_Shine::delayAfterAnimation);

    RegisterComponent<CardText>("CardText")
        .Field("CardName", &CardText::CardName)
        .Field("SkillName_1", &CardText::SkillName_1)
        .Field("SkillIcon_1", &CardText::SkillIcon_1)
        .Field("SkillPower_1", &CardText::SkillPower_1)
        .Field("SkillName_2", &CardText::SkillName_2)
        .Field("SkillIcon_2", &CardText::SkillIcon_2)
        .Field("SkillPower_2", &CardText::SkillPower_2);

    RegisterComponent<CardTextUI>("CardTextUI")
        .Field("CardName", &CardTextUI::CardName)
        .Field("SkillName_1", &CardTextUI::SkillName_1)
        .Field("SkillIcon_1", &CardTextUI::SkillIcon_1)
        .Field("SkillPower_1", &CardTextUI::SkillPower_1)
        .Field("SkillName_2", &CardTextUI::SkillName_2)
        .Field("SkillIcon_2", &CardTextUI::SkillIcon_2)
        .Field("SkillPower_2", &CardTextUI::SkillPower_2);

    RegisterComponent<Card>("Card")
        .Field("cardBackgroundMat", &Card::cardBackgroundMat)
        .Field("cardImageMat", &Card::cardImageMat)
        .Field("frameSprite", &Card::frameSprite)
        .Field("cardTexts", &Card::cardTexts)
        .Method("UpdateCard", &Card::UpdateCard)
        .Method("TurnOnSkill", &Card::TurnOnSkill)
        .Check([](Card& card, LoadContext& ctx) {
            if (!card.cardBackgroundMat || !card.cardImageMat || !card.frameSprite)
                ctx.Problem("a card needs \"cardBackgroundMat\", \"cardImageMat\" and \"frameSprite\"");
        });

    RegisterComponent<InventoryPrefab>("InventoryPrefab")
        .Field("cardBackground", &InventoryPrefab::cardBackground)
        .Field("mainImage", &InventoryPrefab::mainImage)
        .Field("cardFrame", &InventoryPrefab::cardFrame)
        .Field("quantity", &InventoryPrefab::quantity)
        .Field("cardTexts", &InventoryPrefab::cardTexts)
        .Picture("baseCardImage", &InventoryPrefab::baseCardImage);
}

}  // namespace cs
