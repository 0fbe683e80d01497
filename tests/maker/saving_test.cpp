// Saving a card (price, skills, parts taken, card added) and the two price reveals on game time,
// on a small hand-made catalogue whose parts price is 1000 (all multipliers 1).
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "catalogue/pricing.h"
#include "catalogue/sprite_repository.h"
#include "maker/card_maker_ui.h"
#include "maker/maker_components.h"
#include "maker_fixture.h"
#include "platform/data/scene_files.h"
#include "presentation/card_text.h"
#include "support/catalogue_builder.h"

namespace cs::testing {
namespace {

using Events = std::vector<std::string>;

// Checks what CardMakerUI stores and counts by calling its methods directly, without playing the
// screen. MakerSaving sets up an in-memory save, an inventory, a preview card and a bare maker.
// Make4 prepares the record, SaveThisCard prices and stores it and fills bonusPrice, and the two
// reveal routines then count up from that result. States entered by the recording state machine
// land in events, where "Done" marks the end of a reveal.
SkillData Skill(int id, int power, int threshold, float mag, int weight) {
    return {.id = id,
            .skillName = "Skill " + std::to_string(id),
            .power = power,
            .threshold = threshold,
            .mag = mag,
            .probability = weight};
}

class MakerSaving : public EngineTest {
  protected:
    using C = SpriteData::Category;
    // The engine owns the store through SetService; this and the pointers below only borrow.
    SaveStore* store = nullptr;
    PlayerInventory* inventory = nullptr;
    CardMakerUI* maker = nullptr;
    Card* preview = nullptr;
    Text* price = nullptr;
    Events events;
    CatalogueBuilder build;
    // Refers into build, so build has to be declared first: members are initialised in the order
    // of their declaration.
    Catalogue& cat = build.catalogue();

    // All multipliers 1: the parts price is the sum of the values.
    void AddMonster(int id, int value, const std::vector<SkillData>& skills) {
        auto m =
            build.Monster(id, {.value = value, .mag = 1.f, .bonusMag = 1.f}, "Monster " + std::to_string(id));
        // A skill's bonus is the monster's value times the skill's mag: value 100 with mag 2 adds
        // 200.
        for (const SkillData& s : skills) m->skills.push_back(build.Skill(s));
    }

