// The scene "MainMenu" as the game ships it, played through the automation interface: the main
// screen on the prepared save, every bottom button with its screen and highlight, the main cards
// after a sale, the missing-parts prompt on a new save, and pictures of three screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <ostream>

#include "collection/craft_ui.h"
#include "collection/prepared_save.h"
#include "collection/sell_ui.h"
#include "frame/game_manager.h"
#include "menu/ui_manager.h"
#include "platform/data/scene_files.h"
#include "platform/fsm/flow_state_machine.h"
#include "platform/render/image_io.h"
#include "platform/save/save_disk_limit.h"
#include "platform/save/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_automation.h"
#include "presentation/card.h"
#include "scene_components.h"
#include "support/case_name.h"
#include "support/harness.h"
#include "support/offscreen.h"
#include "support/shipped_content.h"

namespace cs::testing {
namespace {

// Six screens of which one shows at a time. ShownPanels walks this list in order and returns the
// active paths, so a test that expects a list of one checks both that its screen is open and that
// the other five are closed. A screen missing here would escape those checks.
const std::vector<std::string> kPanels = {"/Canvas/MainScreen",     "/Inventory",
                                          "/Canvas/CardpackScreen", "/Canvas/CardMaker",
                                          "/Canvas/SellScreen",     "/Canvas/ExchangeScreen"};

class MainMenuScene : public EngineTest {
  protected:
    // Borrowed: the engine owns the store it was given as a service. Null until Load has run.
    SaveStore* store = nullptr;
    // A member, so that the copied file lasts through the test. A test may fill it before Load to
    // change the file first.
    std::unique_ptr<PreparedSaveCopy> save;

    // The menu on a copy of the prepared save, or on a new empty one.
    void Load(bool prepared = true, bool draw = false) {
        RegisterMainMenuComponents();
        if (prepared) {
            // A copy the test has already made and altered is kept. Making a new one here would
            // lose, for example, a format number written into it.
            if (!save) save = std::make_unique<PreparedSaveCopy>();
            store = &engine.SetService(std::make_unique<SaveStore>(save->Path()));
        } else {
            store = &engine.SetService(std::make_unique<SaveStore>(std::string(SaveStore::kInMemory)));
        }
        // The store, the catalogue and the scene files are all in place before LoadScene, since
        // the scene's components start working from them in the frames that follow.
        InstallCatalogue(engine, SharedShippedCatalogue());
        InstallSceneFiles(engine, CS_CONTENT_DIR);
        if (draw) {
            ASSERT_TRUE(DrawOffscreen(engine, {540, 960}));
        }
        ASSERT_TRUE(engine.scenes().LoadScene("MainMenu"));
        Step(kFrame, 3);
        menu = UIManager::Instance();
        ASSERT_NE(menu, nullptr);
    }
    // Presses through the automation interface and then runs two frames, so the scene has reacted
    // before the test looks at it. A failed tap reports the reason given in `why`.
    void Tap(const std::string& path) {
        std::string why;
        ASSERT_TRUE(TapObject(engine, path, &why)) << why;
        Step(kFrame, 2);
    }
    // A path that gives no answer counts as not active, so a misspelt path reads as a hidden
    // object.
    bool Active(const std::string& path) { return ObjectActive(engine, path).value_or(false); }
    std::vector<std::string> ShownPanels() {
        std::vector<std::string> out;
        for (const auto& p : kPanels)
            if (Active(p)) out.push_back(p);
        return out;
    }
    // One flag for each bottom button, at the button's own index: true where its "Selected" child
    // is active. On the main screen only index 2 is true.
    std::vector<bool> Looks() {
        std::vector<bool> out;
        for (int i = 0; i < 5; ++i)
            out.push_back(Active("/Overlay/BottomBar/Button" + std::to_string(i) + "/Selected"));
        return out;
    }
    // The name of the card in main slot i, or an empty string if the slot has no card data. Tests
    // tell cards apart by this name.
    std::string SlotName(int i) {
        auto* card = engine.FindObject("/MainCards/Slot" + std::to_string(i))->GetComponent<Card>();
        return card->cardData ? card->cardData->cardName : "";
    }
    UIManager* menu = nullptr;
};

TEST_F(MainMenuScene, OpensOnTheMainScreenWithTheThreeBestCards) {
    Load();
    std::vector<CardData> cards = PreparedInventory(ShippedCatalogue()).cards;
    // The expected order is worked out from the prepared inventory, not written down. The stable
    // sort keeps cards of equal price in inventory order, so a tie still has one expected slot.
    std::stable_sort(cards.begin(), cards.end(), [](auto& a, auto& b) { return a.price > b.price; });
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SlotName(i), cards[i].cardName) << "slot " << i;
    EXPECT_FALSE(Active("/Canvas/MainScreen/NoOwnCard"));
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"/Canvas/MainScreen"});
    // The prepared save holds 1250 coins, which the top bar shortens.
    EXPECT_EQ(*LabelText(engine, "/Overlay/TopBar/Coins/Value", nullptr), "1.2K");
    EXPECT_EQ(Looks(), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(menu->BottomIdx, 2);
}

