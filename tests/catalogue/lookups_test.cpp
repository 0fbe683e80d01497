// Lookups by id on a small hand-built catalogue.
#include <gtest/gtest.h>

#include <memory>

#include "catalogue/catalogue.h"

namespace cs {
namespace {

using C = SpriteData::Category;
using E = SpriteData::Element;

std::shared_ptr<Material> Named(const char* name) {
    auto m = std::make_shared<Material>("shaders/test");
    m->SetName(name);
    return m;
}

class Lookups : public ::testing::Test {
  protected:
    void SetUp() override {
        auto first = std::make_shared<MonsterData>();
        first->id = 3;
        first->sprite = "emoji:🐉";
        first->monsterName = "First";
        auto second = std::make_shared<MonsterData>();
        second->id = 3;
        second->sprite = "emoji:🐟";
        second->monsterName = "Second";
        auto notMonster = std::make_shared<SpriteData>();
        notMonster->id = 4;
        notMonster->sprite = "art/x.png";
        cat.illustrations = {first, second, notMonster};

        auto plain = std::make_shared<SpriteData>();
        plain->category = C::ImgMaterial;
        plain->material = Named("effect/plain");
        auto animated = std::make_shared<SpriteData>();
        animated->category = C::ImgMaterial;
        animated->id = 1;
        animated->material = Named("effect/glow");
        animated->EffectData = std::make_shared<EffectSettings>();
        cat.illustMats = {plain, animated};

        auto bg = std::make_shared<SpriteData>();
        bg->category = C::Background;
        bg->material = Named("background/plain");
        cat.backgrounds = {bg};

        auto bare = std::make_shared<SpriteData>();
        bare->category = C::CardFrame;
        bare->id = 2;
        bare->sprite = "art/frames/wood.svg";
        auto metal = std::make_shared<SpriteData>();
        metal->category = C::CardFrame;
        metal->id = 5;
        metal->sprite = "art/frames/metal.svg";
        metal->material = Named("frame/gold");
        cat.frames = {bare, metal};

        auto item = std::make_shared<SpriteData>();
        item->category = C::ExtraItem;
        item->id = 1;
        cat.extraItems = {item};

        auto skill = std::make_shared<SkillData>();
        skill->id = 42;
        cat.skills = {skill};
        cat.skillIcons = {"i0", "i1", "i2", "i3", "i4", "i5", "i6"};
    }
    Catalogue cat;
};

TEST_F(Lookups, DuplicatedIdsResolveToTheFirstRecord) {
    EXPECT_EQ(cat.getIllustrationByID(3), "emoji:🐉");
    EXPECT_EQ(cat.getMonsterName(3), "First");
    EXPECT_EQ(cat.Find(C::Img, 3), cat.illustrations[0]);
}

TEST_F(Lookups, FrameWithoutMaterialKeepsItsPicture) {
    EXPECT_EQ(cat.getFrameMatByID(2), nullptr);
    EXPECT_EQ(cat.getFrameByID(2), "art/frames/wood.svg");
    ASSERT_NE(cat.getFrameMatByID(5), nullptr);
    EXPECT_EQ(cat.getFrameMatByID(5)->name(), "frame/gold");
}

TEST_F(Lookups, PlainEffectAndBackgroundAreFound) {
    ASSERT_NE(cat.getIllustMatByID(0), nullptr);
    EXPECT_EQ(cat.getIllustMatByID(0)->name(), "effect/plain");
    EXPECT_EQ(cat.getIllustMatEffectScript(0), nullptr);
    EXPECT_EQ(cat.getIllustMatEffectScript(1), cat.illustMats[1]->EffectData);
    ASSERT_NE(cat.getBackgroundByID(0), nullptr);
    EXPECT_EQ(cat.getBackgroundByID(0)->name(), "background/plain");
}

TEST_F(Lookups, RecordLookupsReturnTheSharedRecordOrNothing) {
    EXPECT_EQ(cat.getExtraItemByID(1), cat.extraItems[0]);
    EXPECT_EQ(cat.getExtraItemByID(2), nullptr);
    EXPECT_EQ(cat.getSkillByID(42), cat.skills[0]);
    EXPECT_EQ(cat.getSkillByID(41), nullptr);
}

TEST_F(Lookups, UnknownIdsGiveEmptyResultsInsteadOfCrashing) {
    EXPECT_EQ(cat.getIllustrationByID(99), "");
    EXPECT_EQ(cat.getMonsterName(99), "");
    EXPECT_EQ(cat.getMonsterName(4), "");  // listed, but not a monster
    EXPECT_EQ(cat.FindMonster(4), nullptr);
    EXPECT_EQ(cat.FindMonster(3), cat.illustrations[0]);
    EXPECT_EQ(cat.getIllustMatByID(99), nullptr);
    EXPECT_EQ(cat.getBackgroundByID(99), nullptr);
    EXPECT_EQ(cat.getFrameByID(99), "");
    EXPECT_EQ(cat.ListOf(static_cast<C>(7)).size(), 0u);
}

TEST_F(Lookups, SkillIconByElement) {
    const std::pair<int, const char*> cases[] = {{0, "i0"}, {1, "i1"}, {4, "i4"},
                                                 {6, "i6"}, {7, "i0"}, {-1, "i0"}};
    for (const auto& [element, icon] : cases)
        EXPECT_EQ(cat.getSkillIcon(static_cast<E>(element)), icon) << element;
}

TEST_F(Lookups, CardProblemsNameEveryUnknownId) {
    CardData card;
    card.image = 3;
    card.imageMat = 1;
    card.frame = 2;
    card.skills = std::vector<int>{42};
    EXPECT_TRUE(cat.CardProblems(card).empty());
    card.frame = 9;
    card.skills = std::vector<int>{42, 7};
    EXPECT_EQ(cat.CardProblems(card),
              (std::vector<std::string>{"unknown CardFrame id 9", "unknown skill id 7"}));
}

TEST(CatalogueLifetime, RecipeCyclesAreBrokenWhenTheLastCopyGoes) {
    std::weak_ptr<SpriteData> watchA, watchB;
    auto outer = std::make_unique<Catalogue>();
    {
        Catalogue cat;
        auto a = std::make_shared<SpriteData>();
        auto b = std::make_shared<SpriteData>();
        a->exchangeData.ingredients.push_back({b, 1});
        b->usageList.push_back(a);
        cat.illustrations = {a, b};
        cat.OwnLinks({a, b});
        watchA = a;
        watchB = b;
        *outer = cat;  // a shallow copy shares the records and their links
    }
    ASSERT_FALSE(watchA.expired());
    EXPECT_EQ(outer->illustrations[1]->usageList.front(), outer->illustrations[0]);
    outer.reset();
    EXPECT_TRUE(watchA.expired());
    EXPECT_TRUE(watchB.expired());
}

}  // namespace
}  // namespace cs
