// The card maker scene on its own with the prepared save, drawn offscreen and played through the
// automation interface: four parts chosen, the card made, its price revealed, the save file
// checked, another card begun. Pictures land in <build>/screenshots/ for a person to look at.
#include <gtest/gtest.h>

#include <set>

#include "collection/screen_fixture.h"
#include "maker/card_maker_ui.h"
#include "maker/maker_components.h"
#include "platform/render/camera.h"
#include "platform/render/world_text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_automation.h"
#include "presentation/card.h"
#include "support/offscreen.h"

namespace cs::testing {
namespace {

// Plays the card maker scene the way a player does: the tests tap objects by path and read the
// outcome back from scene objects, drawn pixels and, in the last test, the save file. MakerScene
// loads the scene on the prepared save before each test, and Tap also runs the frames in which a
// tap takes effect. An illustration has to be chosen first, because the other tabs stay locked
// until then.
const std::string kScreen = "/Canvas/CardMaker";
const std::string kLists = kScreen + "/Selection/Lists/List";

// The number in the cell's name is the part's id, not its place in the list, so a path stays valid
// when the list is filled again. CellPath(0, 5) ends in "List0/Scroll/Viewport/Content/Cell 5".
// Tabs 0 to 3 are illustrations, effects, backgrounds and frames.
std::string CellPath(int tab, int id) {
    return kLists + std::to_string(tab) + "/Scroll/Viewport/Content/Cell " + std::to_string(id);
}

class MakerScene : public ScreenTest {
  protected:
    void SetUp() override {
        RegisterMakerComponents();  // before the scene files are installed: graphs are content too
        ScreenTest::SetUp();
        UsePreparedSave();
        // PreviewRect projects with this same 540 x 960 size, so the two must change together.
        ASSERT_TRUE(DrawOffscreen(engine, {540, 960}));
        engine.scenes().LoadScene("CardMaker");
        Step(kFrame, 3);
    }
    // The ASSERT leaves only this helper, so a failed tap is reported with its reason but the
    // calling test goes on.
    void Tap(const std::string& path) {
        std::string why;
        ASSERT_TRUE(TapObject(engine, path, &why)) << why;
        Step(kFrame, 2);
    }
    // No value from ObjectActive reads as false, so an EXPECT_FALSE on this alone cannot tell an
    // inactive object from one that gave no answer.
    bool Active(const std::string& path) { return ObjectActive(engine, path).value_or(false); }
    std::string Label(const std::string& path) { return LabelText(engine, path, nullptr).value_or("<none>"); }
    // Brings the canvas layout up to date first, so the rectangle does not lag behind the last
    // change. A missing object records a failure and gives an empty rectangle instead of ending
    // the test.
    RectF Rect(const std::string& path) {
        Canvas::ForceUpdateCanvases(engine);
        GameObject* go = engine.FindObject(path);
        EXPECT_NE(go, nullptr) << path;
        if (!go) return {};
        const UiRect r = go->GetComponent<RectTransform>()->ScreenRect();
        return {r.min.x, r.min.y, r.size.x, r.size.y};
    }
    // The preview card's rectangle on screen, through the camera.
    RectF PreviewRect() {
        Camera* camera = engine.Service<SceneRenderer>().MainCamera();
        const glm::vec3 centre = engine.FindObject("/PreviewCard")->transform().position();
        const glm::vec2 screen(540, 960);
        // The card is taken as 2.5 by 3.5 world units around its centre. The first point is its
        // top left and the second its bottom right, which gives a positive height because screen y
        // grows downwards.
        const glm::vec3 a = camera->WorldToScreenPoint(centre + glm::vec3(-1.25f, 1.75f, 0), screen);
        const glm::vec3 b = camera->WorldToScreenPoint(centre + glm::vec3(1.25f, -1.75f, 0), screen);
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    static int Colours(const Bitmap& img, RectF r) { return DistinctColours(img, r); }
    Bitmap Shot(const std::string& name) { return CaptureAndKeep(engine, name); }
    // Picks ids 5, 2, 2 and 5 in tab order, which the saved card is checked against later. It ends
    // on the frames tab, so the frame's mark can be tapped straight afterwards.
    void ChooseFourParts() {
        Tap(CellPath(0, 5));  // Blaze Fox, 4 owned
        Tap(kScreen + "/Selection/Tabs/Tab1");
        Tap(CellPath(1, 2));  // the only tidal ripple
        Tap(kScreen + "/Selection/Tabs/Tab2");
        Tap(CellPath(2, 2));  // the only one of its kind
        Tap(kScreen + "/Selection/Tabs/Tab3");
        Tap(CellPath(3, 5));  // the only gold frame
    }
};

TEST_F(MakerScene, OnlyTheIllustrationTabWorksUntilAMonsterIsChosen) {
    ASSERT_TRUE(Active(kLists + "0"));
    // Tap asserts that the tap lands, so a locked tab has to accept it and simply leave the list
    // as it was.
    Tap(kScreen + "/Selection/Tabs/Tab2");
    EXPECT_TRUE(Active(kLists + "0")) << "the backgrounds tab is locked";
    EXPECT_FALSE(Active(kLists + "2"));
    Tap(CellPath(0, 5));
    Tap(kScreen + "/Selection/Tabs/Tab2");
    EXPECT_TRUE(Active(kLists + "2"));
}

TEST_F(MakerScene, TheEmptyPreviewIsAnOutlineAskingForAMonsterUntilOneIsPicked) {
    GameObject* preview = engine.FindObject("/PreviewCard");
    auto* card = preview->GetComponent<cs::Card>();
    EXPECT_TRUE(Active("/PreviewCard/EmptyOutline"));
    EXPECT_EQ(engine.FindObject("/PreviewCard/EmptyOutline/Prompt")->GetComponent<WorldText>()->text,
              "Pick a monster");
    EXPECT_FALSE(card->cardBackgroundMat->enabled()) << "no blank body";
    EXPECT_FALSE(card->cardImageMat->enabled()) << "no empty picture";
    // A dashed outline on the dark screen: its middle is as dark as the screen around it.
    const Bitmap empty = Shot("maker_empty_preview.png");
    const RectF r = PreviewRect();
    // Samples from 30% to 70% of the width and 30% to 45% of the height, which keeps the dashes
    // along the edges out of the mean.
    const glm::vec3 middle = MeanColour(empty, {r.x + r.w * 0.3f, r.y + r.h * 0.3f, r.w * 0.4f, r.h * 0.15f});
    // The three channels together stay under 0.6, an average below 0.2 each; a pale blank card
    // would go well past that.
    EXPECT_LT(middle.r + middle.g + middle.b, 0.6f);

    Tap(CellPath(0, 5));
    Step(kFrame, 2);
    EXPECT_FALSE(Active("/PreviewCard/EmptyOutline"));
    EXPECT_TRUE(card->cardBackgroundMat->enabled());
    EXPECT_TRUE(card->cardImageMat->enabled());
    // Taking the monster back shows the outline again.
    Tap(CellPath(0, 5) + "/CheckMark/Label");
    Step(kFrame, 2);
    EXPECT_TRUE(Active("/PreviewCard/EmptyOutline"));
}

TEST_F(MakerScene, SelectionShowsThePreviewTheMarksAndTheFinishButton) {
    EXPECT_FALSE(Active(kScreen + "/Selection/Finish"));
    ChooseFourParts();
    ASSERT_TRUE(Active(kScreen + "/Selection/Finish"));
    Step(kFrame, 30);
    const Bitmap img = Shot("maker_selection.png");
    // The assembled card is drawn in the world above the lists.
    EXPECT_GT(Colours(img, PreviewRect()), 12);
    // The chosen frame's cell carries the golden mark's ribbon below it.
    const glm::vec3 ribbon = MeanColour(img, Rect(CellPath(3, 5) + "/CheckMark/Label"));
    // Red well above blue tells gold from grey or white, where the two are nearly equal.
    EXPECT_GT(ribbon.r - ribbon.b, 0.3f) << "the ribbon is gold";
    EXPECT_GT(Colours(img, Rect(kScreen + "/Selection/Finish")), 3);
}

TEST_F(MakerScene, TappingAMarkTakesTheChoiceBackAndHidesTheFinishButton) {
    ChooseFourParts();
    ASSERT_TRUE(Active(kScreen + "/Selection/Finish"));
    Tap(CellPath(3, 5) + "/CheckMark/Label");  // the ribbon below the cell
    Step();
    EXPECT_FALSE(Active(kScreen + "/Selection/Finish"));
    EXPECT_EQ(engine.FindObject(CellPath(3, 5) + "/CheckMark"), nullptr);
    // The other three choices outlive the cancelled frame, so one tap is enough to bring the
    // finish button back.
    Tap(CellPath(3, 5));
    EXPECT_TRUE(Active(kScreen + "/Selection/Finish"));
}

TEST_F(MakerScene, MakingACardRevealsItsPriceAndSavesItWithThePartsTaken) {
    // The prepared save may already hold cards, so the later check expects one more than this and
    // not a fixed number.
    const size_t cardsBefore = store->Load<std::vector<CardData>>("ownCard", {}).size();
    ChooseFourParts();
    Tap(kScreen + "/Selection/Finish");
    EXPECT_FALSE(Active(kScreen + "/Selection"));
    EXPECT_TRUE(Active(kScreen + "/Result"));
    EXPECT_FALSE(Active(kScreen + "/Result/Made")) << "the finished card waits for the reveal";
    Step(kFrame, 90);
    const CardData made = PlayerInventory::Instance()->ownedCards().back();
    // The price of the parts alone, without the skill bonuses, which is what the first count runs
    // up to. After 90 frames the label must be somewhere between 0 and this.
    const int parts = SpriteRepository::Instance()->CalculateCardPrice(made);
    const int counting = std::stoi(Label(kScreen + "/Result/Panel/Price"));
    EXPECT_GT(counting, 0);
    EXPECT_LT(counting, parts);
    // Waits at most 600 frames for the reveal to end; the ASSERT after the loop turns running out
    // of frames into a failure.
    for (int i = 0; i < 600 && !Active(kScreen + "/Result/Another"); ++i) Step();
    ASSERT_TRUE(Active(kScreen + "/Result/Another"));
    Step(kFrame, 10);
    const Bitmap img = Shot("maker_reveal.png");
    EXPECT_GT(Colours(img, PreviewRect()), 12);
    EXPECT_GT(Colours(img, Rect(kScreen + "/Result/Panel/Price")), 2) << "the price is drawn";
    EXPECT_GT(Colours(img, Rect(kScreen + "/Result/Made/ResultCard/Illustration")), 12);

    EXPECT_EQ(Label(kScreen + "/Result/Made/ResultCard/Texts/Name"), "Blaze Fox");
    EXPECT_EQ(engine.FindObject("/PreviewCard/Texts/Name")->GetComponent<WorldText>()->text, "Blaze Fox");
    // Rebuilds the thousands separator by hand. For 1005 the remainder 5 plus 1000 gives "1005",
    // and dropping its first digit leaves "005", so the text is "1,005". This holds for prices
    // below a million.
    EXPECT_EQ(Label(kScreen + "/Result/Panel/Price"),
              std::to_string(made.price).size() > 3 ? std::to_string(made.price / 1000) + "," +
                                                          std::to_string(made.price % 1000 + 1000).substr(1)
                                                    : std::to_string(made.price));
    // What the save file holds, read afresh.
    SaveStore file(store->Path(), SaveStore::Access::Watch);
    // Reads through the second store opened on the same path, so the check sees what reached the
    // file and not what the game's own store holds in memory.
    const auto cards = file.Load<std::vector<CardData>>("ownCard", {});
    ASSERT_EQ(cards.size(), cardsBefore + 1);
    EXPECT_EQ(cards.back(), made);
    EXPECT_EQ(made.image, 5);
    EXPECT_EQ(made.imageMat, 2);
    EXPECT_EQ(made.background, 2);
    EXPECT_EQ(made.frame, 5);
    // Drawn skills can add to the parts price, so the saved price may be higher but never lower.
    EXPECT_GE(made.price, parts);
    std::set<int> ids;
    // A set drops duplicates, so it has as many entries as there are cards only if no two share an
    // id.
    for (const CardData& c : cards) ids.insert(c.cardId);
    EXPECT_EQ(ids.size(), cards.size()) << "every card has its own id";
    // A missing key and a missing id both count as 0, because a part whose last copy is used up
    // may no longer be listed.
    const auto count = [&](const char* key, int id) {
        for (auto [k, v] : file.Load<IntMap>(key, {}))
            if (k == id) return v;
        return 0;
    };
    EXPECT_EQ(count("ownImage", 5), 3);
    EXPECT_EQ(count("ownImageMat", 2), 0);
    EXPECT_EQ(count("ownBackground", 2), 0);
    EXPECT_EQ(count("ownFrame", 5), 0);
    EXPECT_EQ(count("ownImage", 1), 1500) << "other parts are untouched";

    // Another card: the lists hold what is left.
    Tap(kScreen + "/Result/Another");
    Step();
    EXPECT_TRUE(Active(kLists + "0"));
    EXPECT_FALSE(Active(kScreen + "/Result"));
    EXPECT_EQ(Label(CellPath(0, 5) + "/Badge/Count"), "3");
    EXPECT_EQ(engine.FindObject(CellPath(1, 2)), nullptr) << "the last effect 2 went into the card";
}

}  // namespace
}  // namespace cs::testing