// `button` is the index in the bottom bar, and `panel` is the entry of kPanels that must be the
// only one shown after the tap.
struct ButtonCase {
    std::string name;
    int button;
    std::string panel;
};
// GoogleTest finds this by argument-dependent lookup when it prints a failing case, so it must
// stay in the namespace of ButtonCase.
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << "button " << c.button << " -> " << c.panel;
}
// The scene fixture is already a GoogleTest test class, so the parameter comes from
// WithParamInterface. TestWithParam would bring in a second Test base.
class BottomButtons : public MainMenuScene, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(BottomButtons, ShowTheirScreenAloneAndMoveTheHighlight) {
    Load();
    const ButtonCase& c = GetParam();
    // The scene opens with button 2 selected, so without this detour the home case would pass even
    // if its button did nothing.
    if (c.button == 2) Tap("/Overlay/BottomBar/Button4");  // leave the main screen first
    Step(kFrame, 12);
    Tap("/Overlay/BottomBar/Button" + std::to_string(c.button));
    // Gives the change of screen time to finish, beyond the two frames in Tap, before the final
    // state is compared.
    Step(kFrame, 12);
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{c.panel});
    EXPECT_EQ(Active("/MainCards"), c.button == 2) << "the world's cards only behind the main screen";
    EXPECT_EQ(Active("/PreviewCard"), c.button == 3) << "the card maker's preview only with the card maker";
    EXPECT_EQ(menu->BottomIdx, c.button);
    std::vector<bool> looks(5, false);
    looks[c.button] = true;
    EXPECT_EQ(Looks(), looks);
    auto* highlight = engine.FindObject("/Overlay/BottomBar/Highlight")->GetComponent<RectTransform>();
    // The buttons stand 101 units apart around the middle one: button 0 gives -202, button 2 gives
    // 0 and button 4 gives 202.
    EXPECT_FLOAT_EQ(highlight->anchoredPosition.x, c.button * 101.f - 202.f);
}

// The exchange screen has no case here because it opens from a button on the main screen, which
// the next test presses.
INSTANTIATE_TEST_SUITE_P(Menu, BottomButtons,
                         ::testing::Values(ButtonCase{"inventory", 0, "/Inventory"},
                                           ButtonCase{"card packs", 1, "/Canvas/CardpackScreen"},
                                           ButtonCase{"home", 2, "/Canvas/MainScreen"},
                                           ButtonCase{"card maker", 3, "/Canvas/CardMaker"},
                                           ButtonCase{"sell", 4, "/Canvas/SellScreen"}),
                         ByName());

TEST_F(MainMenuScene, TheExchangeOpensFromTheMainScreen) {
    Load();
    Tap("/Canvas/MainScreen/ExchangeButton");
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"/Canvas/ExchangeScreen"});
    // A row is checked as well as the screen, so an exchange that opens with an empty list fails.
    EXPECT_TRUE(Active("/Canvas/ExchangeScreen/List/Scroll/Viewport/Content/Recipe Img 3"));
}

