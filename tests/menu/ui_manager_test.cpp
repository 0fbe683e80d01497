// The main menu: the three best cards, the navigation events, the card maker's check for the four
// kinds of parts, the bottom bar's highlight and the way into the trading scene.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "menu_fixture.h"
#include "platform/core/log.h"
#include "platform/tween/tween_system.h"
#include "presentation/card.h"
#include "support/case_name.h"

namespace cs::testing {
namespace {

// Tests UIManager on a menu built in code, where the test decides what the player owns. Owned
// cards and parts are saved first, then BuildMenu starts the managers and the menu on them, and
// the test calls the handlers directly. The results are read from the objects BuildMenu wired up:
// the slots, the list of events the recording machine took, the looks of the bottom buttons and
// the highlight's position. Time matters only for the bottom bar, whose move takes 0.1 s and is
// stepped in parts to see the states in between.
CardData OwnedCard(int cardId, int price) {
    CardData c;
    c.cardId = cardId;
    c.image = 1;
    c.imageMat = 0;
    c.background = 0;
    c.frame = 1;
    c.price = price;
    c.cardName = "Card " + std::to_string(cardId);
    c.skills = std::vector<int>{};
    return c;
}

// --- the main card slots ---------------------------------------------------------------------

struct SlotsCase {
    std::string name;
    std::vector<int> prices;  // owned cards in inventory order; cardId = index
    // Slots past the end of this list must be hidden; an empty list also means that the "no card"
    // object is shown.
    std::vector<int> shown;   // cardIds in slots 0, 1, 2 (as many as are shown)
};
void PrintTo(const SlotsCase& c, std::ostream* os) {
    *os << c.name;
}

class MainCards : public MenuTest, public ::testing::WithParamInterface<SlotsCase> {};

TEST_P(MainCards, ShowTheMostValuableFirstAndHideTheRest) {
    std::vector<CardData> cards;
    for (size_t i = 0; i < GetParam().prices.size(); ++i)
        cards.push_back(OwnedCard(int(i), GetParam().prices[i]));
    // Saved before BuildMenu, because the menu's Start fills the slots from what the managers have
    // read by then.
    store->Save("ownCard", cards);
    BuildMenu();
    const auto& shown = GetParam().shown;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        // An ASSERT, so that the card of a slot in the wrong state is not looked into.
        ASSERT_EQ(slots[i]->activeSelf(), i < shown.size());
        if (i < shown.size()) {
            const auto& data = slots[i]->GetComponent<Card>()->cardData;
            ASSERT_TRUE(data.has_value());
            EXPECT_EQ(data->cardId, shown[i]);
        }
    }
    EXPECT_EQ(noCard->activeSelf(), shown.empty());
}

// For the prices 50, 700, 300, 700, 300 the order is 1, 3, 2, 4, 0: card 1 comes before its equal
// 3, and card 2 takes the last slot ahead of its equal 4.
INSTANTIATE_TEST_SUITE_P(
    Owned, MainCards,
    ::testing::Values(SlotsCase{"no card", {}, {}}, SlotsCase{"one card", {250}, {0}},
                      // Five cards: ties keep the inventory's order, also at the cut after three.
                      SlotsCase{"five cards with ties", {50, 700, 300, 700, 300}, {1, 3, 2}},
                      SlotsCase{"two cards cheaper first", {10, 20}, {1, 0}}),
    ByName());

TEST_F(MenuTest, TheCardsAreDrawnFromTheirRecords) {
    // Id 4 differs from the slot's index 0, so the name can only come from the record.
    store->Save("ownCard", std::vector<CardData>{OwnedCard(4, 90)});
    BuildMenu();
    // UpdateCard ran: the card shows its name.
    auto* view = slots[0]->GetComponent<Card>();
    EXPECT_EQ(view->cardData->cardName, "Card 4");
    EXPECT_FALSE(view->CardIllustration().empty());
}

// --- navigation ------------------------------------------------------------------------------

struct NavCase {
    std::string name;
    // Calls the handler itself, with no tap or button in between.
    std::function<void(UIManager&)> handler;
    std::string event;
};
void PrintTo(const NavCase& c, std::ostream* os) {
    *os << c.name << " -> " << c.event;
}

class Navigation : public MenuTest, public ::testing::WithParamInterface<NavCase> {};

TEST_P(Navigation, EachButtonSendsItsOneEvent) {
    BuildMenu();
    GetParam().handler(*menu);
    Step();
    // Comparing the whole list also catches an event sent twice, a second one of another kind, or
    // one sent while the menu was built.
    EXPECT_EQ(events, std::vector<std::string>{GetParam().event});
}

// The card maker is missing here because its event depends on the parts owned; CardMakerCheck
// covers it.
INSTANTIATE_TEST_SUITE_P(
    Buttons, Navigation,
    ::testing::Values(NavCase{"card packs", [](UIManager& m) { m.TouchCardpackButton(); }, "Touch_Cardpack"},
                      NavCase{"inventory", [](UIManager& m) { m.TouchInventoryButton(); }, "Touch_Inventory"},
                      NavCase{"main", [](UIManager& m) { m.TouchMainButton(); }, "Touch_main"},
                      NavCase{"sell", [](UIManager& m) { m.TouchSellButton(); }, "Touch_Sell"},
                      NavCase{"exchange", [](UIManager& m) { m.TouchExchangeButton(); }, "Touch_Exchange"}),
    ByName());

// A prompt that records what the menu did to it, in order.
class PromptSpy : public MissingPartsPrompt {
  public:
    std::vector<std::string> calls;
    // The value of noParts is noted at the moment of the call, which shows that the menu set it
    // beforehand and not just at some point.
    void ChangeDescription() override { calls.push_back("ChangeDescription " + std::to_string(noParts)); }
    void ChangeCardpackObj() override { calls.push_back("ChangeCardpackObj " + std::to_string(noParts)); }

