// The sell screen: the inventory's cards sorted in place by price, short price labels, one pending
// confirmation, the sale (price added, saturating; card deleted; list rebuilt; panel closed), and
// the reset.
#include "collection/sell_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <utility>

#include "collection/sell_ui_cell.h"
#include "frame/game_manager.h"
#include "platform/save/save_codec.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "presentation/card_text_ui.h"
#include "presentation/inventory_prefab.h"
#include "screen_fixture.h"
#include "support/case_name.h"

namespace cs::testing {
namespace {

// The name is built from the id, so Priced(1, 1200) is "Card 1" and a test can tell from a cell's
// text which card it shows.
CardData Priced(int cardId, int price) {
    CardData c;
    c.cardId = cardId;
    c.image = 1;
    c.frame = 1;
    c.price = price;
    c.cardName = "Card " + std::to_string(cardId);
    c.skills = std::vector<int>{};
    return c;
}

class SellScreen : public ScreenTest {
  protected:
    // Set by Open; a test must call it before it uses these three or the helpers below.
    PlayerInventory* inv = nullptr;
    SellUI* screen = nullptr;
    std::shared_ptr<ObservableInt> coin;

    // The shipped screen over these cards and this balance, with the game manager saving coins.
    void Open(const std::vector<int>& prices, int balance = 500) {
        // A card's id is its index in prices: {300, 1200, 50} gives ids 0, 1 and 2. Price order
        // and id order therefore differ, which lets the tests tell sorting from the order of
        // saving.
        std::vector<CardData> cards;
        for (size_t i = 0; i < prices.size(); ++i) cards.push_back(Priced(int(i), prices[i]));
        // Cards and balance go into the store before the managers exist, because these read their
        // starting state from it.
        store->Save("ownCard", cards);
        store->Save("Coin", balance);
        Make("GameManager")->AddComponent<GameManager>();
        inv = &StartManagers();
        coin = SharedInt(engine.assets(), GameManager::kCoinAsset);
        GameObject* canvas = Make("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        GameObject* go = Instantiate(Tpl("SellScreen"), canvas);
        // The ASSERT macros return from the function they stand in, which is why Open returns void
        // and hands its results over through the fields.
        ASSERT_NE(go, nullptr);
        screen = go->GetComponent<SellUI>();
        ASSERT_NE(screen, nullptr);
        // One more frame runs after the screen is made, so the tests read a list that has been
        // built.
        Step();
    }
    // The live cells, in list order.
    std::vector<SellUICell*> Cells() const {
        // A destroyed cell stays a child of the content object until the end of the frame. Leaving
        // out those pending keeps a list rebuilt within one frame from being counted twice.
        std::vector<SellUICell*> out;
        GameObject* content = screen->scrollViewContents[0].Get();
        for (size_t i = 0; i < content->childCount(); ++i)
            if (!content->child(i)->IsPendingDestroy())
                out.push_back(content->child(i)->GetComponent<SellUICell>());
        return out;
    }
    // These are the texts as the player sees them, so 1200 appears as "1.2K".
    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        for (auto* c : Cells()) out.push_back(c->priceText->text);
        return out;
    }
    // Kept in the inventory's own order and not sorted here, so that a test can see whether the
    // screen reordered that list.
    std::vector<int> OwnedPrices() const {
        std::vector<int> out;
        for (const CardData& c : inv->ownedCards()) out.push_back(c.price);
        return out;
    }
    // The cell is found by its label, since the price is formatted the way the screen does it.
    // Prices that shorten to the same label can't be told apart: the first in the list is
    // returned. The result is null when no label matches, and the tests use it unchecked, so they
    // ask only for prices that are listed.
    SellUICell* CellOfPrice(int price) {
        for (auto* c : Cells())
            if (c->priceText->text == GameManager::FormatNumber(price)) return c;
        return nullptr;
    }
    // A note that is active itself but lies under an inactive parent counts as not shown, and so
    // does one that can't be found.
    bool EmptyNoteShown() {
        GameObject* note = screen->gameObject().Find("List/Scroll/Empty");
        return note && note->activeInHierarchy();
    }
    // Presses the panel's button, which sells the card chosen last through a cell's own
    // sellButton. The frame after it lets the sold cell go and the new list settle before the test
    // looks.
    void Confirm() {
        screen->sellBtn->onClick.Invoke();
        Step();
    }
};

TEST_F(SellScreen, ListsTheMostExpensiveFirstWithShortPrices) {
    Open({300, 1200, 50});
    EXPECT_EQ(Labels(), (std::vector<std::string>{"1.2K", "300", "50"}));
    // The price 1200 was given second, so its card has id 1 and the name "Card 1".
    EXPECT_EQ(Cells()[0]->cellCard->cardTexts->GetComponent<CardTextUI>()->CardName->text, "Card 1");
    // The inventory's own list was reordered: every later reader sees it.
    EXPECT_EQ(OwnedPrices(), (std::vector<int>{1200, 300, 50}));
    // Opening the screen must not ask for a confirmation; only a cell's button does.
    EXPECT_FALSE(screen->sellCardUI->activeSelf());
}

TEST_F(SellScreen, WithoutCardsTheListIsEmptyAndSaysSo) {
    Open({});
    EXPECT_TRUE(Cells().empty());
    EXPECT_FALSE(screen->sellCardUI->activeSelf());
    EXPECT_TRUE(EmptyNoteShown());
}

// The note has to follow the list after a sale too, not only when the screen opens without cards.
TEST_F(SellScreen, SellingTheLastCardBringsTheEmptyNote) {
    Open({300});
    EXPECT_FALSE(EmptyNoteShown());
    Cells()[0]->sellButton->onClick.Invoke();
    Confirm();
    EXPECT_TRUE(Cells().empty());
    EXPECT_TRUE(EmptyNoteShown());
}

TEST_F(SellScreen, TheConfirmationShowsTheCardAndItsPrice) {
    Open({300, 1200, 50});
    CellOfPrice(300)->sellButton->onClick.Invoke();
    EXPECT_TRUE(screen->sellCardUI->activeSelf());
    EXPECT_EQ(screen->priceText->text, "300");
    auto* shown = screen->sellCardObj->GetComponent<InventoryPrefab>();
    // The 300 card was given first, so it is "Card 0", although its cell is second in the sorted
    // list. A panel that looked the card up by its place in the unsorted list would show another
    // name.
    EXPECT_EQ(shown->cardTexts->GetComponent<CardTextUI>()->CardName->text, "Card 0");
}

TEST_F(SellScreen, OpeningAThenBAndConfirmingSellsOnlyB) {
    Open({300, 1200, 50});
    CellOfPrice(300)->sellButton->onClick.Invoke();
    // The second press replaces the pending card and does not add to it. The balance tells the
    // cases apart: 500 + 50 = 550, while selling the first card would give 800 and selling both
    // 850.
    CellOfPrice(50)->sellButton->onClick.Invoke();
    Confirm();
    EXPECT_EQ(coin->Value(), 550);
    EXPECT_EQ(OwnedPrices(), (std::vector<int>{1200, 300}));
    EXPECT_EQ(Labels(), (std::vector<std::string>{"1.2K", "300"})) << "listed again, most expensive first";
    EXPECT_FALSE(screen->sellCardUI->activeSelf());
}

// The sum is 500 + 1200 = 1700. It is checked in memory and in the store, because a sale that
// changed only one of them would be lost or doubled at the next load.
TEST_F(SellScreen, ASaleAddsThePriceAndTheSaveHoldsBalanceAndCards) {
    Open({300, 1200, 50}, 500);
    CellOfPrice(1200)->sellButton->onClick.Invoke();
    Confirm();
    EXPECT_EQ(coin->Value(), 1700);
    EXPECT_EQ(store->Load<int>("Coin"), 1700);
    const auto saved = store->Load<std::vector<CardData>>("ownCard");
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->size(), 2u);
    for (const CardData& c : *saved) EXPECT_NE(c.cardId, 1) << "the sold card is gone from the save";
}

TEST_F(SellScreen, TheBalanceAndTheCardListAreSavedInOneAction) {
    Open({300, 1200}, 500);
    std::vector<bool> inScope;
    // The subscriber runs while the coin value is changing, so it sees whether the store is inside
    // a scope at that moment. It is added after Open, so that loading the balance leaves no entry.
    coin->OnValueChanged.Subscribe([&](int) { inScope.push_back(store->InScope()); });
    CellOfPrice(1200)->sellButton->onClick.Invoke();
    Confirm();
    // One entry also shows that the sale changed the balance exactly once.
    EXPECT_EQ(inScope, std::vector<bool>{true});
    EXPECT_FALSE(store->InScope()) << "the scope ended with the sale";
}

TEST_F(SellScreen, ARichPlayersBalanceStopsAtTheLargestInteger) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // There is room for only 100 of the 1200 coins, and a plain int addition would overflow, which
    // is undefined behaviour. The card is sold all the same.
    Open({1200}, kMax - 100);
    Cells()[0]->sellButton->onClick.Invoke();
    Confirm();
    EXPECT_EQ(coin->Value(), kMax);
    EXPECT_EQ(store->Load<int>("Coin"), kMax);
    EXPECT_TRUE(inv->ownedCards().empty());
}

