// The tutorial in the shipped main menu, played by taps on a new save: every step with its hint
// and pulsing icon to the end, where nothing of it shows and the save holds every key with its
// type; a restart at each step resumes there; and the first pack's parts are given exactly once
// whenever the game is restarted during the first step.
#include <gtest/gtest.h>

#include <ostream>

#include "catalogue/card_data.h"
#include "part_count.h"
#include "platform/core/log.h"
#include "platform/save/save_codec.h"
#include "support/case_name.h"
#include "tutorial_game_fixture.h"

namespace cs::testing {
namespace {

// What the tutorial's pack gives: one each.
const std::vector<std::pair<const char*, int>> kPackParts = {{"ownImage", 8},      {"ownImageMat", 1},
                                                             {"ownBackground", 4}, {"ownBackground", 6},
                                                             {"ownExtraItem", 2},  {"ownFrame", 1}};
const char* const kPartKeys[] = {"ownImage", "ownImageMat", "ownBackground", "ownFrame", "ownExtraItem"};

// How many times the saved counts hold the tutorial pack: 0, 1, or -1 for anything else.
int PacksSaved(SaveStore& store) {
    int times = -2;
    for (const auto& [key, id] : kPackParts) {
        const int n = Count(store.Load<IntMap>(key).value_or(IntMap{}), id);
        if (times == -2) times = n;
        if (n != times) return -1;
    }
    int parts = 0;
    for (const char* key : kPartKeys)
        for (auto [id, n] : store.Load<IntMap>(key).value_or(IntMap{})) parts += n;
    return parts == times * static_cast<int>(kPackParts.size()) ? times : -1;
}

// The icon that pulses: grown and faded a half second after its step began.
void ExpectPulsing(TutorialGame& g, const std::string& icon) {
    Image* image = g.ImageAt(icon);
    ASSERT_NE(image, nullptr) << icon;
    EXPECT_GT(image->transform().localScale().x, 1.02f) << icon;
    EXPECT_LT(image->color.a, 0.95f) << icon;
}
void ExpectRestored(TutorialGame& g, const std::string& icon) {
    Image* image = g.ImageAt(icon);
    ASSERT_NE(image, nullptr) << icon;
    EXPECT_FLOAT_EQ(image->transform().localScale().x, 1.f) << icon;
    EXPECT_FLOAT_EQ(image->color.a, 1.f) << icon;
}

TEST_F(TutorialGame, ANewPlayerIsLedThroughEveryStepByTapsToComplete) {
    using H = std::vector<std::string>;
    EXPECT_EQ(Stored(), std::nullopt) << "a new save";
    Wait(0.5f);
    EXPECT_EQ(Hints(), H{"Packs"});
    ExpectPulsing(*this, kBottom + "1/Icon");

    OpenPack();
    ExpectRestored(*this, kBottom + "1/Icon");
    EXPECT_EQ(Hints(), H{"Opening"});
    EXPECT_TRUE(Active(kOpening));
    EXPECT_EQ(Coins(), 200) << "the tutorial's pack is free";
    EXPECT_EQ(PacksSaved(*store), 1) << "given as the pack opens";
    EXPECT_EQ(Stored(), Step::Exchange);
    TurnCards();
    Collect();

    Wait(0.5f);
    EXPECT_EQ(Hints(), H{"Home"});
    ExpectPulsing(*this, kBottom + "2/Icon");
    Tap(kBottom + "2");
    Wait(0.5f);
    EXPECT_EQ(Hints(), H{"ExchangeButton"});
    ExpectPulsing(*this, "/Canvas/MainScreen/ExchangeButton");
    Tap("/Canvas/MainScreen/ExchangeButton");
    Wait(0.5f);
    EXPECT_EQ(Hints(), H{"Recipe"});
    const std::string recipe =
        "/Canvas/ExchangeScreen/List/Scroll/Viewport/Content/Recipe Background 9/CraftButton";
    ExpectPulsing(*this, recipe);
    Tap(recipe);
    Wait(2.f);
    EXPECT_TRUE(Inventory().extraItems().Empty()) << "the pack's Star Dust went into the exchange";
    EXPECT_EQ(Stored(), Step::Inventory);

    Wait(0.5f);
    EXPECT_EQ(Hints(), H{"Inventory"});
    ExpectPulsing(*this, kBottom + "0/Icon");
    Tap(kBottom + "0");
    Wait(0.5f);
    EXPECT_EQ(Hints(), H{"PartTab"});
    ExpectPulsing(*this, "/Inventory/Tabs/Tab0/Icon");
    Tap("/Inventory/Tabs/Tab0");
    Wait(0.3f);
    ExpectRestored(*this, "/Inventory/Tabs/Tab0/Icon");
    EXPECT_EQ(Stored(), Step::CardMaker);

    Wait(0.5f);
    EXPECT_EQ(Hints(), H{"CardMaker"});
    ExpectPulsing(*this, kBottom + "3/Icon");
    PlayCardMaker();
    ASSERT_EQ(Inventory().ownedCards().size(), 1u);
    const CardData made = Inventory().ownedCards()[0];
    EXPECT_EQ(Stored(), Step::CardSell);
    for (const char* key : kPartKeys)
        EXPECT_TRUE(store->Load<IntMap>(key).value_or(IntMap{{0, 0}}).empty())
            << key << ": all went into the card";

    Wait(0.5f);
    EXPECT_EQ(Hints(), H{"Sell"});
    ExpectPulsing(*this, kBottom + "4/Icon");
    Tap(kBottom + "4");
    Wait(0.5f);
    EXPECT_EQ(Hints(), H{"SellCard"});
    Tap("/Canvas/SellScreen/List/Scroll/Viewport/Content/Card 0/SellButton");
    Wait(0.5f);
    EXPECT_EQ(Hints(), H{"Confirm"});
    ExpectPulsing(*this, "/Canvas/SellScreen/Confirm/Panel/SellButton");
    Tap("/Canvas/SellScreen/Confirm/Panel/SellButton");
    Wait(1.f);

    EXPECT_EQ(State(), "Complete");
    EXPECT_EQ(Stored(), Step::Complete);
    EXPECT_EQ(Hints(), H{}) << "nothing of the tutorial shows";
    EXPECT_EQ(Coins(), 200 + made.price);
    EXPECT_TRUE(Inventory().ownedCards().empty());

    // Nothing blocks the game: the first pack bought afterwards, through the shop's button.
    Tap(kBottom + "1");
    Wait(0.3f);
    Tap("/Canvas/CardpackScreen/Shop/Packs/Pack0/Buy");
    Wait(0.3f);
    EXPECT_TRUE(Active(kOpening));
    EXPECT_EQ(Coins(), 200 + made.price - 200);
    EXPECT_EQ(Hints(), H{});

    // Every key of the save, with its type.
    EXPECT_TRUE(store->Load<int>("Coin").has_value());
    for (const char* key : kPartKeys) EXPECT_TRUE(store->Load<IntMap>(key).has_value()) << key;
    EXPECT_TRUE(store->Load<std::vector<CardData>>("ownCard").has_value());
    EXPECT_EQ(store->Load<int>("PoolLevel"), 1);
    EXPECT_EQ(store->Load<Step>("TutorialProgress"), Step::Complete);
}

// ---- a restart at each step ---------------------------------------------------------------------

struct ResumeCase {
    std::string name;
    Step step;                       // reached before the restart
    std::vector<std::string> hints;  // shown after it
    std::string icon;                // pulsing after it
};
void PrintTo(const ResumeCase& c, std::ostream* os) {
    *os << "restart at " << TutorialStateName(c.step);
}

class TutorialRestart : public TutorialGame, public ::testing::WithParamInterface<ResumeCase> {
  public:
    // With the advertising stand-in, so that a restart writes no error line of its own.
    void SetUp() override {
        ads = true;
        TutorialGame::SetUp();
    }
};

TEST_P(TutorialRestart, ResumesAtTheSavedStepAndPlaysOnToTheSameEnd) {
    const ResumeCase& c = GetParam();
    for (int s = 0; s < static_cast<int>(c.step); ++s) Play(static_cast<Step>(s));
    ASSERT_EQ(Stored().value_or(Step::CardPack), c.step);
    LogCapture log;
    Boot();
    Wait(0.5f);
    // The advertisements' own lines aside (the app-open ad is not loaded that soon).
    for (const LogLine& line : log.Lines()) {
        const bool advertising = line.text.find(" ad ") != std::string::npos;
        EXPECT_TRUE(advertising || line.level != LogLevel::Error) << "after the restart: " << line.text;
    }
    EXPECT_EQ(Hints(), c.hints);
    if (!c.icon.empty()) ExpectPulsing(*this, c.icon);
    EXPECT_EQ(Stored().value_or(Step::CardPack), c.step) << "a restart alone moves no step";
    PlayToTheEnd();
    EXPECT_EQ(Stored(), Step::Complete);
    EXPECT_EQ(PacksSaved(*store), 0) << "every part went into the exchange and the card";
    EXPECT_TRUE(Inventory().ownedCards().empty()) << "the card was sold";
    EXPECT_GT(Coins(), 200);
    EXPECT_EQ(Hints(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TutorialRestart,
    ::testing::Values(
        ResumeCase{"card_pack", Step::CardPack, {"Packs"}, kBottom + "1/Icon"},
        ResumeCase{"exchange", Step::Exchange, {"ExchangeButton"}, "/Canvas/MainScreen/ExchangeButton"},
        ResumeCase{"inventory", Step::Inventory, {"Inventory"}, kBottom + "0/Icon"},
        ResumeCase{"card_maker", Step::CardMaker, {"CardMaker"}, kBottom + "3/Icon"},
        ResumeCase{"card_sell", Step::CardSell, {"Sell"}, kBottom + "4/Icon"},
        ResumeCase{"complete", Step::Complete, {}, ""}),
    ByName());

// ---- the first pack across a restart -----------------------------------------------------------

struct PackRestartCase {
    std::string name;
    std::function<void(TutorialGame&)> before;  // what the player did before the restart
    Step resumed;
    int packsGiven;
};
void PrintTo(const PackRestartCase& c, std::ostream* os) {
    *os << "resumes at " << TutorialStateName(c.resumed) << " with the pack given " << c.packsGiven
        << " time(s)";
}

class FirstPackRestart : public TutorialGame, public ::testing::WithParamInterface<PackRestartCase> {};

TEST_P(FirstPackRestart, GivesThePacksPartsExactlyOnce) {
    const PackRestartCase& c = GetParam();
    c.before(*this);
    Boot();
    Wait(0.5f);
    EXPECT_EQ(Stored().value_or(Step::CardPack), c.resumed);
    EXPECT_EQ(PacksSaved(*store), c.packsGiven);
    EXPECT_EQ(Coins(), 200);
    // Whatever the pack was given, the rest of the tutorial needs exactly its parts.
    PlayToTheEnd();
    EXPECT_EQ(Stored(), Step::Complete);
    EXPECT_EQ(PacksSaved(*store), 0);
    EXPECT_TRUE(Inventory().ownedCards().empty());
}

INSTANTIATE_TEST_SUITE_P(
    DuringTheFirstStep, FirstPackRestart,
    ::testing::Values(
        PackRestartCase{"before_the_packs_button", [](TutorialGame& g) { g.Wait(0.5f); }, Step::CardPack, 0},
        PackRestartCase{"while_the_pack_screen_settles",
                        [](TutorialGame& g) {
                            g.Tap(kBottom + "1");
                            ASSERT_FALSE(g.Active(kOpening)) << "restarts before the pack opens";
                        },
                        Step::CardPack, 0},
        PackRestartCase{"the_pack_waiting_for_its_tap", [](TutorialGame& g) { g.OpenPack(); }, Step::Exchange,
                        1},
        PackRestartCase{"cards_turning",
                        [](TutorialGame& g) {
                            g.OpenPack();
                            g.Tap(kOpening);
                            g.Wait(2.8f);
                            g.Tap(kOpening);
                        },
                        Step::Exchange, 1},
        PackRestartCase{"the_result_shown_and_the_list_emptied",
                        [](TutorialGame& g) {
                            g.OpenPack();
                            g.TurnCards();
                        },
                        Step::Exchange, 1},
        PackRestartCase{"collected", [](TutorialGame& g) { g.PlayCardPack(); }, Step::Exchange, 1}),
    ByName());

// A player who already owns cards (a save from before the tutorial) is not led through it.
TEST_F(TutorialGame, APlayerWhoOwnsCardsIsNotLedThrough) {
    PlayToTheEnd();  // a card made and sold: make another one outside the tutorial
    store->DeleteKey(TutorialManager::kProgressKey);
    CardData card;  // of the shipped catalogue's parts, so that loading keeps it
    card.image = 5;
    card.imageMat = 1;
    card.background = 1;
    card.frame = 7;
    card.cardName = "Kept";
    card.price = 50;
    Inventory().AddCardtoInventory(card);
    Boot();
    Wait(0.5f);
    EXPECT_EQ(Hints(), std::vector<std::string>{});
    EXPECT_EQ(Stored(), Step::Complete);
    EXPECT_EQ(PacksSaved(*store), 0) << "no tutorial pack";
}

}  // namespace
}  // namespace cs::testing