  protected:
    // Runs when the prompt's object becomes active, so its place in the list tells whether text
    // and pack were chosen before the prompt appeared.
    void OnEnable() override { calls.push_back("shown"); }
};

struct MakerCase {
    std::string name;
    // The first four are the kinds the maker needs, in the order they are checked; extra items
    // never change the result.
    bool images, effects, backgrounds, frames, extraItems;
    // The position of the first missing kind: 0 images, 1 effects, 2 backgrounds, 3 frames.
    int missing;  // -1: the card maker opens
};
void PrintTo(const MakerCase& c, std::ostream* os) {
    *os << c.name << " (missing " << c.missing << ")";
}

class CardMakerCheck : public MenuTest, public ::testing::WithParamInterface<MakerCase> {};

TEST_P(CardMakerCheck, OpensTheMakerOrThePromptForTheFirstMissingKind) {
    const MakerCase& c = GetParam();
    // One part of a kind is enough. The maps go from part id to the number owned.
    const IntMap one{{1, 1}};
    if (c.images) store->Save("ownImage", one);
    if (c.effects) store->Save("ownImageMat", IntMap{{0, 2}});
    if (c.backgrounds) store->Save("ownBackground", IntMap{{0, 1}});
    if (c.frames) store->Save("ownFrame", one);
    if (c.extraItems) store->Save("ownExtraItem", one);
    GameObject* promptObject = Make("Prompt");
    // Switched off before the spy is added, so that OnEnable does not put a "shown" into the list
    // during setup.
    promptObject->SetActive(false);
    auto& prompt = promptObject->AddComponent<PromptSpy>();
    BuildMenu(&prompt);

    menu->TouchCardMakerButton();
    Step();
    if (c.missing < 0) {
        EXPECT_EQ(events, std::vector<std::string>{"Touch_CardMaker"});
        EXPECT_TRUE(prompt.calls.empty());
        EXPECT_FALSE(promptObject->activeSelf());
    } else {
        EXPECT_TRUE(events.empty()) << "no event when something is missing";
        const std::string code = std::to_string(c.missing);
        EXPECT_EQ(prompt.calls, (std::vector<std::string>{"ChangeDescription " + code,
                                                          "ChangeCardpackObj " + code, "shown"}));
        EXPECT_TRUE(promptObject->activeSelf());
    }
}

// With images and frames only, effects and backgrounds are both missing and the answer is 1, the
// earlier of the two. Extra items alone still give 0.
INSTANTIATE_TEST_SUITE_P(
    Inventories, CardMakerCheck,
    ::testing::Values(MakerCase{"empty", false, false, false, false, false, 0},
                      MakerCase{"no image whatever else", false, true, true, false, true, 0},
                      MakerCase{"images and frames only", true, false, false, true, false, 1},
                      MakerCase{"no background", true, true, false, true, true, 2},
                      MakerCase{"no frame", true, true, true, false, false, 3},
                      MakerCase{"extra items alone", false, false, false, false, true, 0},
                      MakerCase{"all four kinds", true, true, true, true, false, -1}),
    ByName());

// --- the bottom bar --------------------------------------------------------------------------

struct BarCase {
    std::string name;
    int idx;
    // Where the highlight comes to rest, measured from button 2 in the middle.
    float x;
};
void PrintTo(const BarCase& c, std::ostream* os) {
    *os << c.name << " (" << c.idx << " -> " << c.x << ")";
}

class BottomBar : public MenuTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BottomBar, TheHighlightMovesUnderTheButtonAndItsLookFollows) {
    BuildMenu();
    const BarCase& c = GetParam();
    menu->SetBottomUI(c.idx);
    EXPECT_EQ(menu->BottomIdx, c.idx) << "set at once";
    // The new index counts from the call on, but no button looks selected until the highlight has
    // arrived.
    EXPECT_EQ(Looks(), std::vector<bool>(5, false)) << "every look hidden while the highlight moves";
    Step(0.05f);  // half way (the tap came after the last frame): quint in-out is at one half
    // The move starts at 0, under button 2, so half way to the first button is -101.
    EXPECT_NEAR(highlight->anchoredPosition.x, c.x / 2, 0.01f);
    EXPECT_EQ(Looks(), std::vector<bool>(5, false));
    // Brings the total to 0.101 s, just past the 0.1 s move, so rounding in the summed time cannot
    // leave it unfinished.
    Step(0.051f);
    EXPECT_FLOAT_EQ(highlight->anchoredPosition.x, c.x);
    std::vector<bool> want(5, false);
    want[c.idx] = true;
    EXPECT_EQ(Looks(), want);
}