// The scene gives the exchange its flight: the new part flies over the bottom bar to Inventory.
TEST_F(MainMenuScene, AnExchangedPartFliesToTheInventoryButton) {
    Load();
    Tap("/Canvas/MainScreen/ExchangeButton");
    auto* screen = engine.FindObject("/Canvas/ExchangeScreen")->GetComponent<CraftUI>();
    ASSERT_NE(screen, nullptr);
    Button* offer = screen->FirstOffer();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->interactable) << "the prepared save pays a recipe in full";
    // Invoked directly, so the offer need not be in view in the scrolling list. No frame passes
    // before the search below, unlike after Tap.
    offer->onClick.Invoke();
    GameObject* overlay = engine.FindObject("/Overlay");
    GameObject* flying = nullptr;
    for (size_t i = 0; i < overlay->childCount(); ++i)
        if (overlay->child(i)->name().starts_with("Flying ")) flying = overlay->child(i);
    ASSERT_NE(flying, nullptr);
    const glm::vec3 target = engine.FindObject("/Overlay/BottomBar/Button0")->transform().position();
    const float start = glm::length(flying->transform().position() - target);
    // The 45 frames must end before the flight does, because `flying` is read again afterwards.
    // The check asks only that the part has come nearer, not that it has arrived.
    Step(kFrame, 45);
    EXPECT_LT(glm::length(flying->transform().position() - target), start);
}

TEST_F(MainMenuScene, BackOnTheMainScreenTheSoldCardIsNoLongerShown) {
    Load();
    const std::string best = SlotName(0);
    Tap("/Overlay/BottomBar/Button4");
    auto* sell = engine.FindObject("/Canvas/SellScreen")->GetComponent<SellUI>();
    // The first owned card is sold while slot 0 gave the name, so the test relies on the prepared
    // save listing its most expensive card first.
    const int cardId = PlayerInventory::Instance()->ownedCards().front().cardId;
    Tap("/Canvas/SellScreen/List/Scroll/Viewport/Content/Card " + std::to_string(cardId) + "/SellButton");
    Tap("/Canvas/SellScreen/Confirm/Panel/SellButton");
    EXPECT_FALSE(sell->sellCardUI->activeSelf());
    Tap("/Overlay/BottomBar/Button2");
    for (int i = 0; i < 3; ++i) EXPECT_NE(SlotName(i), best) << "slot " << i;
}

TEST_F(MainMenuScene, OnANewSaveTheMakerButtonShowsThePromptInstead) {
    Load(false);
    EXPECT_TRUE(Active("/Canvas/MainScreen/NoOwnCard"));
    EXPECT_FALSE(Active("/MainCards/Slot0"));
    Tap("/Overlay/BottomBar/Button3");
    EXPECT_TRUE(Active("/Overlay/NoPartsPrompt"));
    EXPECT_EQ(*LabelText(engine, "/Overlay/NoPartsPrompt/Panel/Description", nullptr),
              "Not enough Image parts!");
    EXPECT_TRUE(Active("/Overlay/NoPartsPrompt/Panel/Packs/Pack0"));
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"/Canvas/MainScreen"});
    EXPECT_EQ(menu->BottomIdx, 2) << "the highlight stays until a screen opens";
    Tap("/Overlay/NoPartsPrompt/Panel/OpenButton");
    Step(kFrame, 12);
    EXPECT_FALSE(Active("/Overlay/NoPartsPrompt"));
    EXPECT_FALSE(Active("/Overlay/NoPartsPrompt/Panel/Packs/Pack0"));
    EXPECT_EQ(ShownPanels(), std::vector<std::string>{"/Canvas/CardpackScreen"});
    EXPECT_EQ(Looks(), (std::vector<bool>{false, true, false, false, false}));
    // The starter pack was touched and asked for its free video (there is none here: the pack
    // lights up and stays).
    auto* pack =
        engine.FindObject("/Canvas/CardpackScreen/Shop/Packs/Pack0")->GetComponent<FlowStateMachine>();
    EXPECT_EQ(pack->ActiveStateName(), "Highlight");
    EXPECT_TRUE(Active("/Canvas/CardpackScreen/Shop/Packs/Pack0/Glow"));
}

