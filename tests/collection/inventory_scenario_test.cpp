// The inventory screen scene, started on its own with the prepared save, played through the
// automation interface: every tab, and a card opened in the viewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "collection/inventory_scene.h"
#include "frame/game_manager.h"
#include "platform/ui/pointer_input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_automation.h"
#include "prepared_save.h"
#include "presentation/card_text_ui.h"
#include "presentation/inventory_prefab.h"
#include "screen_fixture.h"

namespace cs::testing {
namespace {

namespace fs = std::filesystem;

// Starts the scene on the prepared save and acts on it by object path, as a player would by
// tapping. The helpers take tab numbers 0 to 5: 0 to 4 are the part kinds and 5 is the cards.
class InventoryScenario : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The save must be in place before the scene loads, because the lists are filled from it
        // during the frames that follow.
        UsePreparedSave();
        engine.scenes().LoadScene("Inventory");
        Step(kFrame, 3);
    }

    void Tap(const std::string& path) {
        std::string why;
        // A failed tap ends this helper only and the test runs on, so tests check the state they
        // need after tapping.
        ASSERT_TRUE(TapObject(engine, path, &why)) << why;
        Step(kFrame, 2);
    }
    // A path that does not exist also reads as false. An expected false therefore says little
    // alone, and the tests pair it with a check that finds the same object active.
    bool Active(const std::string& path) { return ObjectActive(engine, path).value_or(false); }
    GameObject* Content(int tab) {
        return engine.FindObject("/Canvas/Lists/List" + std::to_string(tab) + "/Scroll/Viewport/Content");
    }
    std::vector<std::string> CellNames(int tab) {
        std::vector<std::string> out;
        GameObject* c = Content(tab);
        // With no content object the loop does not run and the result is empty, so a missing list
        // shows up as a wrong size and not as a crash.
        for (size_t i = 0; c && i < c->childCount(); ++i) out.push_back(c->child(i)->name());
        return out;
    }
    std::vector<bool> ListsShown() {
        std::vector<bool> out;
        for (int i = 0; i < 6; ++i) out.push_back(Active("/Canvas/Lists/List" + std::to_string(i)));
        return out;
    }
};

TEST_F(InventoryScenario, OpensOnTheCardTabWithEveryOwnedThing) {
    // The same prepared data the save was made from, so the expected sizes follow it when it
    // changes.
    const PreparedInventory want(ShippedCatalogue());
    ASSERT_NE(engine.FindObject("/Canvas/Screen"), nullptr);
    EXPECT_TRUE(Active("/Canvas/Screen"));
    EXPECT_EQ(ListsShown(), (std::vector<bool>{false, false, false, false, false, true}));
    EXPECT_EQ(CellNames(0), (std::vector<std::string>{"Cell 1", "Cell 2", "Cell 5", "Cell 7", "Cell 9",
                                                      "Cell 12", "Cell 24"}));
    EXPECT_EQ(CellNames(4),
              (std::vector<std::string>{"Cell 4", "Cell 1", "Cell 6", "Cell 2"}));  // the save's order
    EXPECT_EQ(CellNames(1).size(), want.effects.size());
    EXPECT_EQ(CellNames(2).size(), want.backgrounds.size());
    EXPECT_EQ(CellNames(3).size(), want.frames.size());
    // Stops the test here on a mismatch, since the lines below dereference labels inside the card
    // cells.
    ASSERT_EQ(CellNames(5).size(), want.cards.size());
    EXPECT_EQ(*LabelText(engine, "/Canvas/Lists/List0/Scroll/Viewport/Content/Cell 1/Badge/Count", nullptr),
              "1500");
    EXPECT_EQ(*LabelText(engine, "/Canvas/Lists/List5/Scroll/Viewport/Content/Card 0/Texts/Name", nullptr),
              "Blaze Fox");
    // An unused power field is expected to hold one blank, not an empty string.
    EXPECT_EQ(
        *LabelText(engine, "/Canvas/Lists/List5/Scroll/Viewport/Content/Card 2/Texts/Skill1/Power", nullptr),
        " ");
}

