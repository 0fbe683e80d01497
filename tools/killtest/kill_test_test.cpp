// The kill test's own checks: a child that saves half a sale outside a scope, or a balance no
// player ever had, and dies there, is caught every time; the sell screen's sale is not.
#include "kill_test.h"

#include <gtest/gtest.h>

#include <ostream>

namespace cs::killtest {
namespace {

const World& SharedWorld() {
    static const World* world = [] {
        std::optional<World> w = LoadWorld(CS_CONTENT_DIR);
        return w ? new World(std::move(*w)) : nullptr;  // never freed: outlives every test
    }();
    return *world;
}

struct CheckerCase {
    const char* name;
    Action action;
    int kills;
    int half, mixed;  // faults each kill leaves
};
void PrintTo(const CheckerCase& c, std::ostream* os) {
    *os << c.name << " (" << Name(c.action) << ", " << c.kills << " kills)";
}

class KillCheckerTest : public ::testing::TestWithParam<CheckerCase> {};

TEST_P(KillCheckerTest, CountsEveryHalfActionAndStrayKey) {
    const CheckerCase& c = GetParam();
    KillOptions o;
    o.kills = c.kills;
    o.seed = 5;
    o.actions = {c.action};
    const KillFigures f = RunKillTest(SharedWorld(), o);
    for (const std::string& fault : f.faults) ::testing::Test::RecordProperty("fault", fault);
    EXPECT_EQ(f.total.kills, c.kills);
    EXPECT_EQ(f.total.broken, 0);
    EXPECT_EQ(f.total.corrupt, 0);
    EXPECT_EQ(f.total.half, c.half * c.kills);
    EXPECT_EQ(f.total.mixed, c.mixed * c.kills);
    EXPECT_EQ(f.faults.size(), static_cast<std::size_t>((c.half + c.mixed) * c.kills));
}

INSTANTIATE_TEST_SUITE_P(
    Planted, KillCheckerTest,
    ::testing::Values(
        // The balance saved, the process dead before the card list: the sale is half on disk.
        CheckerCase{"HalfSale", Action::PlantedHalfSale, 4, 1, 0},
        // A balance of neither before nor after: the key is mixed; the card list is still before.
        CheckerCase{"StrayBalance", Action::PlantedStrayValue, 4, 0, 1},
        // The sell screen's own sale, killed at random moments: whole or not at all.
        CheckerCase{"SellScreen", Action::Sale, 8, 0, 0}),
    [](const ::testing::TestParamInfo<CheckerCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cs::killtest
