/*
 * Fills a small catalogue with monsters, card parts, skills and icons, and installs it in the
 * engine before each test. The materials are created first, because the parts store pointers to
 * them. The fixture keeps the same pointers, so tests can tell by identity whether a renderer uses
 * a catalogue material or a copy. A derived fixture with its own SetUp has to call this one first.
 */
#pragma once
// A small hand-made catalogue installed in a fresh engine, for the card and effect tests.
#include <memory>

#include "catalogue/monster_data.h"
#include "catalogue/sprite_repository.h"
#include "support/catalogue_builder.h"
#include "support/harness.h"

namespace cs::testing {

class PresentationTest : public EngineTest {
  protected:
    static constexpr const char* kProp = "_Amount";
    CatalogueBuilder build;
    // Refers into build, so it must stay declared after it: members are initialized in declaration
    // order.
    Catalogue& cat = build.catalogue();
    std::shared_ptr<Material> plainMat, pulseMat, restartMat, yoyo3Mat, bgMat, frameMat;

    // The defaults describe a pass of 1 s from 0 to 1 and a delay of 0.5 s. The expected times in
    // the effect tests rest on them.
    static std::shared_ptr<EffectSettings> Settings(EffectSettings::LoopKind kind, int loops,
                                                    float duration = 1.f, float delay = 0.5f,
                                                    float from = 0.f, float to = 1.f) {
        auto s = std::make_shared<EffectSettings>();
        s->propertyName = kProp;
        s->loopType = kind;
        s->loopCount = loops;
        s->duration = duration;
        s->delayAfterAnimation = delay;
        s->startValue = from;
        s->endValue = to;
        return s;
    }
    void SetUp() override {
        plainMat = std::make_shared<Material>("shaders/sprite_default");
        pulseMat = std::make_shared<Material>("shaders/glow_pulse");
        // A known value in the shared material, so a test can notice an effect writing to it
        // instead of to its copy.
        pulseMat->SetFloat(kProp, 0.25f);
        restartMat = std::make_shared<Material>("shaders/sparkle");
        yoyo3Mat = std::make_shared<Material>("shaders/frost");
        bgMat = std::make_shared<Material>("shaders/background_gradient");
        frameMat = std::make_shared<Material>("shaders/frame_metal");

        using C = SpriteData::Category;
        using E = SpriteData::Element;
        // The id is appended as the last digit of the code point, so only single digits fit: id 1
        // gives "emoji:U+1F981".
        for (int id : {1, 2, 3})
            build.Monster(id, {.value = 40, .sprite = "emoji:U+1F98" + std::to_string(id)},
                          "Monster " + std::to_string(id));
        // No EffectData is set here, which makes id 0 the plain effect that gets no component.
        build.Part(C::ImgMaterial, 0, {.material = plainMat});
        build.Part(C::ImgMaterial, 1, {.material = pulseMat})->EffectData =
            Settings(EffectSettings::LoopKind::BackAndForth, -1);
        // 0.2 and 0.8 differ from the default ends, so a test can see that the configured values
        // are used.
        build.Part(C::ImgMaterial, 2, {.material = restartMat})->EffectData =
            Settings(EffectSettings::LoopKind::Restart, 2, 1.f, 0.5f, 0.2f, 0.8f);
        build.Part(C::ImgMaterial, 3, {.material = yoyo3Mat})->EffectData =
            Settings(EffectSettings::LoopKind::BackAndForth, 3, 1.f, 0.5f, 0.f, 1.f);
        build.Part(C::Background, 0, {.material = bgMat});
        build.Part(C::CardFrame, 1, {.sprite = "art/frames/metal.svg", .material = frameMat});
        build.Part(C::CardFrame, 2, {.sprite = "art/frames/wood.svg"});  // no material of its own
        build.Part(C::ExtraItem, 1, {.sprite = "emoji:🪙"});
        build.Part(C::ExtraItem, 5, {.sprite = "emoji:👛"})->bundle = SpriteData::Bundle{1, 5};
        build.Skill({.id = 10, .element = E::Fire, .skillName = "Flame", .power = 40, .mag = 0.5f});
        build.Skill({.id = 11, .element = E::Water, .skillName = "Splash", .power = 0, .mag = 0.5f});
        build.Skill({.id = 12, .element = E::Ice, .skillName = "Frost", .power = 70, .mag = 0.5f});
        // Position matters: the card tests expect Fire to show entry 1 and Ice entry 4, counted
        // from 0.
        build.SkillIcons(
            {"emoji:⭐", "emoji:🔥", "emoji:💧", "emoji:⚡", "emoji:❄️", "emoji:🪨", "emoji:🔮"});
        // The engine gets a copy of the catalogue, so parts added to build after this point don't
        // reach it.
        InstallCatalogue(engine, std::make_shared<const Catalogue>(cat));  // shares the records above
    }
};

}  // namespace cs::testing