// Every part cell reads the catalogue's name of its part.
TEST_F(InventoryScenario, EveryPartCellShowsItsPartsName) {
    // Indexed by tab number, so the order must match the order of the tabs.
    const SpriteData::Category kinds[] = {SpriteData::Category::Img, SpriteData::Category::ImgMaterial,
                                          SpriteData::Category::Background, SpriteData::Category::CardFrame,
                                          SpriteData::Category::ExtraItem};
    for (int tab = 0; tab < 5; ++tab) {
        Tap("/Canvas/Tabs/Tab" + std::to_string(tab));
        GameObject* c = Content(tab);
        ASSERT_NE(c, nullptr);
        // Without this an empty list would skip the loop below and the tab would pass unchecked.
        ASSERT_GT(c->childCount(), 0u);
        for (size_t i = 0; i < c->childCount(); ++i) {
            const std::string cell = c->child(i)->name();  // "Cell <id>"
            const int id = std::stoi(cell.substr(5));
            // Ids repeat between kinds, for example "Cell 1" stands in both list 0 and list 4, so
            // the lookup needs the kind as well as the id.
            const SpriteData* part = ShippedCatalogue().FindRecord(kinds[tab], id);
            ASSERT_NE(part, nullptr) << cell;
            const std::string label = "/Canvas/Lists/List" + std::to_string(tab) +
                                      "/Scroll/Viewport/Content/" + cell + "/Name/Label";
            EXPECT_TRUE(Active(label)) << label;
            EXPECT_EQ(LabelText(engine, label, nullptr).value_or("<none>"), part->name) << label;
            // Rules out a match between an empty label and an empty name.
            EXPECT_FALSE(part->name.empty()) << label;
        }
    }
}

// A tapped part opens its details: name, kind, the count owned, the value and the recipes
// that use it; Close hides them.
TEST_F(InventoryScenario, TappingAPartShowsItsDetails) {
    const SpriteData::Category kinds[] = {SpriteData::Category::Img, SpriteData::Category::ImgMaterial,
                                          SpriteData::Category::Background, SpriteData::Category::CardFrame,
                                          SpriteData::Category::ExtraItem};
    // Parallel to kinds above: entry n is the text the viewer shows for tab n, and both must
    // change together.
    const char* const kindNames[] = {"Monster", "Effect", "Background", "Frame", "Item"};
    // Set once a part with a recipe has been met. Without the final check, prepared data whose
    // parts have no recipes would leave that branch untested unnoticed.
    bool sawARecipe = false;
    for (int tab = 0; tab < 5; ++tab) {
        Tap("/Canvas/Tabs/Tab" + std::to_string(tab));
        GameObject* c = Content(tab);
        ASSERT_NE(c, nullptr);
        for (size_t i = 0; i < c->childCount(); ++i) {
            const std::string cell = c->child(i)->name();
            SCOPED_TRACE(cell);
            const SpriteData* part = ShippedCatalogue().FindRecord(kinds[tab], std::stoi(cell.substr(5)));
            ASSERT_NE(part, nullptr);
            Tap("/Canvas/Lists/List" + std::to_string(tab) + "/Scroll/Viewport/Content/" + cell);
            ASSERT_TRUE(Active("/Canvas/PartViewer"));
            auto text = [&](const std::string& name) {
                return LabelText(engine, "/Canvas/PartViewer/Panel/" + name, nullptr).value_or("<none>");
            };
            EXPECT_EQ(text("Name"), part->name);
            EXPECT_EQ(text("Kind"), kindNames[tab]);
            EXPECT_EQ(text("Count"),
                      "You own " + std::to_string(PlayerInventory::Instance()->GetCountPlayerHas(*part)));
            EXPECT_EQ(text("Value"), "Worth " + GameManager::FormatNumber(part->value) + " coins");
            if (part->usageList.empty()) {
                EXPECT_EQ(text("Recipes"), "No recipe uses it");
            } else {
                sawARecipe = true;
                // Compares only the beginning, up to the first recipe's name, because further
                // recipes may follow it in the text.
                EXPECT_EQ(text("Recipes").rfind("Used in: " + part->usageList[0]->name, 0), 0u)
                    << text("Recipes");
            }
            // Closed before the next cell is tapped, so the next check of the viewer proves that
            // the tap opened it.
            Tap("/Canvas/PartViewer/Panel/Close");
            EXPECT_FALSE(Active("/Canvas/PartViewer"));
            // Leaves after the third cell, once its viewer is closed again, so the next tab can be
            // tapped.
            if (i == 2) break;  // a few of each kind
        }
    }
    EXPECT_TRUE(sawARecipe);
}

