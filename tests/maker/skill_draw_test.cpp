// The weighted skill draw at its boundaries, with the numbers rolled given by each case.
#include "maker/skill_draw.h"

#include <gtest/gtest.h>

#include <deque>

#include "support/case_name.h"

namespace cs::testing {
namespace {

struct DrawCase {
    std::string name;
    std::vector<std::pair<int, int>> skills;  // (weight, power); the skill's id is its position + 1
    std::vector<int> rolls;                   // r of each pick, in order
    std::vector<int> want;                    // ids drawn, in stored order
    std::vector<int> totals;                  // the totals the picks roll against
};

void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.name;
}

class SkillDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(SkillDraw, PicksWhereTheRunningSumReachesTheRoll) {
    const DrawCase& c = GetParam();
    SkillList pool;
    for (size_t i = 0; i < c.skills.size(); ++i) {
        auto s = std::make_shared<SkillData>();
        s->id = static_cast<int>(i) + 1;
        s->probability = c.skills[i].first;
        s->power = c.skills[i].second;
        pool.push_back(s);
    }
    std::deque<int> rolls(c.rolls.begin(), c.rolls.end());
    std::vector<int> totals;
    const SkillList drawn = DrawSkills(pool, [&](int total) {
        totals.push_back(total);
        EXPECT_FALSE(rolls.empty()) << "more picks than the case rolls for";
        const int r = rolls.empty() ? 0 : rolls.front();
        if (!rolls.empty()) rolls.pop_front();
        return r;
    });
    std::vector<int> ids;
    for (const SkillDataPtr& s : drawn) ids.push_back(s->id);
    EXPECT_EQ(ids, c.want);
    EXPECT_EQ(totals, c.totals);
    EXPECT_EQ(pool.size(), c.skills.size()) << "the caller's list is not changed";
}

// Weights 3 and 2 (equal powers, so the stored order is the pick order): r 0 to 3 take the first
// skill, only 4 the second; the second pick then rolls against the weight left.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, SkillDraw,
    ::testing::Values(DrawCase{"Weights3And2Roll0", {{3, 1}, {2, 1}}, {0, 0}, {1, 2}, {5, 2}},
                      DrawCase{"Weights3And2Roll1", {{3, 1}, {2, 1}}, {1, 0}, {1, 2}, {5, 2}},
                      DrawCase{"Weights3And2Roll2", {{3, 1}, {2, 1}}, {2, 0}, {1, 2}, {5, 2}},
                      DrawCase{"Weights3And2Roll3", {{3, 1}, {2, 1}}, {3, 0}, {1, 2}, {5, 2}},
                      DrawCase{"Weights3And2Roll4", {{3, 1}, {2, 1}}, {4, 0}, {2, 1}, {5, 3}},
                      DrawCase{"OnlyTwoOfThreePicked", {{1, 5}, {1, 6}, {1, 7}}, {2, 1}, {1, 2}, {3, 2}},
                      DrawCase{"WeightZeroFirstTakenByRollZero", {{0, 1}, {4, 2}}, {0, 3}, {1, 2}, {4, 4}},
                      DrawCase{"WeightZeroLaterNeverTaken", {{4, 1}, {0, 2}}, {3}, {1}, {4}},
                      DrawCase{"AllWeightsZero", {{0, 1}, {0, 2}}, {}, {}, {}},
                      DrawCase{"EmptyPool", {}, {}, {}, {}}, DrawCase{"OneSkill", {{7, 3}}, {6}, {1}, {7}},
                      DrawCase{
                          "HigherPowerPickedFirstStoredLast", {{1, 40}, {1, 10}}, {0, 0}, {2, 1}, {2, 1}},
                      DrawCase{"EqualPowersKeepPickOrder", {{1, 9}, {2, 9}}, {2, 0}, {2, 1}, {3, 1}}),
    ByName());

}  // namespace
}  // namespace cs::testing
