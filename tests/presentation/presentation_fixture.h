#pragma once
// A small hand-made catalogue installed in a fresh engine, for the card and effect tests.
#include <memory>

#include "catalogue/monster_data.h"
#include "catalogue/sprite_repository.h"
#include "support/harness.h"

namespace cs::testing {

class PresentationTest : public EngineTest {
protected:
    static constexpr const char* kProp = "_Amount";
    Catalogue cat;
    std::shared_ptr<Material> plainMat, pulseMat, restartMat, yoyo3Mat, bgMat, frameMat;

    static std::shared_ptr<EffectSettings> Settings(EffectSettings::LoopKind kind, int loops, float duration = 1.f,
                                                    float delay = 0.5f, float from = 0.f, float to = 1.f) {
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
    static std::shared_ptr<SpriteData> Part(SpriteData::Category c, int id) {
        auto p = std::make_shared<SpriteData>();
        p->category = c;
        p->id = id;
        return p;
    }

    void SetUp() override {
        plainMat = std::make_shared<Material>("shaders/sprite_default");
        pulseMat = std::make_shared<Material>("shaders/glow_pulse");
        pulseMat->SetFloat(kProp, 0.25f);
        restartMat = std::make_shared<Material>("shaders/sparkle");
        yoyo3Mat = std::make_shared<Material>("shaders/frost");
        bgMat = std::make_shared<Material>("shaders/background_gradient");
        frameMat = std::make_shared<Material>("shaders/frame_metal");

        using C = SpriteData::Category;
        for (int id : {1, 2, 3}) {
            auto m = std::make_shared<MonsterData>();
            m->category = C::Img;
            m->id = id;
            m->sprite = "emoji:U+1F98" + std::to_string(id);
            m->monsterName = "Monster " + std::to_string(id);
            m->value = 40;
            cat.illustrations.push_back(m);
        }
        auto e0 = Part(C::ImgMaterial, 0);
        e0->material = plainMat;
        auto e1 = Part(C::ImgMaterial, 1);
        e1->material = pulseMat;
        e1->EffectData = Settings(EffectSettings::LoopKind::BackAndForth, -1);
        auto e2 = Part(C::ImgMaterial, 2);
        e2->material = restartMat;
        e2->EffectData = Settings(EffectSettings::LoopKind::Restart, 2, 1.f, 0.5f, 0.2f, 0.8f);
        auto e3 = Part(C::ImgMaterial, 3);
        e3->material = yoyo3Mat;
        e3->EffectData = Settings(EffectSettings::LoopKind::BackAndForth, 3, 1.f, 0.5f, 0.f, 1.f);
        cat.illustMats = {e0, e1, e2, e3};
        auto b0 = Part(C::Background, 0);
        b0->material = bgMat;
        cat.backgrounds = {b0};
        auto f1 = Part(C::CardFrame, 1);
        f1->sprite = "art/frames/metal.svg";
        f1->material = frameMat;
        auto f2 = Part(C::CardFrame, 2);
        f2->sprite = "art/frames/wood.svg";  // no material of its own
        cat.frames = {f1, f2};
        auto x1 = Part(C::ExtraItem, 1);
        x1->sprite = "emoji:🪙";
        auto x5 = Part(C::ExtraItem, 5);
        x5->sprite = "emoji:👛";
        x5->isFullImage = true;
        x5->mag = 1;
        x5->bonusMag = 5;
        cat.extraItems = {x1, x5};
        auto skill = [](int id, SpriteData::Element e, const char* name, int power) {
            auto s = std::make_shared<SkillData>();
            s->id = id;
            s->element = e;
            s->skillName = name;
            s->power = power;
            s->mag = 0.5f;
            return s;
        };
        cat.skills = {skill(10, SpriteData::Element::Fire, "Flame", 40), skill(11, SpriteData::Element::Water, "Splash", 0),
                      skill(12, SpriteData::Element::Ice, "Frost", 70)};
        cat.skillIcons = {"emoji:⭐", "emoji:🔥", "emoji:💧", "emoji:⚡", "emoji:❄️", "emoji:🪨", "emoji:🔮"};
        InstallCatalogue(engine, cat);
    }
};

}  // namespace cs::testing
