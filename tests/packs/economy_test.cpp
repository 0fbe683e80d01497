// What the shipped packs are worth: the cards a player can make from one pack's parts alone,
// priced by the card price rule with the card maker's skill draw, against the pack's price.
// Prints the figures content/catalogue/README.md quotes:
//   build/release/tests/test_packs --gtest_filter='ShippedEconomy.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "catalogue/monster_data.h"
#include "packs/cardpack.h"
#include "packs/cardpack_definition.h"
#include "support/harness.h"
#include "support/shipped_content.h"

namespace cs::testing {
namespace {

// Estimates by simulation what each shipped pack returns for its price. Measure deals the parts of
// kPacks packs straight from the pools, WorthOfCards builds cards from each pack's parts until a
// needed kind runs out, and SkillBonus adds the skill value to each card's base price. The tests
// then hold the average against the pack's cost, and check that price and pool level rise together
// from a first pack a new player can afford.
constexpr int kPacks = 20000;
constexpr int kNewPlayerCoins = 200;

using C = SpriteData::Category;

// The card maker's skill draw: up to two picks by integer weight among the monster's skills whose
// threshold the parts' price reaches; each adds trunc(mag * illustration value).
int SkillBonus(Random& random, const MonsterData& monster, int basePrice) {
    // A separate list, so that erasing a picked skill leaves the monster's own list alone. It is
    // filtered once by the base price: the first pick's bonus can't unlock a skill for the second.
    std::vector<SkillDataPtr> pool;
    for (const SkillDataPtr& s : monster.skills)
        if (s && s->threshold <= basePrice) pool.push_back(s);
    int bonus = 0;
    for (int pick = 0; pick < 2; ++pick) {
        int total = 0;
        // Summed again for each pick, because the skill picked before has left the pool and its
        // weight must go too.
        for (const auto& s : pool) total += s->probability;
        // Covers both an empty pool and one whose weights are all zero.
        if (total == 0) break;
        const int r = random.Range(0, total);
        int running = 0;
        for (size_t i = 0; i < pool.size(); ++i) {
            running += pool[i]->probability;
            // With weights 1 and 3, r = 0 or 1 takes the first skill and r = 2 or 3 the second.
            if (running >= r) {
                // Truncated per pick, not on the sum: two picks of 0.5 * 25 add 12 + 12 = 24, not
                // 25.
                bonus += static_cast<int>(pool[i]->mag * static_cast<float>(monster.value));
                pool.erase(pool.begin() + static_cast<long>(i));
                break;
            }
        }
    }
    return bonus;
}

// Cards from one pack's parts: the dearest illustration with the dearest effect, background and
// frame left, and so on while every kind lasts (a full-image monster needs no background).
int WorthOfCards(const Catalogue& cat, Random& random, SpriteList parts, int* cards) {
    // The list is passed by value, so sorting and erasing touch only this copy. After the
    // descending sort, the first part of a kind is its dearest.
    std::sort(parts.begin(), parts.end(),
              [](const SpriteDataPtr& a, const SpriteDataPtr& b) { return a->value > b->value; });
    // Returns null once a kind is used up. The calls below dereference the result at once, so each
    // kind must be checked with has() first. Erasing keeps the remaining parts in order.
    auto take = [&parts](C c) -> SpriteDataPtr {
        for (auto it = parts.begin(); it != parts.end(); ++it)
            if ((*it)->category == c) {
                SpriteDataPtr p = *it;
                parts.erase(it);
                return p;
            }
        return nullptr;
    };
    int worth = 0;
    *cards = 0;
    for (;;) {
        auto has = [&parts](C c) {
            return std::any_of(parts.begin(), parts.end(), [c](auto& p) { return p->category == c; });
        };
        if (!has(C::Img) || !has(C::ImgMaterial) || !has(C::CardFrame)) break;
        SpriteDataPtr img = take(C::Img);
        // Whether a background is needed depends on the illustration, so this check can only
        // follow its removal from the list.
        if (!img->isFullImage && !has(C::Background)) break;
        CardData card;
        card.image = img->id;
        card.imageMat = take(C::ImgMaterial)->id;
        card.background = img->isFullImage ? 0 : take(C::Background)->id;
        card.frame = take(C::CardFrame)->id;
        const int base = cat.CalculateCardPrice(card);
        const auto monster = cat.FindMonster(img->id);
        // The skill thresholds are compared with the base price, so that has to be known first. An
        // illustration without a monster is worth its base price alone.
        worth += base + (monster ? SkillBonus(random, *monster, base) : 0);
        ++*cards;
    }
    return worth;
}

// Averages per opened pack, so fractions are normal: 30000 cards from 20000 packs give 1.5.
struct PackFigures {
    double meanWorth = 0, meanCards = 0;
};

class ShippedEconomy : public EngineTest {
  protected:
    PackFigures Measure(const CardpackDefinition& d) {
        Cardpack& pack = Make("Pack")->AddComponent<Cardpack>();
        pack.ApplyDefinition(d);
        // Sums over 20000 packs: an average worth of 200000 would already make 4 billion, too much
        // for a 32-bit int.
        long long worth = 0, cards = 0;
        for (int n = 0; n < kPacks; ++n) {
            SpriteList parts;
            // A draw that gives null adds no part, and a count of zero or below runs no draw.
            auto deal = [&](int count, auto&& one) {
                for (int i = 0; i < count; ++i)
                    if (auto p = one()) parts.push_back(p);
            };
            deal(pack.ImgCnt, [&] { return pack.DrawCard(pack.cardImgs); });
            deal(pack.EffectCnt, [&] { return pack.DrawCard(pack.cardImgMats); });
            deal(pack.BackgroundCnt, [&] { return pack.DrawCard(pack.cardBackgrounds); });
            deal(pack.FrameCnt, [&] { return pack.DrawCard(pack.cardFrames); });
            deal(pack.FromAllCnt, [&] { return pack.DrawCardFromAllPools(); });
            int made = 0;
            worth += WorthOfCards(ShippedCatalogue(), engine.random(), parts, &made);
            cards += made;
        }
        // Converted before dividing, since integer division would drop the fraction.
        return {static_cast<double>(worth) / kPacks, static_cast<double>(cards) / kPacks};
    }
};

TEST_F(ShippedEconomy, ANewPlayerCanBuyTheCheapestPackAndPacksRiseInLevelAndPrice) {
    CardpackLoad load = LoadCardpacks(CS_CONTENT_DIR, ShippedCatalogue());
    ASSERT_TRUE(load.report.ok()) << ::testing::PrintToString(load.report.Lines());
    ASSERT_GE(load.packs.size(), 3u);
    // Sorted by cost so that front() is the cheapest pack and each pack can be compared with its
    // neighbour. The comparisons are strict: two packs at the same price or level fail.
    std::sort(load.packs.begin(), load.packs.end(), [](auto& a, auto& b) { return a.cost < b.cost; });
    EXPECT_LE(load.packs.front().cost, kNewPlayerCoins);
    for (size_t i = 1; i < load.packs.size(); ++i) {
        EXPECT_GT(load.packs[i].cost, load.packs[i - 1].cost);
        EXPECT_GT(load.packs[i].poolLevel, load.packs[i - 1].poolLevel);
    }
}

TEST_F(ShippedEconomy, CardsMadeFromAPackAreWorthRoughlyItsPrice) {
    CardpackLoad load = LoadCardpacks(CS_CONTENT_DIR, ShippedCatalogue());
    ASSERT_TRUE(load.report.ok());
    for (const CardpackDefinition& d : load.packs) {
        const PackFigures f = Measure(d);
        const double ratio = f.meanWorth / d.cost;
        // Printed before the checks, which don't stop the test, so the figures of every pack
        // appear even when one is out of range.
        std::printf("%-12s price %5d  cards %.2f per pack  worth %7.1f  worth/price %.2f\n", d.name.c_str(),
                    d.cost, f.meanCards, f.meanWorth, ratio);
        EXPECT_GE(f.meanCards, 1.0) << d.name << " must give at least one card on average";
        // The bounds are reciprocals (1 / 0.8 = 1.25), so a pack may be off by the same factor
        // either way. A pack costing 300 must return between 240 and 375 on average.
        EXPECT_GT(ratio, 0.8) << d.name;
        EXPECT_LT(ratio, 1.25) << d.name;
    }
}

}  // namespace
}  // namespace cs::testing
