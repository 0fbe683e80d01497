#pragma once
// The loaded content: every part, extra item and skill record, the skill icons and the materials, with
// the lookups by id. Every lookup is a linear scan of one list taking the first record whose id matches,
// so a duplicated id always resolves to the earlier record.
#include <memory>
#include <string>
#include <vector>

#include "catalogue/card_data.h"
#include "catalogue/monster_data.h"
#include "catalogue/skill_data.h"
#include "catalogue/sprite_data.h"
#include "platform/core/material.h"

namespace cs {

class Catalogue {
  public:
    // Copies are shallow: they share the same record objects, as every holder of a record does.
    Catalogue() = default;

    SpriteList illustrations;  // Img; each a MonsterData
    SpriteList illustMats;     // ImgMaterial, with the plain effect 0
    SpriteList backgrounds;    // Background, with the plain background 0
    SpriteList frames;         // CardFrame
    SpriteList extraItems;     // ExtraItem
    SkillList skills;
    std::vector<std::string> skillIcons;               // one picture per element, at the element's value
    std::vector<std::shared_ptr<Material>> materials;  // every named material the records use

    // The list of a category; an empty list for a value outside 0-4.
    const SpriteList& ListOf(SpriteData::Category category) const;
    // The record of that category and id, shared; null when it is not listed.
    SpriteDataPtr Find(SpriteData::Category category, int id) const;
    // The same record without sharing it, for a look that does not keep it.
    const SpriteData* FindRecord(SpriteData::Category category, int id) const;
    // The named material of the records' "material" fields; null when no record names it.
    std::shared_ptr<Material> FindMaterial(const std::string& name) const;
    // The illustration with that id as a monster; null when it is not listed or not a MonsterData.
    std::shared_ptr<const MonsterData> FindMonster(int id) const;

    // Field lookups: an empty picture name or a null material when the id is not listed (a content error)
    // or the record has none.
    const std::string& getIllustrationByID(int id) const;
    const std::string& getMonsterName(int id) const;  // empty too when the record is no MonsterData
    // The effect's material.
    const std::shared_ptr<Material>& getIllustMatByID(int id) const;
    // How the effect's material is animated; null when it is not listed or its material is static.
    std::shared_ptr<const EffectSettings> getIllustMatEffectScript(int id) const;
    // The background's material (the background is drawn by its material alone).
    const std::shared_ptr<Material>& getBackgroundByID(int id) const;
    // The frame's picture.
    const std::string& getFrameByID(int id) const;
    const std::shared_ptr<Material>& getFrameMatByID(int id) const;  // null: the frame keeps its material
    SpriteDataPtr getExtraItemByID(int id) const;                    // null when not listed
    SkillDataPtr getSkillByID(int id) const;                         // null when not listed
    // Elements Fire..Mystic give their own icon, Normal and any other value icon 0.
    const std::string& getSkillIcon(SpriteData::Element element) const;

    // The base price of the card's parts (pricing.h's CalculateCardPrice), without skill bonuses.
    int CalculateCardPrice(const CardData& data) const;
    // One multiplication step of the price (pricing.h's MagValue).
    static int MagValue(int pre_price, const SpriteData& imgData, const SpriteData& targetData);

    // Problems of a stored card against this catalogue (unknown part or skill ids), one line each.
    std::vector<std::string> CardProblems(const CardData& card) const;

    // Records whose recipe and usage links point at each other: the links are cleared when the last
    // catalogue sharing them goes, so that the cycles do not keep the records alive.
    void OwnLinks(std::vector<std::shared_ptr<SpriteData>> records);

  private:
    struct RecordLinks {
        std::vector<std::shared_ptr<SpriteData>> records;
        RecordLinks() = default;
        RecordLinks(const RecordLinks&) = delete;
        RecordLinks& operator=(const RecordLinks&) = delete;
        ~RecordLinks();
    };
    std::shared_ptr<RecordLinks> links_;
};

}  // namespace cs
