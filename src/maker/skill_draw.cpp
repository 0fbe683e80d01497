/*
 * Draws up to two entries by weight, working on a copy so that the caller's list stays whole.
 */
#include "maker/skill_draw.h"

#include <algorithm>

namespace cs {

SkillList DrawSkills(const SkillList& filtered, const SkillRoll& roll) {
    SkillList pool = filtered;
    SkillList result;
    for (int pick = 0; pick < 2; ++pick) {
        int total = 0;
        for (const SkillDataPtr& s : pool) total += s->probability;
        if (total == 0) break;
        const int r = roll(total);
        int running = 0;
        for (auto it = pool.begin(); it != pool.end(); ++it) {
            running += (*it)->probability;
            // With weights 10, 30, 60 and r = 35 the sum goes 10, 40, so the second is taken; the
            // next roll is out of 70.
            if (running >= r) {
                result.push_back(*it);
                pool.erase(it);
                break;
            }
        }
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const SkillDataPtr& a, const SkillDataPtr& b) { return a->power < b->power; });
    return result;
}

}  // namespace cs