// Button 2 is left out because the bar starts there and selecting it again starts no move; the
// next test covers that.
INSTANTIATE_TEST_SUITE_P(Buttons, BottomBar,
                         ::testing::Values(BarCase{"first", 0, -202}, BarCase{"card packs", 1, -101},
                                           BarCase{"fourth", 3, 101}, BarCase{"last", 4, 202}),
                         ByName());

TEST_F(MenuTest, TheSelectedButtonAgainChangesNothing) {
    BuildMenu();
    // Works as a marker: a move would begin by hiding the looks, so this one staying on shows that
    // none began.
    buttons[4]->child(0)->SetActive(true);  // a look the bar would otherwise hide
    const size_t tweens = engine.Service<TweenSystem>().ActiveCount();
    menu->SetBottomUI(2);
    Step();
    EXPECT_EQ(engine.Service<TweenSystem>().ActiveCount(), tweens);
    EXPECT_EQ(Looks(), (std::vector<bool>{false, false, true, false, true}));
    EXPECT_EQ(menu->BottomIdx, 2);
}

TEST_F(MenuTest, ATapWhileTheHighlightMovesLeavesOnlyTheLastLook) {
    BuildMenu();
    menu->SetBottomUI(0);
    Step(0.05f);
    menu->SetBottomUI(4);
    EXPECT_EQ(menu->BottomIdx, 4);
    // The first move would end at this moment, 0.1 s after its start, and must not bring up the
    // look of button 0. The longer step after it lets the second move finish.
    Step(0.05f);
    Step(0.2f);
    EXPECT_FLOAT_EQ(highlight->anchoredPosition.x, 202);
    EXPECT_EQ(Looks(), (std::vector<bool>{false, false, false, false, true}));
}

TEST_F(MenuTest, AButtonTheBarDoesNotHaveIsRefused) {
    BuildMenu();
    LogCapture logs;
    // The bar has buttons 0 to 4. An index outside them must leave the selection alone and be
    // logged with its number.
    menu->SetBottomUI(7);
    // Longer than a whole move, so that a late change of the looks would show as well.
    Step(0.2f);
    EXPECT_EQ(menu->BottomIdx, 2);
    EXPECT_EQ(Looks(), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_TRUE(logs.ContainsSubstring("no button 7"));
}

// --- trading ---------------------------------------------------------------------------------

TEST_F(MenuTest, TheTradeButtonLoadsTheTradingSceneAtOnce) {
    engine.scenes().Register(UIManager::kTradeScene, [](Engine& e, Scene&) {
        e.CreateObject("Table");
        return true;
    });
    BuildMenu();
    menu->TradeButton();
    Step();
    // Looked up by path, because the pointers the fixture kept led to objects of the scene that
    // was replaced.
    EXPECT_NE(engine.FindObject("/Table"), nullptr);
    EXPECT_EQ(engine.FindObject("/MainMenu"), nullptr) << "the menu's scene was replaced";
}

}  // namespace
}  // namespace cs::testing