TEST_F(SellScreen, ACardNoLongerOwnedIsNotPaidFor) {
    Open({300, 1200}, 500);
    CellOfPrice(300)->sellButton->onClick.Invoke();
    // Id 0 is the 300 card, the very one the open panel is waiting on. The confirmation must check
    // ownership at the time of the press, not at the time the panel opened.
    inv->DeleteCardById(0);  // gone before the player confirms (a trade, say)
    Confirm();
    EXPECT_EQ(coin->Value(), 500);
    EXPECT_FALSE(screen->sellCardUI->activeSelf());
}

// Hiding destroys the cells, which are gone after the next frame. Switching on, off and on again
// within one frame must still leave three cells, not six.
TEST_F(SellScreen, HidingEmptiesTheListAndShowingBuildsItOnce) {
    Open({300, 1200, 50});
    screen->gameObject().SetActive(false);
    Step();
    EXPECT_TRUE(Cells().empty());
    screen->gameObject().SetActive(true);
    screen->gameObject().SetActive(false);
    screen->gameObject().SetActive(true);
    Step();
    EXPECT_EQ(Cells().size(), 3u);
}

TEST_F(SellScreen, ResetClosesThePanelsAndBuildsTheListAgain) {
    Open({300, 1200});
    GameObject* menuButtons = Make("MenuButtons");
    // The buttons start hidden, so that finding them active afterwards proves the reset showed
    // them.
    menuButtons->SetActive(false);
    screen->menuButtons = menuButtons;
    // This image sits on the screen object itself, so the reset can be seen to switch it off while
    // the object stays active.
    auto& look = screen->gameObject().AddComponent<Image>();
    CellOfPrice(300)->sellButton->onClick.Invoke();
    screen->ResetAllSetting();
    Step();
    EXPECT_TRUE(menuButtons->activeSelf());
    EXPECT_FALSE(screen->sellCardUI->activeSelf());
    // Every direct child is hidden, yet the list is filled again below: the cells are counted
    // whether or not they can be seen.
    for (size_t i = 0; i < screen->gameObject().childCount(); ++i)
        EXPECT_FALSE(screen->gameObject().child(i)->activeSelf()) << screen->gameObject().child(i)->name();
    EXPECT_FALSE(look.enabled());
    EXPECT_TRUE(screen->gameObject().activeSelf());
    EXPECT_EQ(Cells().size(), 2u);
}

