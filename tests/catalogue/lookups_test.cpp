// Lookups by id on a small hand-built catalogue.
#include <gtest/gtest.h>

#include <memory>

#include "catalogue/catalogue.h"
#include "support/catalogue_builder.h"

namespace cs {
namespace {

using C = SpriteData::Category;
using E = SpriteData::Element;
using testing::CatalogueBuilder;

// All test materials share one shader path; the name alone tells them apart in the checks.
std::shared_ptr<Material> Named(const char* name) {
    auto m = std::make_shared<Material>("shaders/test");
    m->SetName(name);
    return m;
}

// googletest builds a new fixture for each test, so a test may change the catalogue without
// affecting the others.
class Lookups : public ::testing::Test {
  protected:
    void SetUp() override {
        // Two monsters share id 3 on purpose, to show which of them a lookup returns.
        build.Monster(3, {.sprite = "emoji:🐉"}, "First");
        build.Monster(3, {.sprite = "emoji:🐟"}, "Second");
        build.Part(C::Img, 4, {.sprite = "art/x.png"});  // listed, but not a monster

        build.Part(C::ImgMaterial, 0, {.material = Named("effect/plain")});
        // Only effect 1 gets settings; effect 0 stays without, so both answers of the script
        // lookup can be tested.
        build.Part(C::ImgMaterial, 1, {.material = Named("effect/glow")})->EffectData =
            std::make_shared<EffectSettings>();
        build.Part(C::Background, 0, {.material = Named("background/plain")});
        build.Part(C::CardFrame, 2, {.sprite = "art/frames/wood.svg"});
        // Has both a picture and a material, unlike frame 2, which has a picture only.
        build.Part(C::CardFrame, 5, {.sprite = "art/frames/metal.svg", .material = Named("frame/gold")});
        build.Part(C::ExtraItem, 1);
        build.Skill({.id = 42});
        build.SkillIcons({"i0", "i1", "i2", "i3", "i4", "i5", "i6"});
    }
    CatalogueBuilder build;
    // Refers into build, so build must be declared before it: members are initialised in order of
    // declaration.
    Catalogue& cat = build.catalogue();
};

// Picture, name and record must all come from the first match in list order, never from a mix of
// the two records.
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

// Id 0 is an ordinary id here and must not be taken to mean that nothing was chosen.
TEST_F(Lookups, PlainEffectAndBackgroundAreFound) {
    ASSERT_NE(cat.getIllustMatByID(0), nullptr);
    EXPECT_EQ(cat.getIllustMatByID(0)->name(), "effect/plain");
    // An effect that exists but has no settings gives null, just as a missing one would.
    EXPECT_EQ(cat.getIllustMatEffectScript(0), nullptr);
    EXPECT_EQ(cat.getIllustMatEffectScript(1), cat.illustMats[1]->EffectData);
    ASSERT_NE(cat.getBackgroundByID(0), nullptr);
    EXPECT_EQ(cat.getBackgroundByID(0)->name(), "background/plain");
}

// Comparing shared pointers compares addresses, so these checks demand the very record in the list
// and not an equal copy.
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
    // Record 4 is in the illustration list but has no monster name, so a search for monsters must
    // pass over it.
    EXPECT_EQ(cat.FindMonster(4), nullptr);
    EXPECT_EQ(cat.FindMonster(3), cat.illustrations[0]);
    EXPECT_EQ(cat.getIllustMatByID(99), nullptr);
    EXPECT_EQ(cat.getBackgroundByID(99), nullptr);
    EXPECT_EQ(cat.getFrameByID(99), "");
    // A value outside the tested categories gets an empty list that is still valid to read.
    EXPECT_EQ(cat.ListOf(static_cast<C>(7)).size(), 0u);
}

// Elements 0 to 6 pick the icon at the same index. Values on either side of that range, 7 and -1,
// fall back to the first icon.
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
    // The background is left at its default, which the fixture's background 0 satisfies.
    EXPECT_TRUE(cat.CardProblems(card).empty());
    card.frame = 9;
    card.skills = std::vector<int>{42, 7};
    // Parts are reported before skills, and the valid skill 42 is not mentioned.
    EXPECT_EQ(cat.CardProblems(card),
              (std::vector<std::string>{"unknown CardFrame id 9", "unknown skill id 7"}));
}

// Each record holds a shared pointer to the other, so reference counts alone would never free
// them. The catalogue has to cut the links, but only once its last copy is gone.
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
        // Hands the catalogue the records whose links it must break at the end.
        cat.OwnLinks({a, b});
        // Weak pointers observe the records without keeping them alive.
        watchA = a;
        watchB = b;
        *outer = cat;  // a shallow copy shares the records and their links
    }
    // The first catalogue has been destroyed by now; the copy must still hold the records with
    // their links unbroken.
    ASSERT_FALSE(watchA.expired());
    EXPECT_EQ(outer->illustrations[1]->usageList.front(), outer->illustrations[0]);
    outer.reset();
    EXPECT_TRUE(watchA.expired());
    EXPECT_TRUE(watchB.expired());
}

}  // namespace
}  // namespace cs
