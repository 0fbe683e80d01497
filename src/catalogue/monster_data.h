#pragma once
// An illustration: the monster picture, its name and the skills a card of it may draw.
#include <string>

#include "catalogue/skill_data.h"
#include "catalogue/sprite_data.h"

namespace cs {

struct MonsterData : SpriteData {
    std::string monsterName;
    SkillList skills;  // candidate skills, in draw order
};

}  // namespace cs
