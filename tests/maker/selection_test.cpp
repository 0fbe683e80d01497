// Choosing, cancelling and resetting parts on the card maker screen.
#include <gtest/gtest.h>

#include "maker_fixture.h"
#include "platform/ui/image.h"
#include "presentation/image_effect.h"
#include "support/case_name.h"

namespace cs::testing {
namespace {

using Events = std::vector<std::string>;

// Drives the maker's selection methods through the fixture's Choose and ChooseAll and checks that
// its views of a choice agree: the record in cardData, the flag in SelectedDictionary, the mark in
// CheckList and the preview card. Choosing and cancelling also send events, whose exact order is
// compared. The illustration comes first, and IllustChoosed then settles which tabs can be used;
// the tests call it and CheckAllSelected themselves.
TEST_F(MakerTest, OpensOnTheIllustrationsWithOnlyTheirTabUsable) {
    EXPECT_TRUE(maker->scrollViews[0]->activeSelf());
    for (int tab = 1; tab < 4; ++tab) {
        EXPECT_FALSE(maker->scrollViews[tab]->activeSelf()) << tab;
        EXPECT_FALSE(TabUsable(tab)) << tab;
        EXPECT_TRUE(TabFaded(tab)) << tab;
    }
    EXPECT_TRUE(TabUsable(0));
    EXPECT_FALSE(TabFaded(0));
    // ButtonImage[1] is the look of the open tab and ButtonImage[0] that of the others.
    EXPECT_EQ(maker->ScrollButtons[0]->GetComponent<Image>()->picture, maker->ButtonImage[1]);
    EXPECT_EQ(maker->ScrollButtons[1]->GetComponent<Image>()->picture, maker->ButtonImage[0]);
    // Extra items and cards are not listed.
    EXPECT_EQ(maker->scrollViewContents.size(), 4u);
    EXPECT_NE(Cell(0, 5), nullptr);
    EXPECT_NE(Cell(3, 5), nullptr);
}

TEST_F(MakerTest, ChoosingAnIllustrationNamesTheCardAndMarksItsCellFirst) {
    Choose(0, 5);
    EXPECT_EQ(maker->cardData.image, 5);
    EXPECT_EQ(maker->cardData.cardName, "Blaze Fox");
    EXPECT_EQ(events, (Events{"SelectIllust"}));
    EXPECT_TRUE(maker->SelectedDictionary[C::Img]);
    ASSERT_TRUE(maker->CheckList[C::Img]);
    EXPECT_EQ(maker->CheckList[C::Img]->parent(), Cell(0, 5));
    // The mark has to be the cell's first child, a place it must also keep when it moves to
    // another cell.
    EXPECT_EQ(maker->CheckList[C::Img]->GetSiblingIndex(), 0);
    EXPECT_EQ(preview->CardIllustration(), SpriteRepository::Instance()->getIllustrationByID(5));
}

// Refilling the list can put a part into a different cell object, so a mark tied to its old cell
// would end up on the wrong part. The mark has to follow the id, and the same mark object is moved
// instead of a new one being made.
TEST_F(MakerTest, AMarkFollowsItsPartWhenTheListIsFilledAgainAndHidesWhenThePartIsGone) {
    Choose(0, 7);
    GameObject* mark = maker->CheckList[C::Img].Get();
    ASSERT_NE(mark, nullptr);
    GameObject* markedCell = Cell(0, 7);
    // Without illustration 5 the list starts with 7: its cells show other parts now.
    inventory->AddItemToInventory(*SpriteRepository::Instance()->catalogue().FindRecord(C::Img, 5), 2, false);
    maker->ClearContents();
    maker->LoadPlayerInventory();
    Step();
    ASSERT_NE(Cell(0, 7), nullptr);
    // Guards the test itself: if the part stayed in its cell, the checks below would pass without
    // the mark having moved.
    EXPECT_NE(Cell(0, 7), markedCell) << "the fixture must move the part to another cell";
    ASSERT_EQ(maker->CheckList[C::Img].Get(), mark);
    EXPECT_EQ(mark->parent(), Cell(0, 7));
    EXPECT_EQ(mark->GetSiblingIndex(), 0);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_EQ(Marks(0), 1);
    // The chosen part leaves the list: no cell shows a mark.
    inventory->AddItemToInventory(*SpriteRepository::Instance()->catalogue().FindRecord(C::Img, 7), 1, false);
    maker->ClearContents();
    maker->LoadPlayerInventory();
    Step();
    EXPECT_EQ(Cell(0, 7), nullptr);
    GameObject* left = maker->CheckList[C::Img].Get();
    // The mark may be gone, waiting for destruction or just hidden; what counts is that the player
    // sees none.
    EXPECT_TRUE(!left || left->IsPendingDestroy() || !left->activeSelf());
}

TEST_F(MakerTest, TabSwitchShowsItsListAndItsTabLooksSelected) {
    maker->InventoryButtons(3);
    for (int tab = 0; tab < 4; ++tab) {
        EXPECT_EQ(maker->scrollViews[tab]->activeSelf(), tab == 3) << tab;
        EXPECT_EQ(maker->ScrollButtons[tab]->GetComponent<Image>()->picture,
                  maker->ButtonImage[tab == 3 ? 1 : 0])
            << tab;
    }
}

TEST_F(MakerTest, AnotherEffectCancelsTheFirstOneBeforeItIsApplied) {
    Choose(0, 5);
    maker->IllustChoosed();
    events.clear();
    Choose(1, 8);
    GameObject& illustration = preview->cardImageMat->gameObject();
    // Keeps a pointer to effect 8's animation so that it can be told apart from the one effect 1
    // brings.
    ImageEffect* first = FindLiveImageEffect(illustration);
    ASSERT_NE(first, nullptr) << "effect 8 animates the illustration";
    Choose(1, 1);
    // The cancel must come between the two choices. In the other order it would undo the effect
    // just chosen and leave the default on the card.
    EXPECT_EQ(events, (Events{"SelectIllustMat", "Cancle", "SelectIllustMat"}));
    EXPECT_EQ(maker->cardData.imageMat, 1);
    // The animation is only marked for destruction at this point, so it can still be asked; the
    // live lookup below already passes over it.
    EXPECT_TRUE(first->IsPendingDestroy()) << "effect 8's animation goes before effect 1 is applied";
    ImageEffect* now = FindLiveImageEffect(illustration);
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, first);
    EXPECT_EQ(Marks(1), 1);
    ASSERT_TRUE(maker->CheckList[C::ImgMaterial]);
    EXPECT_EQ(maker->CheckList[C::ImgMaterial]->parent(), Cell(1, 1));
}

// Tapping the cell again does not switch the choice off, which is what tapping the mark does. It
// cancels and chooses anew, so three events are sent and one new mark remains.
TEST_F(MakerTest, ChoosingTheSameCellAgainCancelsAndChoosesItWithAFreshMark) {
    Choose(0, 5);
    GameObject* firstMark = maker->CheckList[C::Img].Get();
    Choose(0, 5);
    EXPECT_EQ(events, (Events{"SelectIllust", "CancleIllust", "SelectIllust"}));
    EXPECT_TRUE(firstMark->IsPendingDestroy());
    EXPECT_EQ(Marks(0), 1);
}

// One row for each kind of part. The tab and the category must name the same kind, since marks are
// counted by tab while the choice is looked up by category.
struct CancelCase {
    std::string name;
    int tab;
    SpriteData::Category category;
    int id;
    std::string event;
};

// GoogleTest finds this by argument type and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << c.name;
}

