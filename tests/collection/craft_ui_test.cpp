// The exchange screen: which recipes are listed and in what order, the owned/needed labels and the
// two buttons, the reward rule at its edges, the exchange itself (result first, ingredients clamped
// at zero), the rebuilt list, and the flight of the new part, also when its cell has gone.
#include "collection/craft_ui.h"

#include <gtest/gtest.h>

#include <ostream>

#include "ads/ads_fixture.h"
#include "collection/craft_ui_cell.h"
#include "collection/ingredient_cell.h"
#include "platform/tween/tweens.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screen_fixture.h"
#include "support/case_name.h"
#include "support/catalogue_builder.h"

namespace cs::testing {
namespace {

using C = SpriteData::Category;

// A small catalogue of recipes:
//   Img 3     <- 3 x Img 1 (value 10) + 1 x Img 2 (value 30)   used by Img 1 and Img 2
//   Mat 5     <- 3 x Frame 4                                     used by Frame 4
//   Back 6    <- nothing                                         used by Img 1
//   Img 11    <- 1 x Img 3                                       used by Img 3 (the first result)
//   Img 8     <- 1 x Extra 7                                     used by Extra 7 only
struct Recipes {
    CatalogueBuilder b;
    // Handles to the parts that tests name directly. Each is the object the builder put in the
    // catalogue, so a test can compare pointers, as with craftList[0].
    std::shared_ptr<SpriteData> a, bee, r1, frame, r2, r0, r7, extra, r4;
    Recipes() {
        a = b.Monster(1, {.value = 10});
        bee = b.Monster(2, {.value = 30});
        r1 = b.Monster(3, {.value = 100});
        r4 = b.Monster(8, {.value = 5});
        r7 = b.Monster(11, {.value = 500});
        b.Part(C::ImgMaterial, 0);
        r2 = b.Part(C::ImgMaterial, 5, {.value = 40});
        b.Part(C::Background, 0);
        r0 = b.Part(C::Background, 6, {.value = 1});
        frame = b.Part(C::CardFrame, 4, {.value = 7});
        extra = b.Part(C::ExtraItem, 7, {.value = 2});
        // Fills only the result's side of the link. The usage lists below are the other direction,
        // from an ingredient to its results, and the two are not derived from each other: a new
        // recipe needs both.
        Recipe(r1, {{a, 3}, {bee, 1}});
        Recipe(r2, {{frame, 3}});
        Recipe(r0, {});
        Recipe(r7, {{r1, 1}});
        Recipe(r4, {{extra, 1}});
        // Img 1 also names Back 6, though that recipe asks for nothing. Without this entry no
        // owned part would lead to the free recipe and it could not be listed.
        a->usageList = {r1, r0};
        bee->usageList = {r1};
        frame->usageList = {r2};
        r1->usageList = {r7};
        extra->usageList = {r4};
    }
    static void Recipe(const std::shared_ptr<SpriteData>& result,
                       std::vector<std::pair<std::shared_ptr<SpriteData>, int>> ingredients) {
        // Appends to what the result already holds, so a second call for the same result would add
        // ingredients instead of replacing them.
        for (auto& [part, n] : ingredients) result->exchangeData.ingredients.push_back({part, n});
    }
};

// Holds the screen over a chosen inventory. A test calls Open once, which fills inv, screen and
// canvas; until then they are null and the helpers below must not be used.
class ExchangeScreen : public ScreenTest {
  protected:
    Recipes r;
    PlayerInventory* inv = nullptr;
    CraftUI* screen = nullptr;
    GameObject* bottomButton = nullptr;  // where the new part flies
    GameObject* canvas = nullptr;

    void SetUp() override {
        ScreenTest::SetUp();
        // The event is static and outlives a test's engine, so a handler left by an earlier test
        // would otherwise run here and spoil the listener counts.
        ADMob::OnRewardAdComplete.Clear();
    }
    void TearDown() override {
        // Cleared before the base fixture tears down, so no handler is left that refers to objects
        // of this test.
        ADMob::OnRewardAdComplete.Clear();
        ScreenTest::TearDown();
    }