// A full disk: the sale does not reach the file, so memory goes back to the file's state (balance,
// cards, the list on screen); with room again, the next sale is saved from that state.
class SellOnAFullDisk : public SellScreen {
  protected:
    // The store is swapped before Open is called, so the managers load from the file store and
    // save to it.
    void SetUp() override {
        SellScreen::SetUp();
        UseFileOnLimitedDisk();
    }
    // What a new run would load from the file.
    std::pair<int, std::vector<int>> FileState() {
        // A second store on the same path reads what was really written, not what the running
        // store holds. A balance of -1 means that none was saved.
        SaveStore reader(savePath, SaveStore::Access::Watch);
        std::vector<int> prices;
        for (const CardData& c :
             reader.Load<std::vector<CardData>>("ownCard").value_or(std::vector<CardData>{}))
            prices.push_back(c.price);
        // Both states are sorted before they are compared, since the screen reorders the list in
        // memory and only the set of prices matters here.
        std::sort(prices.begin(), prices.end());
        return {reader.Load<int>("Coin").value_or(-1), prices};
    }
    std::pair<int, std::vector<int>> MemoryState() {
        std::vector<int> prices = OwnedPrices();
        std::sort(prices.begin(), prices.end());
        return {coin->Value(), prices};
    }
};

TEST_F(SellOnAFullDisk, TheSaleIsUndoneInMemoryAndOnScreen) {
    Open({300, 1200}, 500);
    // The disk fills up only after Open, so the starting state of 500 coins and both cards is
    // already in the file.
    Disk().SetFreeBytes(0);
    CellOfPrice(1200)->sellButton->onClick.Invoke();
    Confirm();
    EXPECT_EQ(FileState(), (std::pair<int, std::vector<int>>{500, {300, 1200}}));
    EXPECT_EQ(MemoryState(), FileState());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"1.2K", "300"})) << "the unsold card is listed again";
    ASSERT_TRUE(store->LastWriteFailure().has_value());
    EXPECT_EQ(store->LastWriteFailure()->cause, SaveStore::WriteFailure::Cause::DiskFull);
}

