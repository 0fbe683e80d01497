// The weighted draw: the walk's boundaries, the pools' order within a pack, the all-pools join,
// and what a pack adds to the inventory.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "packs_fixture.h"

namespace cs::testing {
namespace {

// Checks how a pack picks parts by weight, first as plain arithmetic and then through a whole
// pack. The table cases hand PickIndex a fixed r, so the boundaries are tested without randomness,
// and the total is tested beside it because both must round alike. The later tests fill a pack's
// pools and counts by hand and draw from it. Those that open the pack start the managers first,
// since opening also adds the dealt parts to the player's inventory.
struct WalkCase {
    const char* name;
    std::vector<float> weights;
    float r;
    int picked;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WalkCase; failures then print the case's name.
void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

class Walk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(Walk, DealsTheFirstEntryWhoseRunningSumReachesR) {
    // An entry is dealt once the running sum is equal to or above r. With weights 2, 0, 3 the sums
    // are 2, 2, 5: r = 2 stops at entry 0, while r = 2.001 passes both sums of 2 and stops at
    // entry 2.
    const WalkCase& c = GetParam();
    EXPECT_EQ(Cardpack::PickIndex(Weights(c.weights), c.r), c.picked);
}

// The lambda turns each name into part of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cardpack, Walk,
    ::testing::Values(
        WalkCase{"OneAndOne_RZero", {1, 1}, 0.f, 0}, WalkCase{"OneAndOne_RJustBelowOne", {1, 1}, 0.999f, 0},
        WalkCase{"OneAndOne_ROneExactly", {1, 1}, 1.f, 0},
        WalkCase{"OneAndOne_RJustAboveOne", {1, 1}, std::nextafter(1.f, 2.f), 1},
        WalkCase{"OneAndOne_RTotal", {1, 1}, 2.f, 1}, WalkCase{"AllZero_RZero", {0, 0, 0}, 0.f, 0},
        WalkCase{"ZeroWeightFirst_RZero", {0, 5}, 0.f, 0},
        WalkCase{"ZeroWeightFirst_RAboveZero", {0, 5}, 0.001f, 1},
        WalkCase{"ZeroWeightInside_SkippedAtItsBoundary", {2, 0, 3}, 2.f, 0},
        WalkCase{"ZeroWeightInside_JustPast", {2, 0, 3}, 2.001f, 2}, WalkCase{"Empty", {}, 0.f, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CardpackTotal, SumsInListOrderInSinglePrecision) {
    EXPECT_EQ(Cardpack::CalculateTotalProbability({}), 0.f);
    // 1e8 + 1 + 1 in floats stays 1e8 in this order: the draw's running sums round the same way.
    const Cardpack::Pool p = Weights({1e8f, 1.f, 1.f});
    // Neighbouring floats near 1e8 are 8 apart, so each added 1 is rounded away. A total summed in
    // double would be 100000002, which no float running sum here reaches.
    EXPECT_EQ(Cardpack::CalculateTotalProbability(p), 1e8f);
    EXPECT_EQ(Cardpack::PickIndex(p, Cardpack::CalculateTotalProbability(p)), 0)
        << "the last running sum equals the total, so r = total is always dealt";
}

class Draw : public PacksTest {};

TEST_F(Draw, AllZeroWeightsDealTheFirstEntryEveryTime) {
    Cardpack& pack = MakePack();
    // The weights total 0, and at r = 0 the first running sum, also 0, already reaches it.
    const Cardpack::Pool pool = Pool(C::Img, {{4, 0}, {5, 0}, {6, 0}});
    for (int i = 0; i < 200; ++i) {
        SpriteDataPtr p = pack.DrawCardFromSpecificPool(pool);
        ASSERT_TRUE(p) << "a list of zero weights still deals";
        ASSERT_EQ(p->id, 4);
    }
}

TEST_F(Draw, AnEmptyPoolDealsNothing) {
    Cardpack& pack = MakePack();
    EXPECT_EQ(pack.DrawCardFromSpecificPool({}), nullptr);
    EXPECT_EQ(pack.DrawCardFromAllPools(), nullptr);
}

TEST_F(Draw, AllPoolsJoinInPoolOrderWithoutScaling) {
    Cardpack& pack = MakePack();
    pack.cardImgs = Pool(C::Img, {{1, 3}});
    pack.cardImgMats = Pool(C::ImgMaterial, {{2, 1}});
    pack.cardBackgrounds = Pool(C::Background, {{3, 1}});
    pack.cardFrames = Pool(C::CardFrame, {{4, 1}});
    pack.extraItems = Pool(C::ExtraItem, {{1, 2}, {2, 2}});
    const Cardpack::Pool all = pack.AllPools();
    // Ids repeat between categories (1 and 2 each occur twice here), so only the pair identifies
    // an entry.
    std::vector<std::pair<C, int>> order;
    for (auto& e : all) order.emplace_back(e.content->category, e.content->id);
    EXPECT_EQ(order, (std::vector<std::pair<C, int>>{{C::Img, 1},
                                                     {C::ImgMaterial, 2},
                                                     {C::Background, 3},
                                                     {C::CardFrame, 4},
                                                     {C::ExtraItem, 1},
                                                     {C::ExtraItem, 2}}));
    // 3 + 1 + 1 + 1 + 2 + 2 = 10, so the image keeps 3 chances in 10 however many pools are
    // joined.
    EXPECT_EQ(Cardpack::CalculateTotalProbability(all), 10.f) << "each pool's weights taken as they stand";
}

// Counts 2, 1, 1, 1, 1 with every pool holding its own kind: six parts, the pools in order, and
// extra items only from the all-pools draw at the end.
TEST_F(Draw, APackDealsItsPoolsInOrderThenTheAllPoolsDraws) {
    PlayerInventory& inv = StartManagers(0);
    Cardpack& pack = MakePack();
    pack.ImgCnt = 2;
    pack.EffectCnt = pack.BackgroundCnt = pack.FrameCnt = pack.FromAllCnt = 1;
    pack.cardImgs = Pool(C::Img, {{1, 1}, {4, 1}});
    pack.cardImgMats = Pool(C::ImgMaterial, {{1, 1}});
    pack.cardBackgrounds = Pool(C::Background, {{2, 1}});
    pack.cardFrames = Pool(C::CardFrame, {{3, 1}});
    // The joined weights are 2 + 1 + 1 + 1 + 1000 = 1005, so an all-pools draw gives the item
    // about 99.5% of the time.
    pack.extraItems = Pool(C::ExtraItem, {{1, 1000}});
    for (int run = 0; run < 20; ++run) {
        const SpriteList parts = pack.OpenCardPack();
        // This must stop the test on a short list, because the range below reads five kinds
        // without checking.
        ASSERT_EQ(parts.size(), 6u);
        std::vector<C> kinds;
        for (auto& p : parts) kinds.push_back(p->category);
        // The sixth part is left out of the comparison, as its kind is up to chance.
        const std::vector<C> want{C::Img, C::Img, C::ImgMaterial, C::Background, C::CardFrame};
        EXPECT_EQ(std::vector<C>(kinds.begin(), kinds.begin() + 5), want);
    }
    EXPECT_GT(inv.GetCountPlayerHas(*Part(C::ExtraItem, 1)), 0)
        << "the heavy item pool wins some all-pools draws";
}

TEST_F(Draw, APartDealtTwiceCountsTwo) {
    PlayerInventory& inv = StartManagers(0);
    Cardpack& pack = MakePack();
    pack.ImgCnt = 2;
    // A pool of one entry makes the duplicate certain, whatever r is drawn.
    pack.cardImgs = Pool(C::Img, {{5, 1}});
    const SpriteList parts = pack.OpenCardPack();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], parts[1]);
    EXPECT_EQ(inv.GetCountPlayerHas(*Part(C::Img, 5)), 2);
    // The saved map goes from part id to count, so the duplicate raises one entry to 2.
    EXPECT_EQ(store->Load<IntMap>("ownImage", {}), (IntMap{{5, 2}})) << "saved at once";
}

TEST_F(Draw, CountsOfZeroOrBelowDrawNothingAndAnEmptyPoolIsSkipped) {
    StartManagers(0);
    Cardpack& pack = MakePack();
    pack.ImgCnt = -3;
    pack.EffectCnt = 0;
    pack.FrameCnt = 2;  // its pool is empty: content refuses this, the draw skips it
    // These two pools hold parts, so only their counts of -3 and 0 can keep them out of the
    // result.
    pack.cardImgs = Pool(C::Img, {{1, 1}});
    pack.cardImgMats = Pool(C::ImgMaterial, {{1, 1}});
    pack.BackgroundCnt = 1;
    pack.cardBackgrounds = Pool(C::Background, {{2, 1}});
    const SpriteList parts = pack.OpenCardPack();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0]->category, C::Background);
}

}  // namespace
}  // namespace cs::testing
