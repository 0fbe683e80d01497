#pragma once
// One skill a card can carry.
#include <memory>
#include <string>
#include <vector>

#include "catalogue/sprite_data.h"

namespace cs {

struct SkillData {
    int id = 0;
    SpriteData::Element element = SpriteData::Element::Normal;  // chooses the icon
    std::string skillName;
    int power = 0;        // shown on the card; cards order their skills by it
    int threshold = 0;    // card-maker candidate only when the parts' price reaches it
    float mag = 0.0f;     // bonus factor on the illustration's value
    int probability = 0;  // weight in the card maker's draw
};

using SkillDataPtr = std::shared_ptr<const SkillData>;
using SkillList = std::vector<SkillDataPtr>;

}  // namespace cs