TEST_F(SellOnAFullDisk, WithRoomAgainTheNextSaleSavesNoSoldCardWithItsCoins) {
    Open({300, 1200}, 500);
    Disk().SetFreeBytes(0);
    CellOfPrice(1200)->sellButton->onClick.Invoke();
    Confirm();
    // Had the failed sale stayed in memory, the next one would save 500 + 1200 + 300 = 2000 coins
    // and no cards. Undone, it saves 500 + 300 = 800 and still has the 1200 card.
    Disk().SetFreeBytes(SaveDiskLimit::kUnlimited);
    CellOfPrice(300)->sellButton->onClick.Invoke();
    Confirm();
    EXPECT_EQ(FileState(), (std::pair<int, std::vector<int>>{800, {1200}}));
    EXPECT_EQ(MemoryState(), FileState());
}

struct SumCase {
    std::string name;
    int balance, price, want;
};
// GoogleTest calls this to print the parameter when a case fails.
void PrintTo(const SumCase& c, std::ostream* os) {
    *os << c.balance << " + " << c.price << " = " << c.want;
}
class SaleSum : public ::testing::TestWithParam<SumCase> {};

TEST_P(SaleSum, HoldsAtTheEndsOfTheIntegers) {
    EXPECT_EQ(SellUI::AddSaturated(GetParam().balance, GetParam().price), GetParam().want);
}

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
// The cases stand on both sides of each limit: kMax - 5 plus 5 just fits, plus 6 is one too many.
// The negative price reaches the lower end, where kMin + 5 - 6 would be one below the lowest
// integer.
INSTANTIATE_TEST_SUITE_P(Sums, SaleSum,
                         ::testing::Values(SumCase{"ordinary", 500, 1200, 1700},
                                           SumCase{"exactly largest", kMax - 5, 5, kMax},
                                           SumCase{"past largest", kMax - 5, 6, kMax},
                                           SumCase{"largest plus largest", kMax, kMax, kMax},
                                           SumCase{"below lowest", kMin + 5, -6, kMin}),
                         ByName());

}  // namespace
}  // namespace cs::testing
