// The catalogue that ships with the game keeps every rule and holds what the game needs.
#include "support/shipped_content.h"

#include <gtest/gtest.h>

#include <set>

#include "catalogue/content_loader.h"
#include "catalogue/content_validator.h"
#include "catalogue/monster_data.h"

namespace cs {
namespace {

using C = SpriteData::Category;

class ShippedContent : public ::testing::Test {
  protected:
    // Points at the load result that ShippedLoad hands out, without copying it; the const pointer
    // keeps the tests to reading.
    const CatalogueLoad* load = &testing::ShippedLoad();
    const Catalogue& cat() const { return load->catalogue; }
};

TEST_F(ShippedContent, PassesValidation) {
    // Validation runs on the content folder itself, not on the loaded catalogue. Each problem
    // becomes its own failure, so one run prints the whole list.
    const LoadReport report = ValidateContent(CS_CONTENT_DIR);
    for (const std::string& line : report.Lines()) ADD_FAILURE() << line;
    EXPECT_TRUE(report.ok());
}

// A counted back-and-forth effect stops where its last loop ends: an odd count leaves it at the
// end value (a dissolve 60 % through, the card looking erased); an even one brings it back to
// the start, where every shipped effect shows the illustration whole.
TEST_F(ShippedContent, EveryCountedBackAndForthEffectEndsWhereItStarted) {
    int counted = 0;
    for (const SpriteDataPtr& e : cat().illustMats) {
        if (!e->EffectData) continue;
        const EffectSettings& fx = *e->EffectData;
        if (fx.loopType != EffectSettings::LoopKind::BackAndForth || fx.loopCount < 0) continue;
        ++counted;
        EXPECT_EQ(fx.loopCount % 2, 0) << e->name << ": " << fx.loopCount << " loops end at " << fx.endValue;
    }
    EXPECT_GT(counted, 0) << "the dissolve is one";
}

TEST_F(ShippedContent, HasTheAgreedAmountOfContent) {
    // These are lower bounds, so adding content does not break the test. The icon count further
    // down is exact, because there is one icon per element.
    EXPECT_GE(cat().illustrations.size(), 24u);
    EXPECT_GE(cat().illustMats.size(), 12u);
    EXPECT_GE(cat().backgrounds.size(), 10u);
    EXPECT_GE(cat().frames.size(), 10u);
    EXPECT_GE(cat().extraItems.size(), 6u);
    int bundles = 0;
    for (const auto& item : cat().extraItems) bundles += item->IsBundle() ? 1 : 0;
    EXPECT_GE(bundles, 2);
    int results = 0;
    for (C c : {C::Img, C::ImgMaterial, C::Background, C::CardFrame, C::ExtraItem})
        for (const auto& r : cat().ListOf(c)) results += r->exchangeData.ingredients.empty() ? 0 : 1;
    EXPECT_GE(results, 10);
    EXPECT_EQ(cat().skillIcons.size(), 7u);
}

TEST_F(ShippedContent, MonstersCoverEveryElementWithThreeToFiveSkills) {
    std::set<SpriteData::Element> elements;
    for (const auto& r : cat().illustrations) {
        const auto* m = dynamic_cast<const MonsterData*>(r.get());
        // The list holds base pointers, so the cast can give null; the test must stop here because
        // m is dereferenced below.
        ASSERT_NE(m, nullptr) << "illustration " << r->id;
        EXPECT_FALSE(m->monsterName.empty());
        EXPECT_GE(m->skills.size(), 3u) << m->monsterName;
        EXPECT_LE(m->skills.size(), 5u) << m->monsterName;
        // The plainest card of this monster can draw a skill, and better parts unlock more.
        CardData plain;
        plain.image = m->id;
        const int plainPrice = cat().CalculateCardPrice(plain);
        bool starter = false, aspiration = false;
        for (const auto& s : m->skills) {
            // A threshold equal to the price already unlocks the skill, but a weight of zero can
            // never be drawn. At a plain price of 110, a threshold of 110 can be a starter and 111
            // is an aspiration.
            starter |= s->threshold <= plainPrice && s->probability > 0;
            aspiration |= s->threshold > plainPrice;
        }
        EXPECT_TRUE(starter) << m->monsterName;
        EXPECT_TRUE(aspiration) << m->monsterName;
        elements.insert(m->elements.begin(), m->elements.end());
    }
    EXPECT_EQ(elements.size(), 7u);
}

TEST_F(ShippedContent, PlainPartsArePriceNeutral) {
    const SpriteData* fx = cat().FindRecord(C::ImgMaterial, 0);
    const SpriteData* bg = cat().FindRecord(C::Background, 0);
    // Both lookups must succeed before the fields are read. These two records are what a card with
    // ids left at 0 resolves to, so any value here would raise the price of every such card.
    ASSERT_TRUE(fx && bg);
    EXPECT_EQ(fx->value, 0);
    EXPECT_EQ(bg->value, 0);
    EXPECT_EQ(fx->EffectData, nullptr);
    EXPECT_NE(fx->material, nullptr);
    EXPECT_NE(bg->material, nullptr);
}

TEST_F(ShippedContent, UsageListsMirrorRecipes) {
    for (C c : {C::Img, C::ImgMaterial, C::Background, C::CardFrame, C::ExtraItem})
        for (const auto& part : cat().ListOf(c))
            for (const auto& use : part->usageList) {
                bool listed = false;
                // Ingredients are compared by pointer, so the recipe has to refer to this very
                // record and not to an equal one.
                for (const auto& ing : use->exchangeData.ingredients) listed |= ing.ingredient == part;
                EXPECT_TRUE(listed) << CategoryName(c) << " " << part->id;
            }
}

}  // namespace
}  // namespace cs
