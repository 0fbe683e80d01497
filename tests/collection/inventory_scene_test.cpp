// The inventory screen: sorted part lists, extra items in map order, the card list, the viewer,
// tab switching and rebuilding without duplicates.
#include "collection/inventory_scene.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "presentation/card_text_ui.h"
#include "presentation/image_effect.h"
#include "presentation/inventory_prefab.h"
#include "screen_fixture.h"

namespace cs::testing {
namespace {

using C = SpriteData::Category;

// Builds the screen by hand from the shipped cell templates. The managers start in SetUp, so a
// test usually gives parts and cards first, then calls Build and Show, as showing is what fills
// the lists.
class InventoryScreen : public ScreenTest {
  protected:
    PlayerInventory* inv = nullptr;
    InventoryScene* screen = nullptr;
    GameObject* lists[6] = {};
    GameObject* contents[6] = {};
    GameObject* viewer = nullptr;

    void SetUp() override {
        ScreenTest::SetUp();
        inv = &StartManagers();
    }
    // The screen as a scene holds it, built hidden and shown by `Show`.
    void Build() {
        GameObject* canvas = Make("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < 6; ++i) {
            lists[i] = Make("List" + std::to_string(i), canvas);
            lists[i]->AddComponent<RectTransform>();
            contents[i] = Make("Content", lists[i]);
            contents[i]->AddComponent<RectTransform>();
        }
        // The viewer is made from the same template as the cards in the list, so it is filled and
        // read through the same InventoryPrefab fields.
        viewer = Instantiate(Tpl("InventoryCardCell"), canvas);
        ASSERT_NE(viewer, nullptr);
        viewer->SetActive(false);
        GameObject* go = engine.CreateStaged("Screen");
        go->AddComponent<RectTransform>();
        screen = &go->AddComponent<InventoryScene>();
        for (int i = 0; i < 6; ++i) {
            // The two lists run side by side: entry i of each belongs to tab i, and both must have
            // the same length.
            screen->scrollViews.push_back(lists[i]);
            screen->scrollViewContents.push_back(contents[i]);
        }
        screen->contentsPrefab = Tpl("InventoryCell");
        screen->cardsPrefab = Tpl("InventoryCardCell");
        screen->cardView = viewer;
        // Switched off before it is placed, so that placing it does not fill the lists yet.
        // Anything given between Build and Show is therefore still picked up.
        go->SetActive(false);
        engine.Place(go, canvas);
    }
    void Show() { screen->gameObject().SetActive(true); }
    void Hide() { screen->gameObject().SetActive(false); }

