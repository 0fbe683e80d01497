// The odds shown for a pack: computed from the draw's own weights and walk, shown with one
// decimal adding up to 100.0%, and borne out by the draw itself.
#include <gtest/gtest.h>

#include <numeric>

#include "packs/cardpack_definition.h"
#include "packs/cardpack_odds.h"
#include "packs_fixture.h"

namespace cs::testing {
namespace {

struct ChanceCase {
    const char* name;
    std::vector<float> weights;
    std::vector<double> chances;
};
void PrintTo(const ChanceCase& c, std::ostream* os) {
    *os << c.name;
}

class Chances : public ::testing::TestWithParam<ChanceCase> {};

TEST_P(Chances, AreEachEntrysShareOfTheDrawnRange) {
    const ChanceCase& c = GetParam();
    const std::vector<double> got = EntryChances(Weights(c.weights));
    ASSERT_EQ(got.size(), c.chances.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.chances[i], 1e-9) << i;
}

INSTANTIATE_TEST_SUITE_P(Odds, Chances,
                         ::testing::Values(ChanceCase{"Relative", {1, 3}, {0.25, 0.75}},
                                           ChanceCase{"AllZeroDealsTheFirst", {0, 0, 0}, {1, 0, 0}},
                                           ChanceCase{"ZeroWeightEntryNever", {2, 0, 2}, {0.5, 0, 0.5}},
                                           ChanceCase{"Single", {7}, {1}}, ChanceCase{"Empty", {}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
    const char* name;
    std::vector<double> chances;
    std::vector<std::string> shown;
};
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class Percent : public ::testing::TestWithParam<TextCase> {};

TEST_P(Percent, OneDecimalAddingUpToAHundred) {
    EXPECT_EQ(PercentTexts(GetParam().chances), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Odds, Percent,
    ::testing::Values(
        TextCase{"Exact", {0.25, 0.75}, {"25.0%", "75.0%"}},
        // 33.3 x 3 would show 99.9%: the largest remainder takes the missing tenth (the first on a tie).
        TextCase{"Thirds", {1.0 / 3, 1.0 / 3, 1.0 / 3}, {"33.4%", "33.3%", "33.3%"}},
        TextCase{"SixSevenths", {6.0 / 7, 1.0 / 7}, {"85.7%", "14.3%"}},
        TextCase{"Sevenths",
                 std::vector<double>(7, 1.0 / 7),
                 {"14.3%", "14.3%", "14.3%", "14.3%", "14.3%", "14.3%", "14.2%"}},
        TextCase{"Certain", {1, 0}, {"100.0%", "0.0%"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OddsCategories, SumTheEntriesOfEachKindInTheJoinedPools) {
    auto part = [](C c) {
        auto s = std::make_shared<SpriteData>();
        s->category = c;
        return SpriteDataPtr(s);
    };
    const Cardpack::Pool joined{{part(C::Img), 2}, {part(C::Img), 2}, {part(C::ExtraItem), 4}};
    const auto by = CategoryChances(joined);
    EXPECT_DOUBLE_EQ(by[0], 0.5);
    EXPECT_DOUBLE_EQ(by[4], 0.5);
    EXPECT_DOUBLE_EQ(by[1] + by[2] + by[3], 0.0);
}

// 100,000 draws from each pool of a shipped pack fall as its odds say: a chi-square test with a
// fixed seed, bounded at the 0.1% critical value for the pool's degrees of freedom (so a wrong
// walk, a wrong join or odds from other weights fail it, and chance alone practically never does).
class ShippedOdds : public PacksTest {};

double ChiSquareCritical999(int dof) {
    // Wilson-Hilferty: chi2_p ~ k (1 - 2/(9k) + z sqrt(2/(9k)))^3, z(0.999) = 3.0902.
    const double k = dof, z = 3.0902;
    return k * std::pow(1.0 - 2.0 / (9 * k) + z * std::sqrt(2.0 / (9 * k)), 3);
}

TEST_F(ShippedOdds, HundredThousandDrawsMatchTheShownOdds) {
    CardpackLoad load = LoadCardpacks(CS_CONTENT_DIR, ShippedCatalogue());
    ASSERT_FALSE(load.packs.empty());
    const CardpackDefinition& def = load.packs.front();
    Cardpack& pack = MakePack();
    pack.ApplyDefinition(def);
    constexpr int kDraws = 100000;
    const std::vector<std::pair<const char*, Cardpack::Pool>> pools{{"cardImgs", pack.cardImgs},
                                                                    {"cardImgMats", pack.cardImgMats},
                                                                    {"cardBackgrounds", pack.cardBackgrounds},
                                                                    {"cardFrames", pack.cardFrames},
                                                                    {"all pools", pack.AllPools()}};
    for (const auto& [name, pool] : pools) {
        const std::vector<double> odds = EntryChances(pool);
        std::vector<int> seen(pool.size(), 0);
        for (int i = 0; i < kDraws; ++i) {
            SpriteDataPtr drawn = pack.DrawCardFromSpecificPool(pool);
            // Entries are told apart by position: the same record may stand twice.
            size_t at = 0;
            while (at < pool.size() && pool[at].content != drawn) ++at;
            ASSERT_LT(at, pool.size());
            ++seen[at];
        }
        double chi = 0;
        int dof = -1;
        for (size_t i = 0; i < pool.size(); ++i) {
            const double expected = odds[i] * kDraws;
            if (expected <= 0) {
                EXPECT_EQ(seen[i], 0) << name << " entry " << i << " has no chance but was dealt";
                continue;
            }
            chi += (seen[i] - expected) * (seen[i] - expected) / expected;
            ++dof;
        }
        ASSERT_GT(dof, 0) << name;
        EXPECT_LT(chi, ChiSquareCritical999(dof))
            << def.name << " " << name << ": " << dof << " degrees of freedom";
    }
}

}  // namespace
}  // namespace cs::testing