    // The ad manager with the simulated SDK, as the game's host installs them.
    void InstallAds(double fill = 1.0) {
        // The fill rate goes to every ad format: 1.0 lets the videos load, 0.0 means none is ever
        // ready. The fixed seed keeps the simulated SDK's behaviour the same from run to run.
        AdsContent content;
        content.units = DistinctUnits();
        for (auto& format : content.sdk.formats) format.fill = fill;
        AdServiceOptions options;
        options.seed = 11;
        options.settleEachFrame = true;
        options.drawOverlay = false;
        std::string why;
        // A failed ASSERT leaves only this helper, not the test that called it, and sdk then stays
        // null.
        ASSERT_TRUE(InstallAdServices(engine, content, options, &why)) << why;
        sdk = engine.FindService<ads::AdSdk>();
        Make("ADMob")->AddComponent<ADMob>();
    }
    // Watches the video on screen to its end and closes it; the reward is handed out the frame after.
    void WatchVideo() {
        ASSERT_TRUE(sdk->Showing().has_value()) << "no video on screen";
        Step(kFrame, 320);  // past the video's five seconds, when it pays
        // Tries to close once per frame until the SDK agrees. The limit of 1200 frames keeps a
        // video that cannot be closed from hanging the run.
        for (int i = 0; i < 1200 && !sdk->CloseShowing(); ++i) Step();
        Step(kFrame, 3);
    }
    // Null unless Open was called with ads = true, so WatchVideo works only in such tests.
    ads::AdSdk* sdk = nullptr;

