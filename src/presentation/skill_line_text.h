#pragma once
// What one skill line of a card says, shared by the world and the interface text blocks.
#include <string>

#include "catalogue/skill_data.h"

namespace cs {

struct SkillLineText {
    std::string name;
    std::string icon;   // picture name
    std::string power;  // digits, or a single space for a power of 0
};

// The line for a skill id, read from the repository; nothing when the id is not in the catalogue
// (a content error, logged once here).
bool DescribeSkill(int skillId, SkillLineText& out);

}  // namespace cs