// --- the save notice ---------------------------------------------------------------------------

// Marks a cleanly closed save as written by another version: the format number is the file
// header's big-endian word at byte 60.
void SetFormatVersion(const std::string& path, std::uint32_t version) {
    // Opening for both reading and writing keeps the existing contents, where writing alone would
    // empty the file. The stream closes when the function returns, before a store opens the save.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(60);
    // Highest byte first: version 258 becomes 0, 0, 1, 2.
    const char bytes[4] = {char(version >> 24), char(version >> 16), char(version >> 8), char(version)};
    file.write(bytes, 4);
    ASSERT_TRUE(file.good());
}

// The disk under every file store of this program, made once so that it outlives them all.
SaveDiskLimit& Disk() {
    static SaveDiskLimit disk;
    return disk;
}

class SaveNoticeScene : public MainMenuScene {
  protected:
    // The limit is shared by the whole program, so it is lifted before and after each test;
    // otherwise a disk left full would spoil the next one. This call also makes the limit before
    // Load makes the store.
    void SetUp() override { Disk().SetFreeBytes(SaveDiskLimit::kUnlimited); }
    void TearDown() override { Disk().SetFreeBytes(SaveDiskLimit::kUnlimited); }
    // The message on show, or an empty string while the panel is hidden.
    std::string Notice() {
        if (!Active("/SaveNotice/Panel")) return "";
        return engine.FindObject("/SaveNotice/Panel/Message")->GetComponent<Text>()->text;
    }
    // Leaves the menu on the sell screen, so a test that reads the main slots afterwards must
    // first tap button 2.
    void SellTheFirstCard() {
        Tap("/Overlay/BottomBar/Button4");
        const int cardId = PlayerInventory::Instance()->ownedCards().front().cardId;
        Tap("/Canvas/SellScreen/List/Scroll/Viewport/Content/Card " + std::to_string(cardId) + "/SellButton");
        Tap("/Canvas/SellScreen/Confirm/Panel/SellButton");
    }
};

TEST_F(SaveNoticeScene, ASaleOnAFullDiskSaysItWasUndoneUntilClosed) {
    Load();
    EXPECT_EQ(Notice(), "") << "nothing to say while saves reach the disk";
    const std::size_t cards = PlayerInventory::Instance()->ownedCards().size();
    const std::string best = SlotName(0);
    // Filled only after Load, so the store opens normally and it is the sale that fails to save.
    Disk().SetFreeBytes(0);
    SellTheFirstCard();
    EXPECT_EQ(Notice(), "Could not save: the disk is full. Your last action was undone.");
    EXPECT_EQ(PlayerInventory::Instance()->ownedCards().size(), cards);
    Tap("/SaveNotice/Panel/Close");
    EXPECT_EQ(Notice(), "");
    Tap("/Overlay/BottomBar/Button2");
    EXPECT_EQ(SlotName(0), best) << "the card that was not sold is still the best";
}

TEST_F(SaveNoticeScene, AFailureNotClosedIsToldAgainInTheNextSceneAndAClosedOneIsNot) {
    Load();
    Disk().SetFreeBytes(0);
    SellTheFirstCard();
    // With room again, a notice in the next scene can only come from the earlier failure.
    Disk().SetFreeBytes(SaveDiskLimit::kUnlimited);
    const std::string undone = "Could not save: the disk is full. Your last action was undone.";
    // The order matters: the first pass leaves the notice open and must see it again, and the
    // second closes that same notice and must see none.
    for (bool closeFirst : {false, true}) {
        SCOPED_TRACE(closeFirst ? "closed before the scene load" : "left open");
        if (closeFirst) Tap("/SaveNotice/Panel/Close");
        // Loads the scene directly, because the fixture's Load would put a new store in place of
        // the one that saw the failure.
        ASSERT_TRUE(engine.scenes().LoadScene("MainMenu"));
        Step(kFrame, 3);
        EXPECT_EQ(Notice(), closeFirst ? "" : undone);
    }
}