class CancelByMark : public MakerTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelByMark, TappedMarkCancelsAndThePreviewFallsBack) {
    const CancelCase& c = GetParam();
    // The ids are in tab order: illustration 5, effect 8, background 1, frame 5. Neither the
    // effect nor the background is 0, so falling back to 0 is a visible change.
    ChooseAll(5, 8, 1, 5);
    events.clear();
    GameObject* mark = maker->CheckList[c.category].Get();
    ASSERT_NE(mark, nullptr);
    // Presses the mark's own button, not the cell's, which would choose the part again.
    mark->GetComponent<Button>()->onClick.Invoke();
    Step();
    EXPECT_EQ(events, (Events{c.event}));
    EXPECT_FALSE(maker->SelectedDictionary[c.category]);
    EXPECT_FALSE(maker->CheckList[c.category]);
    EXPECT_EQ(Marks(c.tab), 0);
    SpriteRepository& repo = *SpriteRepository::Instance();
    // The kinds fall back differently. An effect or background returns to id 0 in both the preview
    // and the record, while an illustration or frame only loses its picture and its id stays in
    // the record.
    switch (c.category) {
        case C::Img:
            EXPECT_EQ(preview->CardIllustration(), "");
            EXPECT_EQ(maker->cardData.image, 5) << "the record keeps its image until the next choice";
            break;
        case C::ImgMaterial:
            EXPECT_EQ(preview->cardImageMat->material, repo.getIllustMatByID(0));
            EXPECT_EQ(FindLiveImageEffect(preview->cardImageMat->gameObject()), nullptr);
            EXPECT_EQ(maker->cardData.imageMat, 0);
            break;
        case C::Background:
            EXPECT_EQ(preview->cardBackgroundMat->material, repo.getBackgroundByID(0));
            EXPECT_EQ(maker->cardData.background, 0);
            break;
        // Only the frame is left for this branch, as the table has four kinds.
        default:
            EXPECT_EQ(preview->frameSprite->picture, "");
            EXPECT_EQ(maker->cardData.frame, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, CancelByMark,
    ::testing::Values(CancelCase{"Illustration", 0, SpriteData::Category::Img, 5, "CancleIllust"},
                      CancelCase{"Effect", 1, SpriteData::Category::ImgMaterial, 8, "Cancle"},
                      CancelCase{"Background", 2, SpriteData::Category::Background, 1, "Cancle"},
                      CancelCase{"Frame", 3, SpriteData::Category::CardFrame, 5, "Cancle"}),
    ByName());

// A full image hides the background, so its tab is locked and its flag is set without a tap. An
// effect and a frame then complete the choice, and background 0 is still used up like any other
// part.
TEST_F(MakerTest, AFullImageIllustrationFinishesWithThreePartsAndKeepsBackgroundZero) {
    Choose(0, 7);  // Ember Drake covers the whole card
    maker->IllustChoosed();
    EXPECT_FALSE(TabUsable(2));
    EXPECT_TRUE(TabFaded(2));
    EXPECT_TRUE(TabUsable(1));
    EXPECT_FALSE(TabFaded(1));
    EXPECT_TRUE(TabUsable(3));
    EXPECT_TRUE(maker->SelectedDictionary[C::Background]);
    EXPECT_FALSE(maker->CheckList[C::Background]) << "counted as chosen, with no mark";
    Choose(1, 1);
    Choose(3, 1);
    events.clear();
    maker->CheckAllSelected();
    EXPECT_EQ(events, (Events{"SelectFinished"}));
    maker->SaveThisCard();
    EXPECT_EQ(inventory->ownedCards().back().background, 0);
    EXPECT_FALSE(inventory->backgroundCounts().Contains(0)) << "the one background 0 owned is taken";
}

// IllustChoosed has to run again for each new illustration, because it decides anew whether the
// backgrounds can be used.
TEST_F(MakerTest, AnOrdinaryIllustrationAfterAFullImageOneUnlocksTheBackgrounds) {
    Choose(0, 7);
    maker->IllustChoosed();
    Choose(0, 5);
    maker->IllustChoosed();
    EXPECT_TRUE(TabUsable(2));
    EXPECT_TRUE(maker->SelectedDictionary[C::Background]) << "the flag set for the full image stays";
    Choose(2, 1);
    EXPECT_EQ(maker->cardData.background, 1);
    EXPECT_EQ(Marks(2), 1);
}

// The background is missing here. With the full image illustration 7 the same three choices would
// be enough.
TEST_F(MakerTest, ThreeOfFourChosenSendsNothing) {
    Choose(0, 5);
    maker->IllustChoosed();
    Choose(1, 1);
    Choose(3, 5);
    events.clear();
    maker->CheckAllSelected();
    EXPECT_TRUE(events.empty());
}

TEST_F(MakerTest, ResetStartsAFreshRecordAndLeavesTheSavedCardAlone) {
    ChooseAll(5, 8, 1, 5);
    maker->SaveThisCard();
    // A copy and not a reference, so a reset that reached into the saved card would show up in the
    // comparison.
    const CardData saved = inventory->ownedCards().back();
    events.clear();
    maker->ResetAllComponent();
    EXPECT_EQ(inventory->ownedCards().back(), saved);
    EXPECT_EQ(maker->cardData, CardData{});
    // The reset clears the four choices silently; cancel events would drive the state machine as
    // if the player had tapped the marks.
    EXPECT_TRUE(events.empty());
    for (auto [category, selected] : maker->SelectedDictionary) EXPECT_FALSE(selected);
    for (int tab = 0; tab < 4; ++tab) EXPECT_EQ(Marks(tab), 0) << tab;
    EXPECT_EQ(preview->CardIllustration(), "");
    EXPECT_EQ(preview->frameSprite->picture, "");
    EXPECT_EQ(FindLiveImageEffect(preview->cardImageMat->gameObject()), nullptr)
        << "effect 8's animation is stopped";
    // Without an illustration the other tabs are locked again, as when the screen opens.
    EXPECT_FALSE(TabUsable(1));
}

}  // namespace
}  // namespace cs::testing