    // Live cells of a tab (a destroyed one counts as gone at once).
    std::vector<InventoryPrefab*> Cells(int tab) {
        std::vector<InventoryPrefab*> out;
        for (size_t i = 0; i < contents[tab]->childCount(); ++i) {
            GameObject* c = contents[tab]->child(i);
            if (!c->IsPendingDestroy()) out.push_back(c->GetComponent<InventoryPrefab>());
        }
        return out;
    }
    std::vector<std::string> Counts(int tab) {
        std::vector<std::string> out;
        for (auto* c : Cells(tab)) out.push_back(c->quantity->text);
        return out;
    }
    std::vector<std::string> Pictures(int tab) {
        std::vector<std::string> out;
        for (auto* c : Cells(tab)) out.push_back(c->mainImage->picture);
        return out;
    }
    const Catalogue& Cat() { return ShippedCatalogue(); }
    // The last argument of AddItemToInventory chooses the direction: true adds the count, false
    // takes it away. The id must exist in the shipped catalogue, because the record found is
    // dereferenced at once.
    void Own(C category, int id, int count) {
        inv->AddItemToInventory(*Cat().Find(category, id), count, true);
    }
    // Puts a finished card straight into the inventory; its parts need not be owned. The name
    // comes from the image id, so image 5 reads "Blaze Fox" and image 9 "Reef Siren" in the checks
    // below. The card is also returned, for tests that set up a cell with it.
    CardData MakeCard(int image, int mat, int background, int frame, std::vector<int> skills) {
        CardData c;
        c.image = image;
        c.imageMat = mat;
        c.background = background;
        c.frame = frame;
        c.cardName = Cat().getMonsterName(image);
        c.skills = std::move(skills);
        inv->AddCardtoInventory(c);
        return c;
    }
    std::vector<bool> ListsShown() {
        std::vector<bool> out;
        for (auto* l : lists) out.push_back(l->activeSelf());
        return out;
    }
};

TEST_F(InventoryScreen, EmptyInventoryShowsSixEmptyTabsWithTheCardTab) {
    Build();
    Show();
    for (int tab = 0; tab < 6; ++tab) EXPECT_TRUE(Cells(tab).empty()) << tab;
    EXPECT_EQ(ListsShown(), (std::vector<bool>{false, false, false, false, false, true}));
}

TEST_F(InventoryScreen, PartsAreListedByIdWhateverTheOrderObtained) {
    // Obtained as 7, 2, 12 and expected as 2, 7, 12, with the counts moving along as 3, 1, 1500.
    Own(C::Img, 7, 1);
    Own(C::Img, 2, 3);
    Own(C::Img, 12, 1500);
    Own(C::CardFrame, 9, 1);
    Own(C::CardFrame, 1, 2);
    Build();
    Show();
    EXPECT_EQ(Pictures(0),
              (std::vector<std::string>{Cat().getIllustrationByID(2), Cat().getIllustrationByID(7),
                                        Cat().getIllustrationByID(12)}));
    EXPECT_EQ(Counts(0), (std::vector<std::string>{"3", "1", "1500"}));  // plain digits, no short form
    ASSERT_EQ(Cells(3).size(), 2u);
    // A frame is drawn in the cell's frame layer, not in the main picture, so the pictures helper
    // would tell nothing here.
    EXPECT_EQ(Cells(3)[0]->cardFrame->picture, Cat().getFrameByID(1));
    EXPECT_EQ(Cells(3)[1]->cardFrame->picture, Cat().getFrameByID(9));
    EXPECT_TRUE(Cells(3)[0]->cardFrame->gameObject().activeSelf());
    EXPECT_FALSE(Cells(3)[0]->mainImage->gameObject().activeSelf());  // left as the template has it
}

TEST_F(InventoryScreen, ExtraItemsKeepTheMapsOwnOrder) {
    Own(C::ExtraItem, 4, 1);
    Own(C::ExtraItem, 1, 2);
    Own(C::ExtraItem, 2, 1);
    // After 4, 1, 2 were added, removing 4 leaves its place open and item 3 moves into it, so the
    // map reads 3, 1, 2. The expected list is taken from the map itself.
    inv->AddItemToInventory(*Cat().Find(C::ExtraItem, 4), 1, false);  // frees the first place
    Own(C::ExtraItem, 3, 5);                                          // which the next item takes
    std::vector<std::string> want;
    std::vector<std::string> wantCounts;
    for (const auto& [id, count] : inv->extraItems()) {
        want.push_back(Cat().getExtraItemByID(id)->sprite);
        wantCounts.push_back(std::to_string(count));
    }
    // Makes sure that the map really is out of id order; otherwise a screen that sorted its items
    // would pass as well.
    ASSERT_EQ(want.front(), Cat().getExtraItemByID(3)->sprite);  // not id order
    Build();
    Show();
    EXPECT_EQ(Pictures(4), want);
    EXPECT_EQ(Counts(4), wantCounts);
    for (auto* c : Cells(4)) {
        // Only the alpha is set to zero. The colour beneath keeps its own values, which the sum on
        // the next line shows.
        EXPECT_FLOAT_EQ(c->cardBackground->color.a, 0.f);
        EXPECT_GT(c->cardBackground->color.r + c->cardBackground->color.g + c->cardBackground->color.b, 0.f);
    }
}

TEST_F(InventoryScreen, BundleItemShowsItsOwnIconThroughSetupForItem) {
    Build();
    GameObject* cell = Instantiate(Tpl("InventoryCell"), contents[4]);
    auto* view = cell->GetComponent<InventoryPrefab>();
    SpriteDataPtr bundle = Cat().getExtraItemByID(5);
    ASSERT_TRUE(bundle->IsBundle());
    view->SetupForItem(*bundle);
    EXPECT_EQ(view->mainImage->picture, bundle->sprite);
    // A bundle refers to another item that it contains. The cell must show the icon of the bundle,
    // not of that item.
    EXPECT_NE(view->mainImage->picture, Cat().getExtraItemByID(bundle->bundle->item)->sprite);
}

TEST_F(InventoryScreen, EffectCellsShowTheBaseCardWithTheirOwnAnimatedCopy) {
    Own(C::ImgMaterial, 1, 1);  // animated
    Own(C::ImgMaterial, 5, 1);  // static
    Build();
    Show();
    // The screen opens on the card tab, and an effect does not run in a hidden list, so the
    // effects tab has to be shown before looking for live ones.
    screen->InventoryButtons(1);
    Step();
    auto cells = Cells(1);
    ASSERT_EQ(cells.size(), 2u);
    for (auto* c : cells) EXPECT_EQ(c->mainImage->picture, c->baseCardImage);
    EXPECT_NE(FindLiveImageEffect(cells[0]->mainImage->gameObject()), nullptr);
    // The animated effect draws with a material of its own, so that moving it does not change the
    // catalogue's material, which other cells use too. The static one in cells[1] needs no copy
    // and uses the catalogue's directly.
    EXPECT_NE(cells[0]->mainImage->material, Cat().getIllustMatByID(1));
    EXPECT_EQ(FindLiveImageEffect(cells[1]->mainImage->gameObject()), nullptr);
    EXPECT_EQ(cells[1]->mainImage->material, Cat().getIllustMatByID(5));
}

TEST_F(InventoryScreen, AnimatedCellsAnimateAgainAfterTheirTabWasHidden) {
    Own(C::ImgMaterial, 1, 1);
    // The card uses the same animated material as the owned part, so one effect is seen on two
    // tabs, each of which is hidden in turn.
    MakeCard(5, 1, 1, 7, {12, 14});
    Build();
    Show();
    Step();
    ImageEffect* onCard = FindLiveImageEffect(Cells(5)[0]->mainImage->gameObject());
    ASSERT_NE(onCard, nullptr);
    screen->InventoryButtons(1);  // hides the card tab: its effect removes itself
    Step();
    ImageEffect* onPart = FindLiveImageEffect(Cells(1)[0]->mainImage->gameObject());
    // This cell was filled while its tab was hidden, and its effect must start once the tab is
    // shown.
    ASSERT_NE(onPart, nullptr);
    EXPECT_TRUE(onPart->effectTween.IsActive());
    EXPECT_EQ(FindLiveImageEffect(Cells(5)[0]->mainImage->gameObject()), nullptr);
    screen->InventoryButtons(5);
    Step();
    ImageEffect* again = FindLiveImageEffect(Cells(5)[0]->mainImage->gameObject());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->effectTween.IsActive());
    // Returning to the tab must not pile up effects: the old one has gone and exactly one new one
    // runs.
    EXPECT_EQ(Cells(5)[0]->mainImage->gameObject().GetComponents<ImageEffect>().size(), 1u);
}

TEST_F(InventoryScreen, SetupCompleteAgainReusesTheCellsEffect) {
    MakeCard(5, 1, 1, 7, {12, 14});
    CardData b = MakeCard(9, 2, 2, 6, {22, 24});
    Build();
    Show();
    InventoryPrefab* cell = Cells(5)[0];
    ImageEffect* fx = FindLiveImageEffect(cell->mainImage->gameObject());
    ASSERT_NE(fx, nullptr);
    // Fills a cell that already shows an animated card with another animated card. The effect
    // component stays the same object and only its settings change, from those of material 1 to
    // those of material 2.
    cell->SetupComplete(b);
    EXPECT_EQ(FindLiveImageEffect(cell->mainImage->gameObject()), fx);
    EXPECT_EQ(fx->effectSettings, Cat().getIllustMatEffectScript(2));
    Step();
    EXPECT_EQ(cell->mainImage->gameObject().GetComponents<ImageEffect>().size(), 1u);
    // Half a second of animation in five steps. It may move only the cell's private copy, so the
    // offset in the catalogue's material has to stay 0.
    Step(0.1f, 5);
    EXPECT_FLOAT_EQ(Cat().getIllustMatByID(2)->GetFloat("_WaveOffset", -1.f), 0.f);  // the catalogue's stays
}

TEST_F(InventoryScreen, FrameWithoutMaterialKeepsTheCellsFrameMaterial) {
    Build();
    GameObject* go = Instantiate(Tpl("InventoryCell"), contents[3]);
    auto* cell = go->GetComponent<InventoryPrefab>();
    cell->SetupForCardFrame(5);  // gold: has a material
    // These two lines check what the test rests on: frame 5 has a material in the shipped
    // catalogue and frame 1 has none.
    ASSERT_NE(Cat().getFrameMatByID(5), nullptr);
    ASSERT_EQ(Cat().getFrameMatByID(1), nullptr);
    cell->SetupForCardFrame(1);  // wood: none
    EXPECT_EQ(cell->cardFrame->picture, Cat().getFrameByID(1));
    // A frame without a material changes the picture only, so a cell that is filled again keeps
    // the material of the frame before it.
    EXPECT_EQ(cell->cardFrame->material, Cat().getFrameMatByID(5));
}

TEST_F(InventoryScreen, BackgroundCellsDrawTheMaterialAlone) {
    Own(C::Background, 3, 1);
    Build();
    Show();
    // Uses at() so that an empty list throws and fails the test, where an index would read past
    // the end.
    auto* c = Cells(2).at(0);
    EXPECT_EQ(c->cardBackground->material, Cat().getBackgroundByID(3));
    EXPECT_TRUE(c->cardBackground->picture.empty());
}

TEST_F(InventoryScreen, CardListShowsWholeCardsInTheOrderAdded) {
    // Image 9 is added before image 5, so a list sorted by image id would fail here. The first
    // card has an animated material and two skills, the second a static one and a single skill.
    MakeCard(9, 2, 2, 6, {22, 24});
    MakeCard(5, 0, 1, 7, {12});
    Build();
    Show();
    auto cells = Cells(5);
    ASSERT_EQ(cells.size(), 2u);
    auto* t0 = cells[0]->cardTexts->GetComponent<CardTextUI>();
    auto* t1 = cells[1]->cardTexts->GetComponent<CardTextUI>();
    EXPECT_TRUE(cells[0]->cardTexts->activeSelf());
    EXPECT_EQ(t0->CardName->text, "Reef Siren");
    EXPECT_EQ(t0->SkillName_2->text, Cat().getSkillByID(24)->skillName);
    EXPECT_EQ(t1->CardName->text, "Blaze Fox");
    EXPECT_EQ(t1->SkillName_1->text, Cat().getSkillByID(12)->skillName);
    EXPECT_EQ(t1->SkillName_2->text, "");  // a one-skill card leaves line 2 as the template has it
    EXPECT_EQ(cells[0]->mainImage->picture, Cat().getIllustrationByID(9));
    EXPECT_EQ(cells[0]->cardBackground->material, Cat().getBackgroundByID(2));
    EXPECT_EQ(cells[0]->cardFrame->picture, Cat().getFrameByID(6));
    // The illustration is drawn with the animated effect's private copy.
    EXPECT_NE(FindLiveImageEffect(cells[0]->mainImage->gameObject()), nullptr);
    EXPECT_EQ(FindLiveImageEffect(cells[1]->mainImage->gameObject()), nullptr);
    EXPECT_EQ(cells[1]->mainImage->material, Cat().getIllustMatByID(0));
}

TEST_F(InventoryScreen, TappingACardShowsThatCardInTheViewer) {
    MakeCard(9, 2, 2, 6, {22, 24});
    MakeCard(5, 0, 1, 7, {12});
    MakeCard(12, 3, 3, 9, {32, 33});
    Build();
    Show();
    // The middle of three cards is pressed, so a button tied to the first or the last card of the
    // list would be noticed.
    Cells(5)[1]->gameObject().GetComponent<Button>()->onClick.Invoke();
    EXPECT_TRUE(viewer->activeSelf());
    auto* v = viewer->GetComponent<InventoryPrefab>();
    EXPECT_EQ(v->cardTexts->GetComponent<CardTextUI>()->CardName->text, "Blaze Fox");
    EXPECT_EQ(v->mainImage->picture, Cat().getIllustrationByID(5));
    EXPECT_EQ(v->cardFrame->picture, Cat().getFrameByID(7));
}

TEST_F(InventoryScreen, TabsShowOneListAtATime) {
    Build();
    Show();
    screen->InventoryButtons(2);
    EXPECT_EQ(ListsShown(), (std::vector<bool>{false, false, true, false, false, false}));
    screen->InventoryButtons(0);
    EXPECT_EQ(ListsShown(), (std::vector<bool>{true, false, false, false, false, false}));
    // Capturing starts just before the faulty call, so the one error counted belongs to it.
    LogCapture logs;
    screen->InventoryButtons(9);  // a wiring fault: reported, nothing changes
    EXPECT_EQ(logs.Count(LogLevel::Error), 1u);
    EXPECT_EQ(ListsShown(), (std::vector<bool>{true, false, false, false, false, false}));
}

TEST_F(InventoryScreen, HidingAndShowingTwiceLeavesOneCellPerEntry) {
    Own(C::Img, 3, 1);
    Own(C::Img, 1, 2);
    Own(C::ExtraItem, 2, 1);
    MakeCard(5, 1, 1, 7, {12, 14});
    Build();
    for (int round = 0; round < 2; ++round) {
        Show();
        Step();
        Hide();
        Step();
    }
    Show();
    Step();
    // Counts the raw children, not the live cells: after a step the destroyed cells must really be
    // gone and not merely marked.
    EXPECT_EQ(contents[0]->childCount(), 2u);
    EXPECT_EQ(contents[4]->childCount(), 1u);
    EXPECT_EQ(contents[5]->childCount(), 1u);
    // And the same frame, without a step between hiding and showing.
    Hide();
    Show();
    // Without a step the old cells are still children, marked for destruction, so only the live
    // ones are counted here. The raw count is right again after the step that follows.
    EXPECT_EQ(Cells(0).size(), 2u);
    EXPECT_EQ(Cells(5).size(), 1u);
    Step();
    EXPECT_EQ(contents[0]->childCount(), 2u);
}

TEST_F(InventoryScreen, ChangesMadeWhileHiddenAppearOnTheNextVisit) {
    Own(C::Img, 3, 1);
    Build();
    Show();
    Hide();
    Step();
    Own(C::Img, 1, 1);
    // The only Img 3 is taken away and an Img 1 is added, so the list still has one entry but a
    // different one. A screen that compared just the number of entries would miss the change.
    inv->AddItemToInventory(*Cat().Find(C::Img, 3), 1, false);
    MakeCard(1, 0, 0, 1, {});
    Show();
    // No step comes after Show: the lists are complete as soon as the screen is switched on.
    EXPECT_EQ(Pictures(0), std::vector<std::string>{Cat().getIllustrationByID(1)});
    EXPECT_EQ(Cells(5).size(), 1u);
}

TEST_F(InventoryScreen, ClearContentsEmptiesEveryTab) {
    Own(C::Img, 3, 1);
    Own(C::Background, 1, 1);
    MakeCard(1, 0, 0, 1, {});
    Build();
    Show();
    // Tabs 0, 2 and 5 each hold a cell at this point, so parts and cards are both covered. The
    // cells count as gone at once, without a step.
    screen->ClearContents();
    for (int tab = 0; tab < 6; ++tab) EXPECT_TRUE(Cells(tab).empty()) << tab;
}

}  // namespace
}  // namespace cs::testing