TEST_F(SaveNoticeScene, ASaveOfANewerVersionIsShownAndSaysChangesAreNotKept) {
    save = std::make_unique<PreparedSaveCopy>();
    // Done before Load, while no store has the file open. One above the current format is enough
    // to count as newer.
    SetFormatVersion(save->Path(), SaveStore::kFormatVersion + 1);
    Load();
    EXPECT_TRUE(store->IsReadOnly());
    EXPECT_EQ(Notice(),
              "This save comes from a newer version of Cardsmith. Your progress is shown, but changes will "
              "not be kept.");
    EXPECT_FALSE(PlayerInventory::Instance()->ownedCards().empty()) << "the saved progress is shown";
}

TEST_F(SaveNoticeScene, WithNoRoomAtStartTheSavedProgressIsShownAndSaysChangesAreNotKept) {
    Disk().SetFreeBytes(1024);  // less than the journal index needs
    Load();
    EXPECT_TRUE(store->IsReadOnly());
    EXPECT_EQ(Notice(), "The disk is full. Your progress is shown, but changes will not be kept.");
    EXPECT_EQ(PlayerInventory::Instance()->ownedCards().size(), 8u)
        << "the prepared save's cards, not a new game";
    // The first-run amount here would mean the game had started afresh instead of reading the
    // save.
    EXPECT_NE(GameManager::Instance()->_coin->Value(), GameManager::kFirstRunCoins);
    Tap("/SaveNotice/Panel/Close");
    EXPECT_EQ(Notice(), "");
}

// --- pictures --------------------------------------------------------------------------------

// Distinct coarse colours in a rectangle (pixels, y down): a drawn screen has many, a flat fill few.
size_t Colours(const Bitmap& img, UiRect r) {
    return size_t(DistinctColours(img, {r.min.x, r.min.y, r.size.x, r.size.y}));
}

class MainMenuShots : public MainMenuScene {
  protected:
    Bitmap Shot(const std::string& name) { return CaptureAndKeep(engine, name); }
    UiRect Rect(const std::string& path) {
        // Brings the layout up to date first, so the rectangle matches what the last tap changed.
        Canvas::ForceUpdateCanvases(engine);
        return engine.FindObject(path)->GetComponent<RectTransform>()->ScreenRect();
    }
};

TEST_F(MainMenuShots, TheMainScreenTheSellConfirmationAndTheExchangeList) {
    Load(true, true);
    // In the 540 pixel wide picture, the rectangle checked below runs from x 170 to 370, centred
    // on 270.
    Bitmap main = Shot("main_menu.png");
    // The best card stands in the middle of the screen, between the buttons and the bar.
    EXPECT_GT(Colours(main, UiRect{{170, 240}, {200, 280}}), 20u) << "the first card is drawn";
    EXPECT_GT(Colours(main, Rect("/Overlay/BottomBar")), 12u) << "the bottom bar with its icons";

    Tap("/Overlay/BottomBar/Button4");
    const int cardId = PlayerInventory::Instance()->ownedCards().front().cardId;
    Tap("/Canvas/SellScreen/List/Scroll/Viewport/Content/Card " + std::to_string(cardId) + "/SellButton");
    Bitmap confirm = Shot("main_menu_sell_confirm.png");
    EXPECT_GT(Colours(confirm, Rect("/Canvas/SellScreen/Confirm/Panel/Card")), 20u);

    // Closes the confirmation without selling, so the later pictures are taken on the unchanged
    // save.
    Tap("/Canvas/SellScreen/Confirm/Panel/Close");
    Tap("/Overlay/BottomBar/Button2");
    Tap("/Canvas/MainScreen/ExchangeButton");
    Step(kFrame, 6);
    Bitmap list = Shot("main_menu_exchange.png");
    EXPECT_GT(Colours(list, Rect("/Canvas/ExchangeScreen/List/Scroll/Viewport/Content/Recipe Img 3")), 16u);
}

}  // namespace
}  // namespace cs::testing
