// The table's Back control and the list under it: Back leaves for the main menu as Deny does,
// with nothing changing hands, at any point before the end sequence and not during it; the
// first tab shown is the first price band that holds a card; the empty list's note says to try
// another tab only when another tab has cards.
#include <gtest/gtest.h>

#include <ostream>

#include "frame/game_manager.h"
#include "platform/render/camera.h"
#include "platform/ui/back_action.h"
#include "platform/ui/pointer_input.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_automation.h"
#include "support/case_name.h"
#include "trade_fixture.h"
#include "trading/table_card_viewer.h"

namespace cs::testing {
namespace {

const std::string kBack = "/Canvas/Top/Bar/Back";

class TradeBackTest : public TradeTest {};

TEST_F(TradeBackTest, BackLeavesForTheMenuWithNothingChangingHands) {
    OpenTradeAndSettle();
    Tap(Cell(2));  // a card on the table
    ASSERT_TRUE(Until([&] { return !tm->isPlayingAnim; }, 5.f));
    const auto owned = OwnedIds();
    const auto saved = SavedCards();
    std::string why;
    ASSERT_TRUE(TapObject(engine, kBack, &why)) << why;  // the finger's way, through the input
    Frame();
    EXPECT_TRUE(tm->isLeaving);
    Seconds(1.f);
    EXPECT_TRUE(logs.ContainsSubstring("Interstitial ad"));
    EXPECT_TRUE(logs.ContainsSubstring(std::string("\"") + kNoMenu + "\" does not exist yet"));
    EXPECT_EQ(OwnedIds(), owned);
    EXPECT_EQ(SavedCards(), saved);
    // Both sides at Deal now would start the end: a player on the way out trades nothing.
    tm->playerState = tm->enemyState = TradeManager::TradeState::Deal;
    tm->StartRoutine(tm->EndOfTrade());
    Seconds(6.f);
    EXPECT_EQ(LogCount("Trade End signal"), 0u);
    EXPECT_EQ(OwnedIds(), owned);
    EXPECT_FALSE(tm->EndingUI->activeSelf());
}

TEST_F(TradeBackTest, BackWhileTheOpponentIsStillAnsweringLeavesToo) {
    OpenTrade();
    ASSERT_TRUE(tm->isPlayingAnim) << "the opening reaction is running";
    tm->Back();
    Seconds(1.f);
    EXPECT_TRUE(logs.ContainsSubstring(std::string("\"") + kNoMenu + "\" does not exist yet"));
}

TEST_F(TradeBackTest, TheBackKeyPressesTheTablesBackAndOnTheEndingScreenItsOwn) {
    OpenTradeAndSettle();
    BackInput& keys = engine.Service<BackInput>();
    ASSERT_NE(keys.Answerer(), nullptr);
    EXPECT_EQ(keys.Answerer()->button->gameObject().Path(), kBack);
    tm->EndingUI->SetActive(true);  // as the end sequence shows it
    ASSERT_NE(keys.Answerer(), nullptr);
    EXPECT_EQ(keys.Answerer()->button->gameObject().Path(), "/Canvas/Ending/Panel/Back");
    tm->EndingUI->SetActive(false);
    keys.Press();
    Frame();
    EXPECT_TRUE(tm->isLeaving);
}

TEST_F(TradeBackTest, BackDoesNothingOnceTheEndSequenceHasBegun) {
    OpenTradeAndSettle();
    tm->isEnding = true;
    tm->Back();
    Seconds(1.f);
    EXPECT_FALSE(tm->isLeaving);
    EXPECT_FALSE(logs.ContainsSubstring("does not exist yet"));
}

// ---- a card on the table, shown large ---------------------------------------------------------

TEST_F(TradeBackTest, ATapOnATableCardShowsItLargeAndBackClosesIt) {
    engine.Service<PointerInput>().SetScreenSize({540.f, 960.f});
    OpenTradeAndSettle();
    Tap(Cell(2));
    ASSERT_TRUE(Until([&] { return !tm->isPlayingAnim; }, 5.f));
    Seconds(2.f);  // the thrown card has come to rest
    auto* picker = Find("/Canvas/TableTouch")->GetComponent<TableCardViewer>();
    ASSERT_NE(picker, nullptr);
    // Where the player's thrown card lies on screen, as the camera sees it.
    GameObject* thrown = nullptr;
    for (size_t i = 0; i < tm->Table->childCount(); ++i) {
        auto* card = tm->Table->child(i)->GetComponent<Card>();
        if (card && card->cardData && card->cardData->cardId == 2) thrown = tm->Table->child(i);
    }
    ASSERT_NE(thrown, nullptr);
    const glm::vec3 at =
        picker->tableCamera->WorldToScreenPoint(thrown->transform().position(), {540.f, 960.f});
    EXPECT_EQ(picker->CardAt({at.x + 5.f, at.y - 5.f}), thrown->GetComponent<Card>());
    EXPECT_EQ(picker->CardAt({at.x + 400.f, at.y + 400.f}), nullptr) << "far from every card";
    auto& input = engine.Service<PointerInput>();
    input.Press({at.x, at.y});
    input.Release({at.x, at.y});
    Frame();
    Frame();
    ASSERT_TRUE(Find("/Canvas/CardViewer")->activeSelf()) << "tapped at " << at.x << ", " << at.y;
    EXPECT_EQ(Find("/Canvas/CardViewer/Card/Texts/Name")->GetComponent<Text>()->text,
              thrown->GetComponent<Card>()->cardData->cardName);
    EXPECT_EQ(Find("/Canvas/CardViewer/Price/Value")->GetComponent<Text>()->text,
              GameManager::FormatNumber(thrown->GetComponent<Card>()->cardData->price));
    engine.Service<BackInput>().Press();
    Frame();
    EXPECT_FALSE(Find("/Canvas/CardViewer")->activeSelf()) << "Back closes the viewer first";
    EXPECT_FALSE(tm->isLeaving);
}

// ---- the first tab and the empty note ------------------------------------------------------

struct TabCase {
    std::string name;
    std::vector<int> prices;  // of the player's cards
    std::string shown;        // the list shown at first
    bool noCardsNote;         // its empty note says the player has none
};
void PrintTo(const TabCase& c, std::ostream* os) {
    *os << c.name;
}

class FirstTabTest : public TradeTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(FirstTabTest, TheFirstBandHoldingACardIsShown) {
    const TabCase& c = GetParam();
    startingCards.clear();
    for (int price : c.prices) startingCards.push_back(OwnedCard(1, price));
    OpenTrade();
    Frame();
    TradePlayerScroll* shown = ShownList();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->gameObject().name(), c.shown);
    // Every band's note, as the player would read it there.
    for (const char* band : {"OneStar", "TwoStar", "ThreeStar", "Epic"}) {
        GameObject* list = Find(std::string("/Canvas/Lists/") + band);
        list->SetActive(true);
        Frame();
        const std::string note =
            Find(std::string("/Canvas/Lists/") + band + "/Empty")->GetComponent<Text>()->text;
        if (c.noCardsNote) {
            EXPECT_EQ(note.find("another tab"), std::string::npos) << band << ": " << note;
            EXPECT_NE(note.find("no cards"), std::string::npos) << band << ": " << note;
        } else {
            EXPECT_NE(note.find("another tab"), std::string::npos) << band << ": " << note;
        }
        list->SetActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, FirstTabTest,
                         ::testing::Values(TabCase{"cheap_cards", {120, 600}, "OneStar", false},
                                           TabCase{"only_dear_cards", {250, 1500}, "TwoStar", false},
                                           TabCase{"only_epic", {1200}, "Epic", false},
                                           TabCase{"no_cards", {}, "OneStar", true}),
                         ByName());

}  // namespace
}  // namespace cs::testing