namespace cs::testing {
namespace {

class InventoryWiring : public ScreenTest {};

// Two list objects against one content object. The scene must be refused while loading, with a
// report that names the field, so that the tabs never run with lists of different lengths.
TEST_F(InventoryWiring, MismatchedTabListsAreALoadProblem) {
    const char* scene = R"({"objects": [
        {"name": "A", "components": [{"type": "RectTransform"}]},
        {"name": "Screen", "components": [{"type": "InventoryScene", "scrollViews": ["/A", "/A"], "scrollViewContents": ["/A"]}]}
    ]})";
    LoadReport report;
    EXPECT_FALSE(BuildSceneFromText(engine, scene, "wiring.json", report));
    EXPECT_NE(report.ToString().find("scrollViewContents"), std::string::npos) << report.ToString();
}

TEST_F(InventoryWiring, ShippedSceneAndTemplatesLoadWithoutProblems) {
    LoadReport report;
    // The templates and the scene share one report, so the text printed on a failure may also hold
    // problems found earlier in the loop.
    for (const char* name : {"InventoryCell", "InventoryCardCell", "Card"})
        EXPECT_NE(engine.Service<TemplateLibrary>().Get(name, report), nullptr) << report.ToString();
    EXPECT_TRUE(BuildSceneFile(engine, "Inventory", report)) << report.ToString();
}

}  // namespace
}  // namespace cs::testing

