// What the card maker needs of the catalogue: the validator refuses a catalogue without it.
#include <gtest/gtest.h>

#include <functional>

#include "catalogue/catalogue.h"
#include "catalogue/content_validator.h"
#include "support/case_name.h"
#include "support/catalogue_builder.h"

namespace cs::testing {
namespace {

using C = SpriteData::Category;

// Effect and background 0, one monster with one listed skill.
Catalogue Complete() {
    // Meets each demand of the validator, so a case fails for its own damage alone. Effect 0 is
    // added before effect 4 because NoEffectZero erases the first effect, and the other one keeps
    // that list from being empty.
    CatalogueBuilder b;
    b.Monster(1)->skills = {b.Skill({.id = 3})};
    b.Part(C::ImgMaterial, 0);
    b.Part(C::ImgMaterial, 4);
    b.Part(C::Background, 0);
    b.Part(C::CardFrame, 0);
    return b.catalogue();
}

// One way to spoil a complete catalogue, with the full list of lines the validator must then
// report. An empty list means that the catalogue is accepted.
struct CatalogueCase {
    std::string name;
    std::function<void(Catalogue&)> damage;
    std::vector<std::string> lines;
};

// GoogleTest finds this by argument type and prints the case's name in its messages.
void PrintTo(const CatalogueCase& c, std::ostream* os) {
    *os << c.name;
}

class MakerCatalogue : public ::testing::TestWithParam<CatalogueCase> {};

// Each case damages a newly built catalogue, and the lines are compared as a whole, so an extra
// complaint fails the test as much as a missing one.
TEST_P(MakerCatalogue, RefusesWhatTheMakerCannotWorkWithout) {
    Catalogue cat = Complete();
    GetParam().damage(cat);
    EXPECT_EQ(ValidateForCardMaker(cat).Lines(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MakerCatalogue,
    ::testing::Values(
        CatalogueCase{"Complete", [](Catalogue&) {}, {}},
        CatalogueCase{
            "NoEffectZero",
            [](Catalogue& c) { c.illustMats.erase(c.illustMats.begin()); },
            {"catalogue/effects.json: maker-plain-record: no effect with id 0: the card maker falls back to "
             "it when an effect is cancelled"}},
        CatalogueCase{
            "NoBackgroundZero",
            [](Catalogue& c) { c.backgrounds.clear(); },
            {"catalogue/backgrounds.json: maker-plain-record: no background with id 0: the card maker falls "
             "back to it, and full-image cards keep it"}},
        CatalogueCase{
            "IllustrationNotAMonster",
            [](Catalogue& c) {
                // A bare SpriteData, not a MonsterData, though its category is Img. It is added
                // after monster 1, hence the [1] in the expected line.
                auto plain = std::make_shared<SpriteData>();
                plain->category = C::Img;
                plain->id = 9;
                c.illustrations.push_back(plain);
            },
            {"catalogue/illustrations.json: [1] id 9: maker-monster: the illustration is not a monster "
             "record: the card maker draws its skills from one"}},
        CatalogueCase{
            "MonsterListsAMissingSkill",
            [](Catalogue& c) {
                // Linked from the monster alone and never added to the catalogue's skill list,
                // which is the mismatch to be reported.
                auto ghost = std::make_shared<SkillData>();
                ghost->id = 77;
                // FindMonster gives access to a const record, so the cast is needed to change it
                // in place.
                auto m = std::const_pointer_cast<MonsterData>(c.FindMonster(1));
                m->skills.push_back(ghost);
            },
            {"catalogue/illustrations.json: [0] id 1: maker-skill: skill 77 is not in the skill list"}},
        CatalogueCase{
            "MonsterListsNoSkillAtAll",
            [](Catalogue& c) {
                // With a null entry there is no id to print, so the expected line names just the
                // monster.
                std::const_pointer_cast<MonsterData>(c.FindMonster(1))->skills.push_back(nullptr);
            },
            {"catalogue/illustrations.json: [0] id 1: maker-skill: a listed skill does not exist"}}),
    ByName());

// Runs the validator on the real content folder; on failure the report's lines are printed.
TEST(MakerCatalogueShipped, TheShippedContentHasWhatTheMakerNeeds) {
    const LoadReport report = ValidateContent(CS_CONTENT_DIR);
    EXPECT_TRUE(report.ok()) << ::testing::PrintToString(report.Lines());
}

}  // namespace
}  // namespace cs::testing