TEST_F(InventoryScenario, EachTabButtonShowsItsOwnList) {
    for (int tab = 0; tab < 6; ++tab) {
        Tap("/Canvas/Tabs/Tab" + std::to_string(tab));
        std::vector<bool> want(6, false);
        want[tab] = true;
        // Compares all six lists together, so a list that stays open beside the chosen one fails
        // too.
        EXPECT_EQ(ListsShown(), want) << "after tapping tab " << tab;
        // The selected tab's look travels with its list.
        EXPECT_TRUE(Active("/Canvas/Lists/List" + std::to_string(tab) + "/TabMark"));
    }
}

TEST_F(InventoryScenario, TappingACardOpensItEnlargedAndTheCloseButtonHidesIt) {
    EXPECT_FALSE(Active("/Canvas/CardViewer"));
    Tap("/Canvas/Lists/List5/Scroll/Viewport/Content/Card 1");
    ASSERT_TRUE(Active("/Canvas/CardViewer"));
    EXPECT_EQ(*LabelText(engine, "/Canvas/CardViewer/Card/Texts/Name", nullptr), "Reef Siren");
    const PreparedInventory saved(ShippedCatalogue());
    // Finds the card by its cardId, not by its place in the vector, so the order of the prepared
    // cards does not matter.
    const auto card =
        std::find_if(saved.cards.begin(), saved.cards.end(), [](const CardData& c) { return c.cardId == 1; });
    ASSERT_NE(card, saved.cards.end());
    EXPECT_EQ(*LabelText(engine, "/Canvas/CardViewer/Price/Value", nullptr),
              GameManager::FormatNumber(card->price))
        << "the viewer shows what the card would sell for";
    auto* view = engine.FindObject("/Canvas/CardViewer")->GetComponent<InventoryPrefab>();
    EXPECT_EQ(view->mainImage->picture, ShippedCatalogue().getIllustrationByID(9));
    EXPECT_EQ(view->cardFrame->picture, ShippedCatalogue().getFrameByID(6));
    Tap("/Canvas/CardViewer/Close");
    EXPECT_FALSE(Active("/Canvas/CardViewer"));
    // The fifth card is below the fold: scroll the list to its end first.
    engine.FindObject("/Canvas/Lists/List5/Scroll")
        ->GetComponent<ScrollView>()
        ->SetVerticalNormalizedPosition(0.f);
    // Gives the scroll one frame to take effect before the card is tapped at its new place.
    Step();
    Tap("/Canvas/Lists/List5/Scroll/Viewport/Content/Card 4");
    // The viewer is used a second time here, so it must be filled again and not keep the card
    // shown before.
    EXPECT_EQ(*LabelText(engine, "/Canvas/CardViewer/Card/Texts/Name", nullptr), "Thorn Treant");
}

TEST_F(InventoryScenario, DraggingTheCardListScrollsItWithoutOpeningACard) {
    auto& input = engine.Service<PointerInput>();
    const glm::vec2 size = input.screenSize();
    GameObject* content = Content(5);
    auto* rect = content->GetComponent<RectTransform>();
    const float before = rect->anchoredPosition.y;
    // A finger on the second row of cards, pushed up by a third of the screen.
    glm::vec2 at{size.x * 0.5f, size.y * 0.7f};
    input.Press(at);
    Step();
    for (int i = 0; i < 10; ++i) {
        at.y -= size.y * 0.033f;
        input.Move(at);
        // A frame after each move lets the input see a continuing drag instead of one jump.
        Step();
    }
    input.Release(at);
    // Gives the list time to settle, and a wrongly recognised tap time to open the viewer.
    Step(kFrame, 30);
    // The content's own y runs the other way from screen y: it grows as the content moves up.
    EXPECT_GT(rect->anchoredPosition.y, before + 100.f);  // the content moved up
    EXPECT_FALSE(Active("/Canvas/CardViewer"));           // a drag is no tap
}

}  // namespace
}  // namespace cs::testing