    // The shipped screen over these owned parts, on a canvas with a bottom bar to fly to.
    void Open(const IntMap& images, const IntMap& frames = {}, const IntMap& extras = {}, bool ads = false,
              double fill = 1.0) {
        // The order matters: ads, catalogue and saved counts must be in place before
        // StartManagers, because the inventory it returns already holds those counts. The screen
        // comes last, since it lists its recipes from that inventory.
        if (ads) InstallAds(fill);
        InstallCatalogue(engine, std::make_shared<const Catalogue>(r.b.catalogue()));
        // Each map pairs a part id with the count owned, so {{1, 3}, {2, 1}} is three of Img 1 and
        // one of Img 2.
        store->Save("ownImage", images);
        store->Save("ownFrame", frames);
        store->Save("ownExtraItem", extras);
        inv = &StartManagers();
        canvas = Make("Overlay");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        GameObject* button = Make("Button0", canvas);
        auto& rect = button->AddComponent<RectTransform>();
        // Set well away from the cells, so that a flight covers a distance the tests can measure.
        rect.anchoredPosition = {-400, -800};
        bottomButton = button;
        GameObject* go = Instantiate(Tpl("ExchangeScreen"), canvas);
        ASSERT_NE(go, nullptr);
        screen = go->GetComponent<CraftUI>();
        ASSERT_NE(screen, nullptr);
        screen->flightTarget = button;  // as the main menu's scene sets them
        screen->flightLayer = canvas;
        Step(kFrame, ads ? 60 : 1);  // with ads: the videos load
    }
    // The listed cells from top to bottom. A destroyed object stays among the children until the
    // engine removes it, so those pending destruction are skipped; otherwise a cell of the old
    // list could be counted with the new.
    std::vector<GameObject*> CellObjects() const {
        std::vector<GameObject*> out;
        GameObject* content = screen->scrollViewContents[0].Get();
        for (size_t i = 0; i < content->childCount(); ++i)
            if (!content->child(i)->IsPendingDestroy()) out.push_back(content->child(i));
        return out;
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> out;
        for (auto* c : CellObjects()) out.push_back(c->name());
        return out;
    }
    // Finds a cell by the recipe it shows now, and gives null when that recipe is not listed.
    // Cells are reused, so a pointer kept over a rebuild may show another recipe; ask again by
    // name after each change.
    CraftUICell* Cell(const std::string& name) const {
        for (auto* c : CellObjects())
            if (c->name() == name) return c->GetComponent<CraftUICell>();
        return nullptr;
    }
    // One label per ingredient row, in row order. Unlike CellObjects this does not skip rows
    // pending destruction, so call it after a Step when the list has been rebuilt.
    std::vector<std::string> Labels(const CraftUICell& cell) const {
        std::vector<std::string> out;
        for (size_t i = 0; i < cell.ingredientParent->childCount(); ++i)
            out.push_back(cell.ingredientParent->child(i)->GetComponent<IngredientCell>()->itemCount->text);
        return out;
    }
    // A missing note reads as not shown. The test with no card part, which expects true, is what
    // proves that the path is right.
    bool EmptyNoteShown() const {
        GameObject* note = screen->gameObject().Find("List/Scroll/Empty");
        return note && note->activeInHierarchy();
    }
    GameObject* Flying() const {
        // Looks only at direct children of the canvas, because Open made the canvas the flight
        // layer. The rfind from position 0 is a prefix test, so the recipe's name may follow.
        for (size_t i = 0; i < canvas->childCount(); ++i)
            if (canvas->child(i)->name().rfind("Flying", 0) == 0 && !canvas->child(i)->IsPendingDestroy())
                return canvas->child(i);
        return nullptr;
    }
};

TEST_F(ExchangeScreen, OwningNoCardPartListsNothingWhateverExtraItemsAndSaysSo) {
    // Extra 7 does lead to Img 8 through its usage list, so an empty list shows that extra items
    // are not searched for recipes.
    Open({}, {}, {{7, 5}});
    EXPECT_TRUE(screen->craftList.empty());
    EXPECT_TRUE(CellObjects().empty());
    EXPECT_TRUE(EmptyNoteShown());
}

TEST_F(ExchangeScreen, EachResultIsListedOnceByKindThenId) {
    // The ids are saved as 2 before 1, and both lead to Img 3, so a list in save order or without
    // a duplicate check would differ. One Frame 4 of the three needed is enough for Mat 5 to be
    // listed: listing does not depend on being able to pay.
    Open({{2, 1}, {1, 1}}, {{4, 1}}, {{7, 1}});
    // Img 3 is used by both owned images; the extra item's recipe stays off the list.
    EXPECT_EQ(Listed(),
              (std::vector<std::string>{"Recipe Img 3", "Recipe ImgMaterial 5", "Recipe Background 6"}));
    ASSERT_EQ(screen->craftList.size(), 3u);
    EXPECT_EQ(screen->craftList[0], r.r1);
    EXPECT_FALSE(EmptyNoteShown());
}

TEST_F(ExchangeScreen, AnOwnedIdTheCatalogueDoesNotHaveBringsNoRecipe) {
    // The count is above zero, so it is the failed catalogue lookup that leaves the list empty,
    // and the lookup has to pass over the unknown id.
    Open({{99, 4}});
    EXPECT_TRUE(CellObjects().empty());
}

struct CellCase {
    std::string name;
    int ownA, ownB;
    std::vector<std::string> labels;
    // The expected buttons. Reward needs more than half of the value 60 without full payment: one
    // A and one B are 10 + 30 = 40, so the video is offered; one B alone is 30, exactly half, and
    // is refused; two A are 20, also refused.
    bool craftable, reward;
};
// GoogleTest finds this overload through the argument's namespace and uses it to print the case
// when a check fails.
void PrintTo(const CellCase& c, std::ostream* os) {
    *os << c.name << " (" << c.ownA << " of 3 A, " << c.ownB << " of 1 B)";
}
class RecipeCell : public ExchangeScreen, public ::testing::WithParamInterface<CellCase> {};

TEST_P(RecipeCell, ShowsOwnedOverNeededAndTheButtonsTheCountsAllow) {
    const CellCase& c = GetParam();
    IntMap owned;
    // A count of zero is left out of the map, so the screen meets an ingredient with no entry at
    // all and must still show it as "0/3".
    if (c.ownA) owned.push_back({1, c.ownA});
    if (c.ownB) owned.push_back({2, c.ownB});
    Open(owned);
    CraftUICell* cell = Cell("Recipe Img 3");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(Labels(*cell), c.labels);
    for (size_t i = 0; i < c.labels.size(); ++i) {
        const auto* count = cell->ingredientParent->child(i)->GetComponent<IngredientCell>()->itemCount.Get();
        // Compares the digits before and after the slash as characters, which holds only while
        // both counts have one digit: in "1/3" '1' is below '3', so red is expected. A case with
        // ten or more would need real parsing.
        const bool short_ = c.labels[i][0] < c.labels[i][2];
        EXPECT_EQ(count->color == glm::vec4(1, 0, 0, 1), short_) << "label " << c.labels[i];
    }
    EXPECT_EQ(cell->craftButton->interactable, c.craftable);
    EXPECT_EQ(cell->rewardButton->gameObject().activeSelf(), c.reward);
}

// Need is 3 x 10 + 1 x 30 = 60.
INSTANTIATE_TEST_SUITE_P(Counts, RecipeCell,
                         ::testing::Values(CellCase{"paid in full", 3, 1, {"3/3", "1/1"}, true, false},
                                           CellCase{"more than paid", 5, 2, {"5/3", "2/1"}, true, false},
                                           CellCase{"two thirds", 1, 1, {"1/3", "1/1"}, false, true},
                                           CellCase{"exactly half", 0, 1, {"0/3", "1/1"}, false, false},
                                           CellCase{"a third", 2, 0, {"2/3", "0/1"}, false, false}),
                         ByName());

TEST_F(ExchangeScreen, AnEmptyRecipeIsFreeAndHasNoReward) {
    Open({{1, 1}});
    CraftUICell* cell = Cell("Recipe Background 6");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->ingredientParent->childCount(), 0u);
    EXPECT_TRUE(cell->craftButton->interactable);
    // With no ingredients both the held and the needed value are 0, so the rule must not let 0
    // reach 0 count as enough.
    EXPECT_FALSE(screen->CalculateRewardAvailable(*r.r0)) << "0 of 0 is no majority";
    // Calls the button's listeners directly, without a pointer, and so does not test whether the
    // button could be hit.
    cell->craftButton->onClick.Invoke();
    Step();
    EXPECT_EQ(inv->backgroundCounts().Get(6), 1);
    EXPECT_EQ(inv->imageCounts().Get(1), 1) << "nothing paid";
}

TEST_F(ExchangeScreen, AnExchangeGivesTheResultTakesTheIngredientsAndRebuildsTheList) {
    Open({{1, 3}, {2, 1}});
    // Three of Img 1 and one of Img 2 are exactly the price, so both counts fall to zero. The
    // checks below use Contains because an entry used up must be removed, not kept with a count of
    // 0.
    Cell("Recipe Img 3")->craftButton->onClick.Invoke();
    Step();
    EXPECT_EQ(inv->imageCounts().Get(3), 1);
    EXPECT_FALSE(inv->imageCounts().Contains(1));
    EXPECT_FALSE(inv->imageCounts().Contains(2));
    // Nothing owned lists Img 3 or Background 6 any more; the new part lists Img 11.
    EXPECT_EQ(Listed(), std::vector<std::string>{"Recipe Img 11"});
    EXPECT_EQ(store->Load<IntMap>("ownImage"), (IntMap{{3, 1}}));
}

TEST_F(ExchangeScreen, OnAFullDiskTheExchangeIsUndoneAndWithRoomAgainSavedWhole) {
    // Comes before Open, so that the starting counts are written to the file whose space is
    // limited later.
    UseFileOnLimitedDisk();
    Open({{1, 3}, {2, 1}});
    // Set only after Open has saved the starting state; from here on a write finds no room.
    Disk().SetFreeBytes(0);
    Cell("Recipe Img 3")->craftButton->onClick.Invoke();
    Step();
    const IntMap before{{1, 3}, {2, 1}};
    // Opens the file through a second store, so the check reads what is on disk and not what the
    // game's own store has in memory.
    EXPECT_EQ(SaveStore(savePath, SaveStore::Access::Watch).Load<IntMap>("ownImage"), before);
    EXPECT_EQ(inv->imageCounts().Get(1), 3) << "memory holds what the file holds";
    EXPECT_EQ(inv->imageCounts().Get(2), 1);
    EXPECT_FALSE(inv->imageCounts().Contains(3));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Recipe Img 3", "Recipe Background 6"}));

    Disk().SetFreeBytes(SaveDiskLimit::kUnlimited);
    ASSERT_NE(Cell("Recipe Img 3"), nullptr);
    Cell("Recipe Img 3")->craftButton->onClick.Invoke();
    Step();
    // The first try must leave no trace: had it kept its result in memory, this second exchange
    // would end with two of Img 3 instead of one.
    EXPECT_EQ(SaveStore(savePath, SaveStore::Access::Watch).Load<IntMap>("ownImage"), (IntMap{{3, 1}}));
    EXPECT_EQ(inv->imageCounts().Get(3), 1);
}

TEST_F(ExchangeScreen, TheNewPartFliesFromItsCellToTheFirstBottomButtonAndGoes) {
    Open({{1, 3}, {2, 1}});
    CraftUICell* cell = Cell("Recipe Img 3");
    // Taken before the click, because the exchange rebuilds the list and this cell may then show
    // another recipe. Child 1 of the cell is the point the flight starts from.
    const glm::vec3 from = cell->gameObject().child(1)->transform().position();
    const glm::vec3 to = bottomButton->transform().position();
    ASSERT_GT(glm::length(to - from), 100.f);
    cell->craftButton->onClick.Invoke();
    // No Step lies between the click and this check: the copy has to exist as soon as the listener
    // returns.
    GameObject* copy = Flying();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Flying Recipe Img 3");
    // Partway through the flight: the copy must be nearer to the button but not there yet, and its
    // scale must lie between 0.1 and 1.
    Step(0.75f);
    const glm::vec3 mid = copy->transform().position();
    EXPECT_LT(glm::length(to - mid), glm::length(to - from));
    EXPECT_GT(glm::length(to - mid), 1.f);
    EXPECT_GT(copy->transform().localScale().x, 0.1f);
    EXPECT_LT(copy->transform().localScale().x, 1.f);
    Step(0.76f);
    // One more frame, so that a copy whose flight has just ended is also gone from the canvas.
    Step();
    EXPECT_EQ(Flying(), nullptr) << "destroyed when its flight ends";
}

TEST_F(ExchangeScreen, RecipesListedAfterAnEmptyListingStandOneBelowTheOther) {
    // Starting with nothing is the point of the test: the content is laid out with no cells first,
    // and the cells that come later must still get their own heights and places.
    Open({});
    ASSERT_TRUE(Listed().empty());
    screen->gameObject().SetActive(false);
    // The screen is off while the part is added, and lists anew when it is switched on. The last
    // argument true means add; false takes parts away.
    inv->AddItemToInventory(*r.a, 1, true);
    screen->gameObject().SetActive(true);
    Step();
    ASSERT_EQ(Listed(), (std::vector<std::string>{"Recipe Img 3", "Recipe Background 6"}));
    // Lays out at once, so the rectangles read below belong to the new cells.
    Canvas::ForceUpdateCanvases(engine);
    const UiRect upper = Cell("Recipe Img 3")->GetComponent<RectTransform>()->ScreenRect();
    const UiRect lower = Cell("Recipe Background 6")->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GT(upper.size.y, 100.f);
    // Screen y grows downwards, so the lower cell's top may not lie above the upper cell's bottom;
    // half a pixel is allowed for rounding. The height check before it rules out a cell collapsed
    // to nothing.
    EXPECT_GE(lower.min.y, upper.max().y - 0.5f) << "the second recipe overlaps the first";
}

TEST_F(ExchangeScreen, APulseOnAReusedCellsButtonStopsWithTheRecipeItWasFor) {
    Open({{1, 3}, {2, 1}});
    Image* look = Cell("Recipe Img 3")->craftButton->GetComponent<Image>();
    // With -1 loops the fade never ends by itself, so only the reuse of the cell can stop it.
    tween::Fade(*look, 0.2f, 0.5f).SetLoops(-1, LoopType::Yoyo);  // as the tutorial points at it
    Step(kFrame, 10);
    // Img 3 is exchanged: Img 11 takes its cell.
    Cell("Recipe Img 3")->craftButton->onClick.Invoke();
    Step();
    CraftUICell* cell = Cell("Recipe Img 11");
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->craftButton->GetComponent<Image>(), look) << "the fixture must reuse the cell";
    // Read after the reuse. Alpha must be back at 1, and 20 frames later the colour must be
    // unchanged: resetting the colour without stopping the fade would pass the first check and
    // fail the second.
    const glm::vec4 shown = look->color;
    EXPECT_EQ(shown.a, 1.f) << "the template's look, not the pulse's";
    Step(kFrame, 20);
    EXPECT_EQ(look->color, shown) << "the pulse goes on over the new recipe's button";
}

