#pragma once
// A small catalogue made in a test, record by record: each call appends one record to its
// category's list, in call order, and returns it for whatever else the test sets on it.
//   CatalogueBuilder b;
//   b.Monster(1, {.value = 100, .elements = {E::Fire}}, "Dragon");
//   b.Part(C::ImgMaterial, 0, {.material = plain});
//   b.Skill({.id = 10, .skillName = "Flame", .mag = 0.5f});
//   Catalogue cat = b.catalogue();  // copies share the records
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/monster_data.h"
#include "catalogue/skill_data.h"
#include "catalogue/sprite_data.h"

namespace cs::testing {

class CatalogueBuilder {
  public:
    using Category = SpriteData::Category;
    using Element = SpriteData::Element;

    // What a record sets; a field left out keeps the record's own default.
    struct Fields {
        std::optional<int> value;
        std::optional<float> mag;
        std::optional<float> bonusMag;
        std::optional<std::vector<Element>> elements;
        std::optional<std::string> sprite;
        std::shared_ptr<Material> material;
    };

    // An illustration with its monster name.
    std::shared_ptr<MonsterData> Monster(int id, const Fields& f = {}, std::string name = {}) {
        auto m = std::make_shared<MonsterData>();
        m->monsterName = std::move(name);
        Fill(*m, Category::Img, id, f);
        cat_.illustrations.push_back(m);
        return m;
    }

    // A record of any category (an Img made here is a plain SpriteData, not a monster).
    std::shared_ptr<SpriteData> Part(Category category, int id, const Fields& f = {}) {
        auto p = std::make_shared<SpriteData>();
        Fill(*p, category, id, f);
        ListOf(category).push_back(p);
        return p;
    }

    std::shared_ptr<SkillData> Skill(SkillData skill) {
        auto s = std::make_shared<SkillData>(std::move(skill));
        cat_.skills.push_back(s);
        return s;
    }

    CatalogueBuilder& SkillIcons(std::vector<std::string> icons) {
        cat_.skillIcons = std::move(icons);
        return *this;
    }

    Catalogue& catalogue() { return cat_; }

  private:
    static void Fill(SpriteData& r, Category category, int id, const Fields& f) {
        r.category = category;
        r.id = id;
        if (f.value) r.value = *f.value;
        if (f.mag) r.mag = *f.mag;
        if (f.bonusMag) r.bonusMag = *f.bonusMag;
        if (f.elements) r.elements = *f.elements;
        if (f.sprite) r.sprite = *f.sprite;
        if (f.material) r.material = f.material;
    }

    SpriteList& ListOf(Category category) {
        switch (category) {
            case Category::Img:
                return cat_.illustrations;
            case Category::ImgMaterial:
                return cat_.illustMats;
            case Category::Background:
                return cat_.backgrounds;
            case Category::CardFrame:
                return cat_.frames;
            case Category::ExtraItem:
                break;
        }
        return cat_.extraItems;
    }

    Catalogue cat_;
};

}  // namespace cs::testing