    void SetUp() override {
        RegisterMakerComponents();
        RegisterRenderComponents();
        RegisterUiComponents();
        RegisterPresentationComponents();
        // Monster 1 (value 100): powers 40 and 10 with bonuses 50 and 200, and one out of reach.
        AddMonster(1, 100,
                   {Skill(40, 40, 0, 0.5f, 1), Skill(10, 10, 1000, 2.f, 1), Skill(99, 1, 1001, 1.f, 50)});
        // The thresholds 1001 and 5000 both lie above the parts price of 1000, so no skill can be
        // drawn.
        AddMonster(2, 100, {Skill(21, 5, 1001, 1.f, 1), Skill(22, 6, 5000, 1.f, 1)});  // nothing in reach
        AddMonster(3, 25, {Skill(31, 5, 0, 0.5f, 1)});                                 // 0.5 x 25
        AddMonster(4, 2'000'000'000, {Skill(41, 5, 0, 1.f, 1)});  // a bonus past the int range's top
        // With a monster worth 100 the parts come to 100 + 400 + 300 + 200 = 1000, and the
        // thresholds of 1000 and 1001 are set around that sum.
        build.Part(C::ImgMaterial, 0, {.value = 400, .mag = 1.f, .bonusMag = 1.f});
        build.Part(C::Background, 0, {.value = 300, .mag = 1.f, .bonusMag = 1.f});
        build.Part(C::CardFrame, 0, {.value = 200, .mag = 1.f, .bonusMag = 1.f});
        store = &engine.SetService(std::make_unique<SaveStore>(std::string(SaveStore::kInMemory)));
        // Monster 4 is not owned, since its test calls ChooseCardSkill directly and never saves
        // the card.
        store->Save("ownImage", IntMap{{1, 2}, {2, 1}, {3, 1}});
        store->Save("ownImageMat", IntMap{{0, 3}});
        store->Save("ownBackground", IntMap{{0, 1}});
        store->Save("ownFrame", IntMap{{0, 3}});
        InstallCatalogue(engine, std::make_shared<const Catalogue>(cat));  // copies share the records
        InstallSceneFiles(engine, CS_CONTENT_DIR);
        Make("SpriteRepository")->AddComponent<SpriteRepository>();
        inventory = &Make("PlayerInventory")->AddComponent<PlayerInventory>();
        // Lets the repository and the inventory start on the installed catalogue and save before
        // the maker is built.
        Step();

        preview = Instantiate(engine.assets().Find<Template>("Card"), nullptr)->GetComponent<Card>();
        GameObject* screen = Make("Maker");
        // The screen stays inactive while its fields are filled in, so the maker first runs with
        // its lists, card and price text in place.
        screen->SetActive(false);
        auto& fsm = screen->AddComponent<FlowStateMachine>();
        fsm.SetGraph(EventRecorderGraph());
        fsm.stateEntered.Subscribe([this](FlowStateMachine&, const std::string& s) {
            // Idle is the resting state, not an event, so recording it would spoil the exact
            // comparisons of events.
            if (s != "Idle") events.push_back(s);
        });
        price = &Make("Price", screen)->AddComponent<Text>();
        maker = &screen->AddComponent<CardMakerUI>();
        maker->contentsPrefab = engine.assets().Find<Template>("InventoryCell");
        for (int tab = 0; tab < 4; ++tab) {
            GameObject* view = Make("List" + std::to_string(tab), screen);
            maker->scrollViews.push_back(view);
            maker->scrollViewContents.push_back(Make("Content", view));
        }
        maker->fsm = &fsm;
        maker->card = preview;
        maker->priceText = price;
        screen->SetActive(true);
        Step();
    }

    // Fills in the image and name only. The effect, background and frame keep the id 0 of a fresh
    // record, which are the three parts built in SetUp.
    void Make4(int image) {
        maker->ResetAllComponent();
        maker->cardData.image = image;
        maker->cardData.cardName = cat.getMonsterName(image);
    }
    // Steps one frame at a time until the event arrives; the seconds it took.
    float StepUntilEvent(const std::string& event, float limit) {
        // Counting the earlier arrivals lets the wait end on a new event even when the same one is
        // already in the list. If none comes, the result is at least the limit.
        const size_t before = std::count(events.begin(), events.end(), event);
        float t = 0;
        while (t < limit && std::count(events.begin(), events.end(), event) == static_cast<long>(before)) {
            Step();
            t += kFrame;
        }
        return t;
    }
};

TEST_F(MakerSaving, SkillsAreStoredByPowerWithTheirBonusesAddedToThePartsPrice) {
    Make4(1);
    maker->SaveThisCard();
    const CardData& card = inventory->ownedCards().back();
    // Skill 99 has weight 50 against 1 and 1, so it would almost surely turn up if its threshold
    // of 1001 were ignored. With just two skills in reach both are taken, and chance plays no
    // part.
    EXPECT_EQ(card.skills, (std::vector<int>{10, 40})) << "power 10 before power 40; 99 is out of reach";
    // The bonuses stand in the same order as the skills: 100 x 2 for skill 10, then 100 x 0.5 for
    // skill 40.
    EXPECT_EQ(maker->bonusPrice, (std::array<int, 2>{200, 50}));
    EXPECT_EQ(card.price, 1250);
    EXPECT_EQ(card.cardName, "Monster 1");
    ASSERT_TRUE(preview->cardData);
    EXPECT_EQ(*preview->cardData, card);
    // The whole card is in the save file.
    const auto stored = store->Load<std::vector<CardData>>("ownCard", {});
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], card);
}

TEST_F(MakerSaving, ABonusPastTheTopHoldsThePriceThereAsTheCardTextsDo) {
    CardData card;
    card.image = 4;
    card.price = 2'000'000'000;
    // Kept aside because ChooseCardSkill overwrites the card's price with the total.
    const int base = card.price;
    maker->ChooseCardSkill(card);
    EXPECT_EQ(card.skills, std::vector<int>{41});
    EXPECT_EQ(maker->bonusPrice[0], 2'000'000'000);
    // 2,000,000,000 twice is 4,000,000,000, above the int maximum of 2,147,483,647, so the price
    // stops at that maximum.
    EXPECT_EQ(card.price, std::numeric_limits<int>::max()) << "never wrapped below 0";
    CardData unpriced = card;
    // PriceWithSkillBonuses adds the bonuses itself, so it has to start from the parts price and
    // not from the finished one.
    unpriced.price = base;
    EXPECT_EQ(card.price, PriceWithSkillBonuses(cat, unpriced));
}

TEST_F(MakerSaving, ThresholdEqualToThePartsPriceQualifies) {
    Make4(1);
    maker->SaveThisCard();
    // Searches for the id instead of comparing the list, so only the threshold rule can fail here:
    // 1000 is in reach at 1000, while 1001 is not.
    const auto& skills = *inventory->ownedCards().back().skills;
    EXPECT_NE(std::find(skills.begin(), skills.end(), 10), skills.end())
        << "threshold 1000 on a parts price of 1000";
}

TEST_F(MakerSaving, AMagOfHalfOnValue25Adds12) {
    Make4(3);
    maker->SaveThisCard();
    // 25 x 0.5 is 12.5, and the fraction is cut off. The parts come to 25 + 400 + 300 + 200 = 925.
    EXPECT_EQ(maker->bonusPrice[0], 12);
    EXPECT_EQ(inventory->ownedCards().back().price, 925 + 12);
}

TEST_F(MakerSaving, EachPartIsTakenOnceAndALastOneLeavesItsList) {
    Make4(1);
    maker->SaveThisCard();
    EXPECT_EQ(inventory->imageCounts().Get(1), 1);
    EXPECT_EQ(inventory->imageMatCounts().Get(0), 2);
    EXPECT_FALSE(inventory->backgroundCounts().Contains(0));
    EXPECT_EQ(inventory->frameCounts().Get(0), 2);
    // The odd default would come back if the key were missing, so getting an empty map proves that
    // an empty map was saved.
    EXPECT_EQ(store->Load<IntMap>("ownBackground", {{9, 9}}), IntMap{});
    EXPECT_EQ(store->Load<IntMap>("ownFrame", {}), (IntMap{{0, 2}}));
}

TEST_F(MakerSaving, TwoCardsGetDifferentIdsAndKeepTheirOwnRecords) {
    Make4(1);
    maker->SaveThisCard();
    Make4(3);
    maker->SaveThisCard();
    ASSERT_EQ(inventory->ownedCards().size(), 2u);
    EXPECT_EQ(inventory->ownedCards()[0].cardId, 0);
    EXPECT_EQ(inventory->ownedCards()[1].cardId, 1);
    // The first card must be unchanged by the second one, which holds only if each save keeps a
    // record of its own.
    EXPECT_EQ(inventory->ownedCards()[0].image, 1);
    EXPECT_EQ(inventory->ownedCards()[0].price, 1250);
    EXPECT_EQ(inventory->ownedCards()[1].image, 3);
}

TEST_F(MakerSaving, NoSkillInReachGivesThePartsPriceAndTheSkillRevealEndsAtOnce) {
    Make4(2);
    maker->SaveThisCard();
    // The list is stored empty and not left unset, so a card without skills still has one.
    EXPECT_EQ(inventory->ownedCards().back().skills, std::vector<int>{});
    EXPECT_EQ(inventory->ownedCards().back().price, 1000);
    events.clear();
    maker->StartRoutine(maker->ShowAddSkill());
    Step();
    EXPECT_EQ(events, (Events{"Done"}));
}

TEST_F(MakerSaving, PriceCountsUpOverThreeSecondsThenPausesBeforeDone) {
    Make4(1);
    maker->SaveThisCard();
    events.clear();
    maker->StartRoutine(maker->ShowThisCardPrice());  // the first frame time counts at once
    Step(kFrame, 89);
    // StartRoutine already counts one frame, so 89 steps make 90 frames, or 1.5 s: half of the 3 s
    // and half of 1000. Another 89 steps make 179 of 180 frames, and 1000 x 179 / 180 is cut to
    // 994.
    EXPECT_EQ(price->text, "500") << "after 1.5 s";
    Step(kFrame, 89);
    EXPECT_EQ(price->text, "994");
    Step();
    EXPECT_EQ(price->text, "1,000");
    EXPECT_TRUE(events.empty());
    const float pause = StepUntilEvent("Done", 1.f);
    // The pause is 0.3 s; the extra frame and the tolerance cover the frame in which the wait
    // ends.
    EXPECT_NEAR(pause, 0.3f + kFrame, 1.5f * kFrame);
    EXPECT_EQ(price->text, "1,000") << "the skill bonuses are not counted here";
}

TEST_F(MakerSaving, SkillRevealCountsEachBonusAndShowsTheSkillsOneByOne) {
    Make4(1);
    maker->SaveThisCard();
    maker->card->UpdateCard();
    CardText& texts = *preview->Texts();
    events.clear();
    maker->StartRoutine(maker->ShowAddSkill());
    // Holds before any Step, so the routine shows its first skill as soon as it is started.
    EXPECT_TRUE(texts.SkillLine(1)->activeSelf());
    EXPECT_FALSE(texts.SkillLine(2)->activeSelf());
    EXPECT_EQ(texts.SkillName_1->text, "Skill 10");
    Step(kFrame, 14);
    // With the starting frame, 14 steps make 15 frames, or 0.25 s of a 0.5 s count: 1000 plus half
    // of 200.
    EXPECT_EQ(price->text, "1,100") << "halfway through the first bonus";
    Step(kFrame, 16);
    EXPECT_EQ(price->text, "1,200");
    EXPECT_FALSE(texts.SkillLine(2)->activeSelf()) << "still pausing after the first skill";
    const float second = StepUntilEvent("Done", 3.f);
    EXPECT_TRUE(texts.SkillLine(2)->activeSelf());
    EXPECT_EQ(price->text, "1,250") << "the last number is the saved price";
    // What is left is the pause after the first skill, the 0.5 s count of the second bonus and a
    // last pause, about 1.1 s.
    EXPECT_NEAR(second, 0.3f + 0.5f + 0.3f, 3 * kFrame);
    EXPECT_EQ(events, (Events{"Done"}));
}

// Runs replay: the draw takes its numbers from the engine's generator, which --seed seeds.
TEST_F(MakerSaving, TheSameSeedDrawsTheSameSkills) {
    SkillList pool;
    // The five skills have equal weight and threshold 0, so only the generator decides which are
    // drawn.
    for (int id = 1; id <= 5; ++id) pool.push_back(std::make_shared<SkillData>(Skill(id, id, 0, 1.f, 1)));
    const auto draws = [&] {
        std::vector<std::vector<int>> out;
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            // Seeding before each draw makes its result independent of the draws before it, so a
            // second run can be compared entry by entry.
            engine.random().Seed(seed);
            std::vector<int> ids;
            for (const SkillDataPtr& s : maker->SelectRandomSkills(pool)) ids.push_back(s->id);
            out.push_back(ids);
        }
        return out;
    };
    const auto first = draws();
    EXPECT_EQ(draws(), first);
    EXPECT_GT(std::set<std::vector<int>>(first.begin(), first.end()).size(), 1u)
        << "the seed changes the draw";
}

}  // namespace
}  // namespace cs::testing