TEST_F(ExchangeScreen, ARememberedCellShowingAnotherRecipeIsNotWhereTheFlightStarts) {
    Open({{1, 3}, {2, 1}});
    GameObject* own = &Cell("Recipe Img 3")->gameObject();
    GameObject* other = &Cell("Recipe Background 6")->gameObject();
    const glm::vec3 from = own->child(1)->transform().position();
    // The two cells must be well apart, or the start position could not tell which of them was
    // used.
    ASSERT_GT(glm::length(other->child(1)->transform().position() - from), 10.f);
    // Hands over the wrong cell on purpose. The screen has to notice that it does not show Img 3
    // and look up the one that does.
    screen->CraftAnimation(*r.r1, other);  // a reused cell: it shows another recipe by now
    GameObject* copy = Flying();
    ASSERT_NE(copy, nullptr);
    EXPECT_LT(glm::length(copy->transform().position() - from), 0.01f) << "starts at the result's own cell";
}

TEST_F(ExchangeScreen, AReusedRecipeCellShowsTheNewRecipeAsItsTemplateWouldAndExchangesIt) {
    // Img 3 held short (greyed, red counts, the video offered) ...
    Open({{1, 1}, {2, 1}}, {}, {}, true);
    CraftUICell* before = Cell("Recipe Img 3");
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(before->rewardButton->gameObject().activeSelf());
    // ... then, with other parts owned, the same cell lists Mat 5, paid in full.
    screen->gameObject().SetActive(false);
    // With false these two calls take parts away: 1 - 1 leaves no Img 1 and no Img 2, so their
    // recipes leave the list. The three Frame 4 added next pay for Mat 5 in full.
    inv->AddItemToInventory(*r.a, 1, false);
    inv->AddItemToInventory(*r.bee, 1, false);
    inv->AddItemToInventory(*r.frame, 3, true);
    screen->gameObject().SetActive(true);
    Step();
    CraftUICell* cell = Cell("Recipe ImgMaterial 5");
    ASSERT_NE(cell, nullptr);
    // The same component, so each difference from the earlier state must come from refilling it:
    // labels, colours, buttons and listeners.
    EXPECT_EQ(cell, before) << "the cell is reused, not built again";
    EXPECT_EQ(Listed(), std::vector<std::string>{"Recipe ImgMaterial 5"});
    EXPECT_EQ(Labels(*cell), std::vector<std::string>{"3/3"}) << "one row, the other gone";
    EXPECT_NE(cell->ingredientParent->child(0)->GetComponent<IngredientCell>()->itemCount->color,
              glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(cell->craftButton->interactable);
    EXPECT_FALSE(cell->rewardButton->gameObject().activeSelf());
    // An untouched copy of the template supplies the expected colours, so the test follows a
    // change of the template's look.
    const GameObject* fresh = Instantiate(Tpl("CraftCell"), canvas);
    const auto* made = fresh->GetComponent<CraftUICell>();
    EXPECT_EQ(cell->craftButton->GetComponent<Image>()->color,
              made->craftButton->GetComponent<Image>()->color);
    EXPECT_EQ(cell->craftButton->gameObject().GetComponentInChildren<Text>()->color,
              made->craftButton->gameObject().GetComponentInChildren<Text>()->color);
    // Invoke runs every listener on the button. One left from Img 3 would run as well, which the
    // count of Img 3 below would show.
    cell->craftButton->onClick.Invoke();
    Step();
    EXPECT_EQ(inv->imageMatCounts().Get(5), 1);
    EXPECT_EQ(inv->imageCounts().Get(3), 0) << "no listener of the recipe the cell showed before";
}

TEST_F(ExchangeScreen, ARewardedExchangeTakesWhatIsHeldOfAShortIngredient) {
    Open({{1, 1}, {2, 1}}, {}, {}, true);
    CraftUICell* cell = Cell("Recipe Img 3");
    ASSERT_TRUE(cell->rewardButton->gameObject().activeSelf());
    cell->rewardButton->onClick.Invoke();
    EXPECT_EQ(screen->currentResultItem, r.r1);
    EXPECT_EQ(inv->imageCounts().Get(3), 0) << "nothing before the reward";
    // Exactly one handler waits on the event; two would perform the exchange twice for one video.
    EXPECT_EQ(ADMob::OnRewardAdComplete.Count(), 1u);
    WatchVideo();
    EXPECT_EQ(inv->imageCounts().Get(3), 1);
    // Three are asked for and one is held, so the count stops at zero instead of going to -2, and
    // the entry is removed.
    EXPECT_FALSE(inv->imageCounts().Contains(1)) << "1 of 3 held: the entry is gone";
    EXPECT_FALSE(inv->imageCounts().Contains(2));
}

TEST_F(ExchangeScreen, ARewardAfterTheScreenWasLeftExchangesWithoutAFlight) {
    Open({{1, 1}, {2, 1}}, {}, {}, true);
    Cell("Recipe Img 3")->rewardButton->onClick.Invoke();
    // Switched off, not destroyed: the waiting handler must survive this and still do the
    // exchange, but with no cell to fly from.
    screen->gameObject().SetActive(false);
    Step();
    WatchVideo();
    EXPECT_EQ(inv->imageCounts().Get(3), 1);
    EXPECT_EQ(Flying(), nullptr);
    EXPECT_TRUE(CellObjects().empty()) << "a hidden screen builds no cells";
    screen->gameObject().SetActive(true);
    Step();
    EXPECT_EQ(Listed(), std::vector<std::string>{"Recipe Img 11"});
}

TEST_F(ExchangeScreen, ARewardAfterARebuildFliesFromTheResultsNewCell) {
    Open({{1, 1}, {2, 1}}, {}, {}, true);
    Cell("Recipe Img 3")->rewardButton->onClick.Invoke();
    // Off and on while the video is up rebuilds the list, so the cell that was clicked can no
    // longer be relied on as the start of the flight.
    screen->gameObject().SetActive(false);
    screen->gameObject().SetActive(true);
    Step();
    ASSERT_NE(Cell("Recipe Img 3"), nullptr) << "listed again";
    const glm::vec3 from = Cell("Recipe Img 3")->gameObject().child(1)->transform().position();
    // The flight, seen in the frame the reward is handed out.
    const glm::vec3 to = bottomButton->transform().position();
    // Goes frame by frame and stops in the one where the copy appears, which WatchVideo would step
    // past. The video is closed at frame 320, after it has paid.
    for (int i = 0; i < 600 && !Flying(); ++i) {
        if (i == 320) {
            ASSERT_TRUE(sdk->CloseShowing());
        }
        Step();
    }
    GameObject* copy = Flying();
    ASSERT_NE(copy, nullptr);
    const glm::vec3 start = copy->transform().position();
    // The copy may already have moved within that frame, so up to 5% of the whole path is allowed.
    EXPECT_LT(glm::length(start - from), 0.05f * glm::length(to - from))
        << "starts at the new cell of the result";
}

TEST_F(ExchangeScreen, ARewardAfterTheScreenWasDestroyedReachesNobody) {
    Open({{1, 1}, {2, 1}}, {}, {}, true);
    Cell("Recipe Img 3")->rewardButton->onClick.Invoke();
    engine.Destroy(screen->gameObject());
    // Lets the destruction finish before the reward comes. The screen pointer must not be used
    // after this.
    Step();
    WatchVideo();
    EXPECT_EQ(inv->imageCounts().Get(3), 0);
    EXPECT_EQ(inv->imageCounts().Get(1), 1);
}

// The whole rewarded path with the ad manager and the simulated SDK: the exchange's video.
TEST_F(ExchangeScreen, TheRewardedExchangeShowsTheExchangesVideo) {
    // Created before Open, so that it is listening by the time the reward is logged.
    LogCapture logs;
    Open({{1, 1}, {2, 1}}, {}, {}, true);
    Cell("Recipe Img 3")->rewardButton->onClick.Invoke();
    ASSERT_TRUE(sdk->Showing().has_value());
    // The fixture gives each ad unit its own id, so this shows which placement the button asked
    // for and not just that some video came up.
    EXPECT_EQ(sdk->Showing()->unitId, "prod-reward-exchange");
    WatchVideo();
    EXPECT_TRUE(logs.Contains("Reward to user. id : 2", LogLevel::Info));
    EXPECT_EQ(inv->imageCounts().Get(3), 1);
}

TEST_F(ExchangeScreen, WithoutAVideoNothingIsExchangedThenOrLater) {
    Open({{1, 1}, {2, 1}}, {}, {}, true, 0.0);  // no video ever loads
    // With no video to show, the click must not leave a handler on the reward event; the event is
    // fired by hand below to prove it.
    Cell("Recipe Img 3")->rewardButton->onClick.Invoke();
    Step(kFrame, 5);
    EXPECT_FALSE(sdk->Showing().has_value());
    EXPECT_EQ(inv->imageCounts().Get(3), 0);
    // A later reward of another purpose does not perform the forgotten exchange.
    ADMob::OnRewardAdComplete.InvokeAndClear();
    Step();
    EXPECT_EQ(inv->imageCounts().Get(3), 0);
}

}  // namespace
}  // namespace cs::testing
