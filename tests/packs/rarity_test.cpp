// A dealt part's look by its weight in the pack: the band a weight falls in and a part's weight as
// the sum of its entries (tests/menu/pack_opening_screen_test.cpp shows the looks on screen).
#include "packs/rarity.h"

#include <gtest/gtest.h>

#include <ostream>

#include "packs_fixture.h"

namespace cs::testing {
namespace {

using B = RarityBand;

// `bands` is written as {rare, veryRare}: each number is the highest weight that still belongs to
// its band.
struct BandCase {
    const char* name;
    RarityBands bands;
    float weight;
    RarityBand band;
};
void PrintTo(const BandCase& c, std::ostream* os) {
    *os << c.name;
}

class Bands : public ::testing::TestWithParam<BandCase> {};

// Both limits are inclusive and the rarest match wins: with {3, 1.5} a weight of 1.5 lies under
// both limits and counts as very rare.
TEST_P(Bands, AWeightFallsInTheRarestBandThatHoldsIt) {
    EXPECT_EQ(BandOf(GetParam().weight, GetParam().bands), GetParam().band);
}

// The cases sit on and just beside each limit: 3.01 is common, 3 and 1.51 are rare, 1.5 is very
// rare. A negative limit switches its band off, since even a weight of 0 stays above it; an empty
// {} does so for both, which makes everything common. A limit of 0 is still in force, but 0.1 is
// already too heavy for it.
INSTANTIATE_TEST_SUITE_P(Weights, Bands,
                         ::testing::Values(BandCase{"AboveRareIsCommon", {3.f, 1.5f}, 3.01f, B::Common},
                                           BandCase{"AtRareIsRare", {3.f, 1.5f}, 3.f, B::Rare},
                                           BandCase{"BetweenIsRare", {3.f, 1.5f}, 1.51f, B::Rare},
                                           BandCase{"AtVeryRareIsVeryRare", {3.f, 1.5f}, 1.5f, B::VeryRare},
                                           BandCase{"ZeroIsVeryRare", {3.f, 1.5f}, 0.f, B::VeryRare},
                                           BandCase{"NoBandsAllCommon", {}, 0.f, B::Common},
                                           BandCase{"OnlyRareSet", {2.f, -1.f}, 0.5f, B::Rare},
                                           BandCase{"OnlyVeryRareSet", {-1.f, 1.f}, 2.f, B::Common},
                                           BandCase{
                                               "VeryRareAtZeroTakesOnlyZero", {2.f, 0.f}, 0.1f, B::Rare}),
                         [](const auto& info) { return std::string(info.param.name); });

// A part is matched by category and id together. Illustration 1 gets 2 + 0.5 = 2.5, and the
// background with the same id keeps its own 5. A part with no entry weighs 0.
TEST(PartWeight, SumsEveryEntryOfThePartAndOnlyOfIt) {
    const Catalogue& cat = ShippedCatalogue();
    const std::vector<CardPackContent> entries = {{cat.Find(C::Img, 1), 2.f},
                                                  {cat.Find(C::Background, 1), 5.f},
                                                  {cat.Find(C::Img, 1), 0.5f},
                                                  {cat.Find(C::Img, 2), 7.f}};
    EXPECT_FLOAT_EQ(WeightIn(entries, *cat.Find(C::Img, 1)), 2.5f) << "both entries deal it";
    EXPECT_FLOAT_EQ(WeightIn(entries, *cat.Find(C::Background, 1)), 5.f) << "the same id of another kind";
    EXPECT_FLOAT_EQ(WeightIn(entries, *cat.Find(C::Img, 3)), 0.f);
}

TEST(PartWeight, APackGivesEachDealtPartTheBandOfItsWeight) {
    Cardpack pack;
    const Catalogue& cat = ShippedCatalogue();
    pack.cardImgs = {{cat.Find(C::Img, 1), 8.f}, {cat.Find(C::Img, 2), 1.f}};
    pack.cardFrames = {{cat.Find(C::CardFrame, 2), 3.f}};
    pack.extraItems = {{cat.Find(C::Img, 2), 1.f}};  // a second way to the same illustration: weight 2
    pack.rarity = {3.f, 1.5f};
    const SpriteList dealt = {cat.Find(C::Img, 1), cat.Find(C::Img, 2), cat.Find(C::CardFrame, 2)};
    // The result runs parallel to `dealt`. Illustration 1 weighs 8, above 3, so it is common.
    // Illustration 2 weighs 1 + 1 = 2 over two pools and is rare; either entry alone would make it
    // very rare. The frame sits exactly on the limit of 3.
    EXPECT_EQ(pack.BandsOf(dealt), (std::vector<RarityBand>{B::Common, B::Rare, B::Rare}));
    pack.rarity = {};
    EXPECT_EQ(pack.BandsOf(dealt), (std::vector<RarityBand>{B::Common, B::Common, B::Common}));
}

}  // namespace
}  // namespace cs::testing
