/*
 * Turns a skill id into the texts of one card line, leaving `out` untouched on failure.
 */
#include "presentation/skill_line_text.h"

#include "catalogue/sprite_repository.h"
#include "platform/core/log.h"

namespace cs {

bool DescribeSkill(int skillId, SkillLineText& out) {
    SpriteRepository* repo = SpriteRepository::Instance();
    // A missing repository ends in the same error as an unknown id, so `repo` is non-null below.
    SkillDataPtr skill = repo ? repo->getSkillByID(skillId) : nullptr;
    if (!skill) {
        Log::Error("Card text: skill " + std::to_string(skillId) + " is not in the catalogue");
        return false;
    }
    out.name = skill->skillName;
    out.icon = repo->getSkillIcon(skill->element);
    out.power = skill->power == 0 ? std::string(" ") : std::to_string(skill->power);
    return true;
}

}  // namespace cs