namespace cs::testing {
namespace {

// Fills single cells directly, without the inventory screen around them, to check which layer each
// setup method touches.
class CellSetups : public ScreenTest {
  protected:
    InventoryPrefab* cell = nullptr;
    GameObject* canvas = nullptr;
    void SetUp() override {
        ScreenTest::SetUp();
        StartManagers();
        canvas = Make("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        NewCell();
    }
    // Points the fixture at a new cell; the earlier ones stay under the canvas, unused.
    void NewCell() { cell = Instantiate(Tpl("InventoryCell"), canvas)->GetComponent<InventoryPrefab>(); }
};

TEST_F(CellSetups, SetupForItemFillsTheLayerOfTheRecordsCategory) {
    // The flags say what the cell must show after the setup: the main picture active, the frame
    // active, a material on the background, and the background fully transparent. Each is compared
    // in both directions, so a layer switched on by mistake fails too.
    struct Case {
        SpriteData::Category category;
        int id;
        bool picture, frame, backgroundMaterial, transparent;
    };
    const std::vector<Case> cases = {
        {SpriteData::Category::Img, 3, true, false, false, false},
        {SpriteData::Category::ImgMaterial, 6, true, false, false, false},
        {SpriteData::Category::Background, 4, false, false, true, false},
        {SpriteData::Category::CardFrame, 2, false, true, false, false},
        {SpriteData::Category::ExtraItem, 3, true, false, false, true},
    };
    for (const Case& c : cases) {
        // A setup leaves the layers it does not use as they are. On a cell used before, the main
        // picture of the Img case would still be active in the Background case.
        NewCell();
        const Catalogue& cat = ShippedCatalogue();
        cell->SetupForItem(*cat.Find(c.category, c.id));
        SCOPED_TRACE(std::string(CategoryName(c.category)));
        EXPECT_EQ(cell->mainImage->gameObject().activeSelf(), c.picture);
        EXPECT_EQ(cell->cardFrame->gameObject().activeSelf(), c.frame);
        EXPECT_EQ(cell->cardBackground->material != nullptr, c.backgroundMaterial);
        EXPECT_EQ(cell->cardBackground->color.a == 0.f, c.transparent);
        if (c.category == SpriteData::Category::Img) {
            EXPECT_EQ(cell->mainImage->picture, cat.getIllustrationByID(c.id));
        }
        if (c.category == SpriteData::Category::ImgMaterial) {
            EXPECT_EQ(cell->mainImage->picture, cell->baseCardImage);
            // Compares the shaders, not the material pointers, so the check holds whether the cell
            // draws with the catalogue's material or with its own animated copy.
            EXPECT_EQ(cell->mainImage->material->shader(), cat.getIllustMatByID(c.id)->shader());
        }
        if (c.category == SpriteData::Category::ExtraItem) {
            EXPECT_EQ(cell->mainImage->picture, cat.getExtraItemByID(c.id)->sprite);
            EXPECT_FALSE(cell->cardBackground->picture.empty());  // hidden by transparency only
        }
    }
}

TEST_F(CellSetups, AnOutOfRangeCategoryDoesNothing) {
    SpriteData odd;
    // 9 lies outside the named categories, as a damaged record might. The setup must fall through
    // without touching a layer: picture and frame stay off and the background keeps the picture
    // noted before the call.
    odd.category = static_cast<SpriteData::Category>(9);
    odd.id = 1;
    const std::string before = cell->cardBackground->picture;
    cell->SetupForItem(odd);
    EXPECT_FALSE(cell->mainImage->gameObject().activeSelf());
    EXPECT_FALSE(cell->cardFrame->gameObject().activeSelf());
    EXPECT_EQ(cell->cardBackground->picture, before);
}

}  // namespace
}  // namespace cs::testing
