/*
 * Registers the card presentation components under the names content files use, with the fields
 * that can be set there. Plain members are bound directly, while an ImageEffect's settings go
 * through a codec that reads and writes the whole record inline. Some components add a check,
 * which reports bad or missing values through the load context instead of leaving them to show up
 * when the component runs.
 */
#include "presentation/presentation_components.h"

#include "platform/data/component_registry.h"
#include "presentation/card.h"
#include "presentation/card_text.h"
#include "presentation/card_text_ui.h"
#include "presentation/empty_card_outline.h"
#include "presentation/image_effect.h"
#include "presentation/image_effect_gradient_scroll.h"
#include "presentation/image_effect_shine.h"
#include "presentation/inventory_prefab.h"

namespace cs {

namespace {

// Effect settings written inline in a file, read as the catalogue reads an effect record.
struct EffectSettingsCodec {
    static constexpr bool kPlainValue = true;  // settings are never changed once read: copies share them
    static std::string Kind() { return "effect settings"; }
    static bool Read(const Json& j, std::shared_ptr<const EffectSettings>& out, LoadContext& ctx,
                     const std::string& at) {
        // Null is a valid value: the comma expression clears the settings and returns true. An
        // ImageEffect loaded this way starts nothing in OnEnable and waits for Initialize.
        if (j.is_null()) return out = nullptr, true;
        // Any other type is reported and refused, and the settings held so far stay as they were.
        if (!j.is_object())
            return ctx.Problem("field-type", at + Expected("an object of effect settings", j)), false;
        // Each problem found inside the record gets the location put in front, so the message says
        // where in the file it is.
        auto s = ReadEffectSettings(
            j, "", [&](const char* rule, const std::string& m) { ctx.Problem(rule, at + m); });
        // The reader has reported through the callback, so failing here only has to keep the old
        // settings.
        if (!s) return false;
        out = std::move(s);
        return true;
    }
    static Json Write(const std::shared_ptr<const EffectSettings>& v, const DumpContext&) {
        // Missing settings are written as null, which Read turns back into missing settings.
        return v ? EffectSettingsJson(*v) : Json(nullptr);
    }
};

// The shine and the gradient scroll keep the timing rules of every effect.
template <class Effect>
void CheckTiming(Effect& e, LoadContext& ctx) {
    // The duration and the delay are fields of the component itself here, not of a settings
    // record, so there is no location to pass and the messages go on unchanged.
    CheckEffectTiming(e.duration, e.delayAfterAnimation, "",
                      [&](const char* rule, const std::string& m) { ctx.Problem(rule, m); });
}

}  // namespace

// The strings below are the names content is matched against, so renaming one also means changing
// the content that uses it.
void RegisterPresentationComponents() {
    // The accessor returns a reference to the member, so the codec's result lands directly in the
    // component. No timing check is added here as it is for the next two components.
    RegisterComponent<ImageEffect>("ImageEffect")
        .Accessor<std::shared_ptr<const EffectSettings>, EffectSettingsCodec>(
            "effectSettings",
            [](ImageEffect& e) -> std::shared_ptr<const EffectSettings>& { return e.effectSettings; });

    // Both timing values are checked, even though the endless tween never reaches the delay.
    RegisterComponent<ImageEffect_GradientScroll>("ImageEffect_GradientScroll")
        .Field("numericPropertyName", &ImageEffect_GradientScroll::numericPropertyName)
        .Field("duration", &ImageEffect_GradientScroll::duration)
        .Field("delayAfterAnimation", &ImageEffect_GradientScroll::delayAfterAnimation)
        .Check(CheckTiming<ImageEffect_GradientScroll>);

    RegisterComponent<ImageEffect_Shine>("ImageEffect_Shine")
        .Field("numericPropertyName", &ImageEffect_Shine::numericPropertyName)
        .Field("duration", &ImageEffect_Shine::duration)
        .Field("delayAfterAnimation", &ImageEffect_Shine::delayAfterAnimation)
        .Check(CheckTiming<ImageEffect_Shine>);

    // CardText and CardTextUI share their field names but refer to different kinds of object:
    // world texts and picture renderers here, interface texts and images in the other.
    RegisterComponent<CardText>("CardText")
        .Field("CardName", &CardText::CardName)
        .Field("SkillName_1", &CardText::SkillName_1)
        .Field("SkillIcon_1", &CardText::SkillIcon_1)
        .Field("SkillPower_1", &CardText::SkillPower_1)
        .Field("SkillName_2", &CardText::SkillName_2)
        .Field("SkillIcon_2", &CardText::SkillIcon_2)
        .Field("SkillPower_2", &CardText::SkillPower_2);

    // No field is required: CardTextUI tests each reference before it writes, so a cell may leave
    // out a label or an icon.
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
        .Field("backFace", &Card::backFace)
        .Method("UpdateCard", &Card::UpdateCard)
        .Method("TurnOnSkill", &Card::TurnOnSkill)
        .Check([](Card& card, LoadContext& ctx) {
            // These three references are required, and one message covers them all, whichever is
            // missing. The texts and the back face may be left out without a report.
            if (!card.cardBackgroundMat || !card.cardImageMat || !card.frameSprite)
                ctx.Problem("a card needs \"cardBackgroundMat\", \"cardImageMat\" and \"frameSprite\"");
        });

    RegisterComponent<EmptyCardOutline>("EmptyCardOutline").Field("outline", &EmptyCardOutline::outline);

    // There is no check because the setup methods skip an image or label that is not wired. The
    // neutral picture is registered with Picture instead of Field, since its string names a
    // picture and is not free text.
    RegisterComponent<InventoryPrefab>("InventoryPrefab")
        .Field("cardBackground", &InventoryPrefab::cardBackground)
        .Field("mainImage", &InventoryPrefab::mainImage)
        .Field("cardFrame", &InventoryPrefab::cardFrame)
        .Field("quantity", &InventoryPrefab::quantity)
        .Field("partName", &InventoryPrefab::partName)
        .Field("cardTexts", &InventoryPrefab::cardTexts)
        .Picture("baseCardImage", &InventoryPrefab::baseCardImage);
}

}  // namespace cs
