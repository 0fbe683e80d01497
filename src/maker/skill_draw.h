#pragma once
// The card maker's weighted skill draw, apart from where its random numbers come from.
#include <functional>

#include "catalogue/skill_data.h"

namespace cs {

// The number r of one pick: an integer from 0 to total - 1.
using SkillRoll = std::function<int(int total)>;

// At most two picks from a copy of `filtered`. A pick sums the pool's weights (none when the sum is
// 0), rolls r and takes the first skill at which the running sum reaches r (running >= r: r = 0
// takes the first skill whatever its weight); the pick leaves the pool. The result is ordered by
// ascending power, equal powers in pick order.
SkillList DrawSkills(const SkillList& filtered, const SkillRoll& roll);

}  // namespace cs
