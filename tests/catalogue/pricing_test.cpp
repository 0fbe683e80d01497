// The card price rule on small hand-built catalogues.
#include "catalogue/pricing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "catalogue/catalogue.h"
#include "platform/core/log.h"
#include "support/catalogue_builder.h"

namespace cs {
namespace {

using testing::CatalogueBuilder;

using C = SpriteData::Category;
using E = SpriteData::Element;

// Illustration 100 {Fire}; effect 50 x1.0/x1.2 {Fire}; background 20 x1.0 {Water}; frame 10 x1.1/x1.3 {}.
class WorkedCard : public ::testing::Test {
  protected:
    void SetUp() override {
        // The illustration's own multipliers must never be used: make them absurd.
        build.Monster(1, {.value = 100, .mag = 9.0f, .bonusMag = 9.0f, .elements = {{E::Fire}}});
        // Shares Fire with the illustration, so 1.2 applies. The background's Water and the
        // frame's empty list share nothing, so those parts use their plain 1.0 and 1.1.
        build.Part(C::ImgMaterial, 2, {.value = 50, .mag = 1.0f, .bonusMag = 1.2f, .elements = {{E::Fire}}});
        build.Part(C::Background, 3, {.value = 20, .mag = 1.0f, .bonusMag = 1.2f, .elements = {{E::Water}}});
        build.Part(C::CardFrame, 4, {.value = 10, .mag = 1.1f, .bonusMag = 1.3f, .elements = {{}}});
        build.Skill({.id = 10, .mag = 0.3f});
        build.Skill({.id = 11, .mag = 1.5f});
        card.image = 1;
        card.imageMat = 2;
        card.background = 3;
        card.frame = 4;
    }
    // build must stay above cat: members are initialised in declaration order, and cat refers to
    // the catalogue that build returns.
    CatalogueBuilder build;
    Catalogue& cat = build.catalogue();
    CardData card;
};

// Each part's value joins the running total before its multiplier applies: (100 + 50) x 1.2 = 180,
// (180 + 20) x 1.0 = 200, (200 + 10) x 1.1 = 231.
TEST_F(WorkedCard, BasePriceCompoundsEffectThenBackgroundThenFrame) {
    const SpriteData& img = *cat.illustrations[0];
    EXPECT_EQ(MagValue(150, img, *cat.illustMats[0]), 180);
    EXPECT_EQ(MagValue(200, img, *cat.backgrounds[0]), 200);
    EXPECT_EQ(MagValue(210, img, *cat.frames[0]), 231);
    EXPECT_EQ(cat.CalculateCardPrice(card), 231);
    EXPECT_EQ(CalculateCardPrice(cat, card), 231);
}

TEST_F(WorkedCard, BasePriceDoesNotChangeTheCard) {
    const CardData before = card;
    (void)cat.CalculateCardPrice(card);
    EXPECT_EQ(card, before);
}

TEST_F(WorkedCard, SkillBonusesAddToTheStoredPrice) {
    card.price = cat.CalculateCardPrice(card);
    card.skills = std::vector<int>{10, 11};
    // A bonus is a share of the illustration's value 100, not of the card price: 0.3 gives 30 and
    // 1.5 gives 150, so 231 + 30 + 150 = 411.
    EXPECT_EQ(SkillBonus(*cat.skills[0], *cat.illustrations[0]), 30);
    EXPECT_EQ(SkillBonus(*cat.skills[1], *cat.illustrations[0]), 150);
    EXPECT_EQ(PriceWithSkillBonuses(cat, card), 411);
    EXPECT_EQ(card.price, 231);  // the caller stores the result
}

TEST_F(WorkedCard, SkillCountDecidesTheBonuses) {
    card.price = 231;
    struct Case {
        std::optional<std::vector<int>> skills;
        int expected;
    };
    // No list and an empty list both mean no bonus. The order of two skills does not matter, and a
    // third adds nothing: 10, 11, 11 gives 411, not 561.
    const Case cases[] = {
        {std::nullopt, 231},
        {std::vector<int>{}, 231},
        {std::vector<int>{11}, 381},
        {std::vector<int>{11, 10}, 411},
        {std::vector<int>{10, 11, 11}, 411},  // beyond the second is ignored
    };
    for (const Case& c : cases) {
        card.skills = c.skills;
        EXPECT_EQ(PriceWithSkillBonuses(cat, card), c.expected);
    }
}

TEST_F(WorkedCard, FirstRecordWinsForDuplicatedIds) {
    // Same id as the effect from SetUp. Choosing this record would make the first step (100 +
    // 5000) x 3.0 = 15300 instead of 180.
    build.Part(C::ImgMaterial, 2, {.value = 5000, .mag = 3.0f, .bonusMag = 3.0f, .elements = {{E::Fire}}});
    EXPECT_EQ(cat.CalculateCardPrice(card), 231);
}

TEST_F(WorkedCard, MissingPartIsLoggedAndSkipped) {
    LogCapture log;
    card.frame = 99;
    // The missing frame adds neither value nor multiplier, so the total stays where the background
    // left it.
    EXPECT_EQ(cat.CalculateCardPrice(card), 200);
    EXPECT_TRUE(log.Contains("Card part not found: CardFrame 99", LogLevel::Error));
}

TEST(MagValue, HalfwayProductsGoToTheEvenInteger) {
    struct Case {
        float mag;
        int pre;
        int expected;
    };
    // Exact halves go to the even neighbour: 1.25 x 2 = 2.5 gives 2, 1.25 x 6 = 7.5 gives 8, and
    // -4.5 gives -4. 1.2 x 7 = 8.4 is no half and goes to the nearest integer.
    const Case cases[] = {
        {1.25f, 2, 2}, {1.25f, 6, 8}, {1.5f, 3, 4}, {1.5f, 1, 2}, {0.5f, 1, 0},   {0.5f, 3, 2},
        {1.5f, 5, 8},  {1.2f, 7, 8},  {1.1f, 5, 6}, {1.0f, 0, 0}, {1.5f, -3, -4}, {1.25f, -2, -2},
    };
    const SpriteData img;
    for (const Case& c : cases) {
        SpriteData target;
        target.mag = c.mag;
        EXPECT_EQ(MagValue(c.pre, img, target), c.expected) << c.mag << " x " << c.pre;
    }
}

TEST(MagValue, ProductIsSinglePrecision) {
    // 1.1f * 5 in double is 5.5000001..., which rounds to 6 either way; 1.1f * 15 is 16.5000004 in double
    // but exactly 16.5f in single precision, which rounds to 16.
    SpriteData target;
    target.mag = 1.1f;
    // Rounding the double product, just above 16.5, would give 17.
    EXPECT_EQ(MagValue(15, SpriteData{}, target), 16);
}

TEST(MagValue, SharedElementChoosesBonusMag) {
    struct Case {
        std::vector<E> img, target;
        int expected;
    };
    // One common element anywhere in the two lists earns the bonus. A repeat inside one list is no
    // match, an empty list matches nothing, and Normal counts like the others.
    const Case cases[] = {
        {{E::Fire}, {E::Fire}, 200},
        {{E::Fire, E::Ice}, {E::Water, E::Ice}, 200},
        {{E::Fire, E::Fire}, {E::Water}, 100},
        {{}, {E::Fire}, 100},
        {{E::Fire}, {}, 100},
        {{E::Normal}, {E::Normal}, 200},
    };
    for (const Case& c : cases) {
        SpriteData img, target;
        img.elements = c.img;
        target.elements = c.target;
        target.mag = 1.0f;
        target.bonusMag = 2.0f;
        EXPECT_EQ(MagValue(100, img, target), c.expected);
    }
}

TEST(CardPrice, UnitMultipliersGiveThePlainSum) {
    CatalogueBuilder build;
    // A default CardData must pick id 0 in all four categories: 77 + 13 + 8 + 2 = 100, and a part
    // not found would lower the sum.
    build.Monster(0, {.value = 77, .elements = {{E::Earth}}}, "Test");
    build.Part(C::ImgMaterial, 0, {.value = 13, .mag = 1.0f, .bonusMag = 1.0f, .elements = {{E::Earth}}});
    build.Part(C::Background, 0, {.value = 8, .mag = 1.0f, .bonusMag = 1.0f, .elements = {{}}});
    build.Part(C::CardFrame, 0, {.value = 2, .mag = 1.0f, .bonusMag = 1.0f, .elements = {{E::Earth}}});
    EXPECT_EQ(build.catalogue().CalculateCardPrice(CardData{}), 100);
}

TEST(SkillBonus, TruncatesTowardZero) {
    struct Case {
        float mag;
        int value;
        int expected;
    };
    // 12.5 becomes 12 and -12.5 becomes -12, where rounding down would give -13. 0.99 is cut to 0,
    // not rounded to 1.
    const Case cases[] = {{0.5f, 25, 12}, {0.3f, 100, 30}, {0.99f, 1, 0}, {-0.5f, 25, -12}, {0.1f, 30, 3}};
    for (const Case& c : cases) {
        SkillData s;
        s.mag = c.mag;
        SpriteData img;
        img.value = c.value;
        EXPECT_EQ(SkillBonus(s, img), c.expected) << c.mag << " x " << c.value;
    }
}

// The count-ups (coins, the card maker's price) at the ends of the int range: no overflow, and
// the ends are where the count starts and stops.
TEST(Counting, ReadsTheDifferenceWithoutOverflowing) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        int from, to;
        float t;
        int shown;
    };
    // kMin to kMax spans 4294967295, too wide for an int, and its midpoint -0.5 must show as 0. At
    // t = 1 the exact end must appear, also when counting down.
    const Case cases[] = {{0, kMax, 0.f, 0},       {0, kMax, 1.f, kMax},    {kMin, kMax, 0.5f, 0},
                          {kMin, kMax, 1.f, kMax}, {kMax, kMin, 1.f, kMin}, {100, 300, 0.5f, 200}};
    for (const Case& c : cases)
        EXPECT_EQ(CountedValue(c.from, c.to, c.t), c.shown) << c.from << " to " << c.to << " at " << c.t;
}

TEST(Rounding, SaturatesInsteadOfOverflowing) {
    // 3.0e9 is above the int maximum 2147483647, and C++ leaves converting such a float to int
    // undefined, so the nearest limit is returned. NaN has no nearest limit and becomes 0.
    EXPECT_EQ(RoundHalfToEven(3.0e9f), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundHalfToEven(-3.0e9f), std::numeric_limits<int>::min());
    EXPECT_EQ(RoundHalfToEven(std::numeric_limits<float>::infinity()), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundHalfToEven(std::nanf("")), 0);
    EXPECT_EQ(TruncateToInt(-2.9f), -2);
    EXPECT_EQ(TruncateToInt(1.0e10f), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace cs
