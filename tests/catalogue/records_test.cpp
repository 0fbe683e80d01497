// Record defaults, the record ordering and the card codec.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "catalogue/card_data.h"
#include "catalogue/effect_settings.h"
#include "catalogue/monster_data.h"
#include "catalogue/skill_data.h"
#include "catalogue/sprite_data.h"

namespace cs {
namespace {

using C = SpriteData::Category;
using json = nlohmann::json;

TEST(RecordDefaults, SpriteDataAndMonsterData) {
    // Both list elements must share one type, so the monster is cast to its base and copied into
    // the list as a plain SpriteData. The loop therefore checks that building a MonsterData leaves
    // the inherited fields at the same defaults as a bare record.
    for (const SpriteData& r : {SpriteData{}, static_cast<const SpriteData&>(MonsterData{})}) {
        EXPECT_EQ(r.category, C::Img);
        EXPECT_TRUE(r.elements.empty());
        EXPECT_EQ(r.id, 0);
        EXPECT_FALSE(r.isFullImage);
        EXPECT_FLOAT_EQ(r.mag, 1.0f);
        EXPECT_FLOAT_EQ(r.bonusMag, 1.2f);
        EXPECT_EQ(r.value, 0);
        EXPECT_EQ(r.EffectData, nullptr);
        EXPECT_EQ(r.material, nullptr);
        EXPECT_TRUE(r.exchangeData.ingredients.empty());
        EXPECT_TRUE(r.usageList.empty());
    }
}

TEST(RecordDefaults, EffectSettingsSwingZeroToOneForever) {
    const EffectSettings e;
    EXPECT_EQ(e.propertyName, "_PropertyName");
    EXPECT_FLOAT_EQ(e.duration, 1.0f);
    EXPECT_FLOAT_EQ(e.delayAfterAnimation, 0.5f);
    EXPECT_FLOAT_EQ(e.startValue, 0.0f);
    EXPECT_FLOAT_EQ(e.endValue, 1.0f);
    EXPECT_EQ(e.loopType, EffectSettings::LoopKind::BackAndForth);
    // The number behind BackAndForth is pinned as well, so reordering the enumerators fails here
    // even though the name still compares equal.
    EXPECT_EQ(static_cast<int>(e.loopType), 1);
    EXPECT_EQ(e.loopCount, -1);
}

TEST(RecordDefaults, FreshCardHasNoSkillList) {
    const CardData c;
    // Zero is also a usable part id: effect 0 and background 0 are the plain parts a card shows
    // when none is chosen.
    EXPECT_EQ(c.cardId + c.image + c.imageMat + c.background + c.frame + c.price, 0);
    EXPECT_TRUE(c.cardName.empty());
    EXPECT_FALSE(c.skills.has_value());
}

TEST(Enumerations, ValuesAndNames) {
    EXPECT_EQ(static_cast<int>(C::ExtraItem), 4);
    EXPECT_EQ(static_cast<int>(SpriteData::Element::Mystic), 6);
    // Naming and parsing must be inverses for each value below the count, so a new enumerator
    // needs its name in both directions and a raised count.
    for (int i = 0; i < kCategoryCount; ++i)
        EXPECT_EQ(ParseCategory(CategoryName(static_cast<C>(i))), static_cast<C>(i));
    for (int i = 0; i < kElementCount; ++i) {
        const auto e = static_cast<SpriteData::Element>(i);
        EXPECT_EQ(ParseElement(ElementName(e)), e);
    }
    // Parsing is case-sensitive: "Img" is the accepted spelling, and a near miss gives no value
    // instead of a default category.
    EXPECT_EQ(ParseCategory("img"), std::nullopt);
    EXPECT_EQ(CategoryName(static_cast<C>(9)), "?");
}

TEST(SpriteDataComparer, OrdersByCategoryThenId) {
    auto make = [](C c, int id) {
        auto r = std::make_shared<SpriteData>();
        r->category = c;
        r->id = id;
        return SpriteDataPtr(r);
    };
    // Sorting by id alone would give 1, 2, 3, 7. With category first, Img 1 and 3 come before
    // Background 2 and 7.
    SpriteList list = {make(C::Background, 7), make(C::Img, 3), make(C::Background, 2), make(C::Img, 1)};
    std::sort(list.begin(), list.end(), SpriteDataComparer{});
    std::vector<std::pair<C, int>> got;
    for (const auto& r : list) got.emplace_back(r->category, r->id);
    const std::vector<std::pair<C, int>> want = {
        {C::Img, 1}, {C::Img, 3}, {C::Background, 2}, {C::Background, 7}};
    EXPECT_EQ(got, want);
    // The ids 99 and 0 pull the other way, which shows that the id counts only when the categories
    // are equal.
    EXPECT_LT(SpriteDataComparer::Compare(*make(C::CardFrame, 99), *make(C::ExtraItem, 0)), 0);
    EXPECT_GT(SpriteDataComparer::Compare(*make(C::ExtraItem, 0), *make(C::CardFrame, 99)), 0);
    EXPECT_EQ(SpriteDataComparer::Compare(*make(C::Img, 4), *make(C::Img, 4)), 0);
}

TEST(CardDataJson, RoundTripsAllEightFields) {
    CardData c;
    c.cardId = 3;
    c.image = 7;
    c.imageMat = 8;
    c.background = 0;
    c.frame = 5;
    c.price = 1234;
    c.cardName = "Ember Drake 🐉";
    c.skills = std::vector<int>{14, 16};
    const json j = c;
    EXPECT_EQ(j.size(), 8u);
    EXPECT_EQ(j.at("cardName"), "Ember Drake 🐉");
    EXPECT_EQ(j.at("skills"), json::array({14, 16}));
    // Going through text, not just the json value, also proves that the emoji in the name survives
    // being written as UTF-8 and parsed again.
    EXPECT_EQ(json::parse(j.dump()).get<CardData>(), c);
}

TEST(CardDataJson, AbsentAndEmptySkillListsStayDistinct) {
    CardData none;
    CardData empty;
    empty.skills = std::vector<int>{};
    // The key is written as null when there is no list, while an empty list stays an empty array;
    // reading keeps the two apart.
    EXPECT_TRUE(json(none).at("skills").is_null());
    EXPECT_FALSE(json(none).get<CardData>().skills.has_value());
    EXPECT_EQ(json(empty).get<CardData>().skills, std::vector<int>{});
}

TEST(CardDataJson, DamagedCardsAreRefusedWithAReason) {
    // A default card converts cleanly, so each case below changes one thing in it and the refusal
    // can only come from that change.
    const json good = CardData{};
    struct Case {
        const char* what;
        json card;
    };
    std::vector<Case> cases;
    cases.push_back({"not an object", json::array({1, 2})});
    json missing = good;
    missing.erase("price");
    cases.push_back({"missing price", missing});
    json wrong = good;
    wrong["image"] = "7";
    cases.push_back({"string id", wrong});
    json fraction = good;
    // A plain numeric conversion would cut 12.5 down to 12, so the codec has to check the kind of
    // number first.
    fraction["price"] = 12.5;
    cases.push_back({"fractional price", fraction});
    json huge = good;
    // 3000000000 is above 2147483647, the largest 32-bit int, and must be refused, not wrapped.
    huge["price"] = 3000000000LL;
    cases.push_back({"price beyond int", huge});
    json badSkill = good;
    badSkill["skills"] = json::array({1, "two"});
    cases.push_back({"bad skill id", badSkill});
    json badName = good;
    badName["cardName"] = 5;
    cases.push_back({"numeric name", badName});
    for (const Case& c : cases) {
        std::string error;
        // Both ways of reading must agree: the optional form returns nothing and fills in the
        // reason, and the json conversion throws.
        EXPECT_FALSE(CardDataFromJson(c.card, &error).has_value()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_THROW((void)c.card.get<CardData>(), json::exception) << c.what;
    }
}

}  // namespace
}  // namespace cs
