// The tutorial's exchange step ends whichever recipe the player exchanges: every recipe the
// tutorial pack's parts bring onto the exchange screen, pressed directly or through a video,
// moves the tutorial on; and a save already past the tutorial's parts with nothing left to
// exchange is not held at that step for good.
#include <gtest/gtest.h>

#include <algorithm>

#include "collection/craft_ui.h"
#include "collection/craft_ui_cell.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "tutorial_game_fixture.h"

namespace cs::testing {
namespace {

const std::string kExchange = "/Canvas/ExchangeScreen";
const std::string kRecipes = kExchange + "/List/Scroll/Viewport/Content/";

class TutorialExchangePaths : public TutorialGame {
  public:
    void SetUp() override {
        ads = true;
        TutorialGame::SetUp();
    }

    void ToExchangeScreen() {
        Tap(kBottom + "2");
        Wait(0.3f);
        Tap("/Canvas/MainScreen/ExchangeButton");
        Wait(0.3f);
    }
    CraftUI* Screen() const {
        GameObject* go = engine->FindObject(kExchange);
        return go ? go->GetComponent<CraftUI>() : nullptr;
    }
    // The recipe cells shown, by name.
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        GameObject* content = engine->FindObject(kRecipes.substr(0, kRecipes.size() - 1));
        for (size_t i = 0; content && i < content->childCount(); ++i)
            if (!content->child(i)->IsPendingDestroy()) names.push_back(content->child(i)->name());
        return names;
    }
    CraftUICell* Cell(const std::string& name) const {
        GameObject* go = engine->FindObject(kRecipes + name);
        return go ? go->GetComponent<CraftUICell>() : nullptr;
    }
};

TEST_F(TutorialExchangePaths, EveryRecipeThePacksPartsReachEndsTheStepPressedOrWatched) {
    PlayCardPack();
    ToExchangeScreen();
    ASSERT_EQ(Hints(), std::vector<std::string>{"Recipe"});
    const std::vector<std::string> recipes = Listed();
    // The reported dead end is among them: the Moon Shard (an extra item) for a video.
    ASSERT_NE(std::find(recipes.begin(), recipes.end(), "Recipe ExtraItem 4"), recipes.end());
    ASSERT_NE(std::find(recipes.begin(), recipes.end(), "Recipe Background 9"), recipes.end());

    int pressed = 0;
    for (size_t k = 0; k < recipes.size(); ++k) {
        const std::string& recipe = recipes[k];
        SCOPED_TRACE(recipe);
        saveName = "path" + std::to_string(k) + ".db";  // a new player for each recipe
        Boot();
        PlayCardPack();
        ToExchangeScreen();
        CraftUICell* cell = Cell(recipe);
        ASSERT_NE(cell, nullptr);
        const bool direct = cell->craftButton->interactable;
        const bool video = cell->rewardButton->gameObject().activeSelf();
        if (!direct && !video) continue;  // nothing to press for this one
        ++pressed;
        Tap(kRecipes + recipe + (direct ? "/CraftButton" : "/RewardButton"));
        Wait(direct ? 0.5f : 8.f);  // past the video, which closes itself
        EXPECT_EQ(Stored(), Step::Inventory) << (direct ? "exchanged" : "exchanged after the video");
        EXPECT_EQ(Hints(), std::vector<std::string>{"Inventory"});
        // The rest of the tutorial plays on from here, whatever the exchange used up.
        PlayToTheEnd();
        EXPECT_EQ(Stored(), Step::Complete);
    }
    EXPECT_GE(pressed, 2) << "a direct exchange and a watched one at least";
}

TEST_F(TutorialExchangePaths, LeavingTheExchangeScreenLeadsBackToIt) {
    PlayCardPack();
    ToExchangeScreen();
    ASSERT_EQ(Hints(), std::vector<std::string>{"Recipe"});
    Tap(kBottom + "2");
    Wait(0.5f);
    EXPECT_EQ(Hints(), std::vector<std::string>{"ExchangeButton"}) << "no exchange hint on the home screen";
    EXPECT_EQ(Stored(), Step::Exchange);
}

// A save from before this step could end on any exchange: the Moon Shard was taken for a video,
// so no extra-item-free inventory and no recipe to press are left.
TEST_F(TutorialExchangePaths, ASaveWithNothingLeftToExchangeGoesOnAfterARestart) {
    PlayCardPack();
    SpriteRepository* repository = SpriteRepository::Instance();
    ASSERT_NE(repository, nullptr);
    auto part = [](const SpriteList& list, int id) -> const SpriteData& {
        return **std::find_if(list.begin(), list.end(), [id](const SpriteDataPtr& p) { return p->id == id; });
    };
    Inventory().AddItemToInventory(part(repository->backgrounds(), 6), 1, false);
    Inventory().AddItemToInventory(part(repository->extraItems(), 2), 1, false);
    Inventory().AddItemToInventory(part(repository->extraItems(), 4), 1, true);
    ASSERT_EQ(Stored(), Step::Exchange);
    Boot();
    Wait(0.5f);
    ToExchangeScreen();
    Wait(0.3f);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_FALSE(Screen()->OffersExchange());
    EXPECT_EQ(Stored(), Step::Inventory);
    PlayToTheEnd();
    EXPECT_EQ(Stored(), Step::Complete);
}

// The backgrounds the hint's recipe needs went into a card before the exchange, and a pack
// brought a frame and Star Dust for the Crystal frame: the named recipe is not listed, so the
// pulse goes to the one that can be pressed, without an error.
TEST_F(TutorialExchangePaths, WithoutTheHintsRecipeThePulseGoesToWhatCanBePressed) {
    PlayCardPack();
    SpriteRepository* repository = SpriteRepository::Instance();
    auto part = [](const SpriteList& list, int id) -> const SpriteData& {
        return **std::find_if(list.begin(), list.end(), [id](const SpriteDataPtr& p) { return p->id == id; });
    };
    Inventory().AddItemToInventory(part(repository->backgrounds(), 4), 1, false);
    Inventory().AddItemToInventory(part(repository->backgrounds(), 6), 1, false);
    Inventory().AddItemToInventory(part(repository->frames(), 4), 1, true);
    Inventory().AddItemToInventory(part(repository->extraItems(), 2), 2, true);
    LogCapture log;
    Boot();
    Wait(0.5f);
    Tap("/Canvas/MainScreen/ExchangeButton");
    Wait(0.5f);
    for (const LogLine& line : log.Lines()) {
        const bool advertising = line.text.find(" ad ") != std::string::npos;
        EXPECT_TRUE(advertising || line.level != LogLevel::Error) << line.text;
    }
    EXPECT_EQ(Cell("Recipe Background 9"), nullptr);
    ASSERT_NE(Screen(), nullptr);
    Button* offer = Screen()->FirstOffer();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->gameObject().parent()->name(), "Recipe CardFrame 6");
    EXPECT_EQ(Stored(), Step::Exchange);
    EXPECT_GT(offer->transform().localScale().x, 1.02f) << "the recipe left pulses";
    Tap(kRecipes + "Recipe CardFrame 6/CraftButton");
    Wait(0.5f);
    EXPECT_EQ(Stored(), Step::Inventory);
}

}  // namespace
}  // namespace cs::testing
