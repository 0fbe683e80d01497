/*
 * Drives a TutorialManager without the shipped scene and checks its saved progress, its pack, its
 * waiting routines and its icon pulse. The outcome is read from the events it sends, the save, the
 * inventory and the tweened image. Boot() in the middle of a test acts as a restart, so what is
 * checked after it has come through the save. Time moves only through Step(), which lets the tests
 * look at exact moments of a pulse or a wait.
 */
#include "tutorial/tutorial_manager.h"

#include <gmock/gmock.h>

#include <functional>
#include <ostream>

#include "packs/cardpack_animation.h"
#include "platform/core/log.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/image.h"
#include "support/case_name.h"
#include "tutorial_fixture.h"

namespace cs::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using State = TutorialManager::TutorialState;
using Category = SpriteData::Category;

// --- progress ---------------------------------------------------------------------------

using Progress = TutorialTest;

// With nothing saved the load falls back to CardPack and still sends its event, so the first step
// needs no special start.
TEST_F(Progress, AFirstRunAnnouncesTheFirstPack) {
    tutorial->LoadTutorialProgress();
    EXPECT_THAT(events, ElementsAre("Progress_CardPack"));
    EXPECT_EQ(tutorial->tutorialState, State::CardPack);
}

TEST_F(Progress, TheGraphRestoresTheStepWhenTheTutorialStarts) {
    tutorial->SaveCurrentState(State::CardMaker);
    // The test never calls LoadTutorialProgress() itself; the call comes from the action given to
    // the graph here, so the event proves that the graph made it.
    Boot(R"({"call": "LoadTutorialProgress"})");
    EXPECT_THAT(events, ElementsAre("Progress_CardMaker"));
}

// SaveCurrentState() writes the store only. tutorialState keeps the step last loaded, so after
// this save the two differ until the next load.
TEST_F(Progress, SavingChangesNeitherTheStepReadNorTheMachine) {
    tutorial->LoadTutorialProgress();
    tutorial->SaveCurrentState(State::Inventory);
    EXPECT_EQ(tutorial->tutorialState, State::CardPack);
    EXPECT_THAT(events, ElementsAre("Progress_CardPack"));
    EXPECT_EQ(store->Load<State>(TutorialManager::kProgressKey), State::Inventory);
}

struct RestartCase {
    const char* name;
    State saved;
    const char* event;
};
void PrintTo(const RestartCase& c, std::ostream* os) {
    *os << c.name << " (saved " << static_cast<int>(c.saved) << ", sends " << c.event << ")";
}

class Restart : public TutorialTest, public ::testing::WithParamInterface<RestartCase> {};

// Saving and loading are split by a restart, so the step can only come from the file. ElementsAre
// also rules out a second event, such as one for the default step.
TEST_P(Restart, ResumesAtTheSavedStep) {
    tutorial->SaveCurrentState(GetParam().saved);
    Boot();
    tutorial->LoadTutorialProgress();
    EXPECT_THAT(events, ElementsAre(GetParam().event));
    EXPECT_EQ(tutorial->tutorialState, GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(Progress, Restart,
                         ::testing::Values(RestartCase{"card pack", State::CardPack, "Progress_CardPack"},
                                           RestartCase{"exchange", State::Exchange, "Progress_Exchange"},
                                           RestartCase{"inventory", State::Inventory, "Progress_Inventory"},
                                           RestartCase{"card maker", State::CardMaker, "Progress_CardMaker"},
                                           RestartCase{"card sell", State::CardSell, "Progress_CardSell"},
                                           RestartCase{"complete", State::Complete, "Progress_Complete"}),
                         ByName());

struct StrayCase {
    const char* name;
    int stored;
};
void PrintTo(const StrayCase& c, std::ostream* os) {
    *os << c.name << " (stored " << c.stored << ")";
}

class StrayValue : public TutorialTest, public ::testing::WithParamInterface<StrayCase> {};

TEST_P(StrayValue, SendsNothingAndIsStillTaken) {
    // Written straight to the store, as a number outside the enum.
    store->Save(TutorialManager::kProgressKey, static_cast<State>(GetParam().stored));
    Boot();
    tutorial->LoadTutorialProgress();
    // One more frame, to catch an event that would be sent late.
    Step();
    EXPECT_THAT(events, IsEmpty());
    EXPECT_EQ(static_cast<int>(tutorial->tutorialState), GetParam().stored);
}

// The six steps run from 0 to 5, so 6 is the nearest value above the range and -1 the nearest
// below it.
INSTANTIATE_TEST_SUITE_P(Progress, StrayValue,
                         ::testing::Values(StrayCase{"one past the last", 6}, StrayCase{"negative", -1},
                                           StrayCase{"far out", 1000}),
                         ByName());

// --- the tutorial pack ---------------------------------------------------------------------

class TutorialPack : public TutorialTest {
  protected:
    SpriteDataPtr image = Part(Category::Img, 3);
    SpriteDataPtr effect = Part(Category::ImgMaterial, 2);
    SpriteDataPtr token = Part(Category::ExtraItem, 1);
    // The base SetUp() has to run first, as it provides the manager whose list is filled here. The
    // token is listed twice: four entries, three different parts.
    void SetUp() override {
        TutorialTest::SetUp();
        *tutorial->tutorialCardpack = {image, effect, token, token};
    }
};

TEST_F(TutorialPack, GivesEveryListedPartOnceForEachTimeItIsListed) {
    tutorial->AddIteminInventory();
    EXPECT_EQ(inventory->GetCountPlayerHas(*image), 1);
    EXPECT_EQ(inventory->GetCountPlayerHas(*effect), 1);
    EXPECT_EQ(inventory->GetCountPlayerHas(*token), 2);
    // Each addition is saved at once.
    Boot();
    EXPECT_EQ(inventory->GetCountPlayerHas(*token), 2);
}

TEST_F(TutorialPack, OpeningHandsTheVeryListToTheSequenceAndShowsIt) {
    GameObject* sequenceObject = Make("Sequence");
    // Starts inactive, so that the active flag checked below can only come from
    // OpenTutorialCardpack().
    sequenceObject->SetActive(false);
    auto& sequence = sequenceObject->AddComponent<CardpackAnimation>();
    tutorial->cardpackAnimation = &sequence;
    tutorial->OpenTutorialCardpack();
    // Compares the pointers, not the contents: the manager and the sequence share one list, and
    // emptying it on one side empties it on the other.
    EXPECT_EQ(sequence.contents.get(), tutorial->tutorialCardpack.get());
    EXPECT_TRUE(sequenceObject->activeSelf());
    EXPECT_EQ(tutorial->tutorialCardpack->size(), 4u);

    tutorial->AddIteminInventory();  // before the sequence ends: given
    // Ending the sequence clears the shared list, which is what stops a second gift. Parts must
    // therefore be given before this point.
    sequence.EndCardPack();
    EXPECT_THAT(*tutorial->tutorialCardpack, IsEmpty());
    tutorial->AddIteminInventory();  // after: the shared list is empty, nothing more is given
    // A second gift would have made these counts 4 and 2.
    EXPECT_EQ(inventory->GetCountPlayerHas(*token), 2);
    EXPECT_EQ(inventory->GetCountPlayerHas(*image), 1);
}

TEST_F(TutorialPack, AfterTheSequenceHasEndedNothingIsGiven) {
    tutorial->tutorialCardpack->clear();  // what the sequence leaves
    tutorial->AddIteminInventory();
    EXPECT_TRUE(inventory->extraItems().Empty());
    EXPECT_TRUE(inventory->imageCounts().Empty());
    // A key that was never written and a saved empty map both pass here.
    EXPECT_EQ(store->Load<IntMap>("ownExtraItem").value_or(IntMap{}), IntMap{});
}

// A missing sequence is reported in the log and the list stays whole, so its parts can still be
// given.
TEST_F(TutorialPack, WithoutAnOpeningSequenceItSaysSo) {
    LogCapture capture;
    tutorial->OpenTutorialCardpack();
    EXPECT_TRUE(capture.ContainsSubstring("\"cardpackAnimation\" names no opening sequence"));
    EXPECT_EQ(tutorial->tutorialCardpack->size(), 4u);
}

// --- the checks ----------------------------------------------------------------------------

class Checks;
// One waiting routine with its condition. start only creates the routine; Checks::Run() hands it
// to the manager. The two scene functions take the fixture, which is why Checks is declared ahead
// of this struct.
struct CheckCase {
    const char* name;
    const char* event;
    std::function<Routine(TutorialManager&)> start;
    // Sets the scene up with the condition false, and makes it hold.
    std::function<void(Checks&)> arrange, fulfil;
};
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name << " (sends " << c.event << ")";
}

// The members are public because the functions in the cases below reach them from outside the
// class.
class Checks : public TutorialTest, public ::testing::WithParamInterface<CheckCase> {
  public:
    GameObject* tab = nullptr;
    GameObject* panel = nullptr;
    SpriteDataPtr token = Part(Category::ExtraItem, 4);
    void SetUp() override {
        TutorialTest::SetUp();
        // Under an inactive parent: only the object's own flag counts.
        GameObject* hidden = Make("Hidden");
        hidden->SetActive(false);
        tab = engine->CreateObject("PartTab", hidden);
        panel = engine->CreateObject("CardPanel", hidden);
        tutorial->partTab = tab;
        tutorial->cardPanel = panel;
    }
    // Started on the manager, so that its RoutineCount() shows when the routine has ended.
    void Run() { tutorial->StartRoutine(GetParam().start(*tutorial)); }
};

// No arranging is needed: at the start the player owns no token, and the tab and panel have their
// own active flags set. No frame is stepped either, so the event has to be sent while the routine
// is being started.
TEST_P(Checks, AConditionThatAlreadyHoldsSendsAtOnce) {
    Run();
    EXPECT_THAT(events, ElementsAre(GetParam().event));
}

TEST_P(Checks, WaitsForTheConditionThenSendsOnce) {
    GetParam().arrange(*this);
    Run();
    // Half a second with the condition false, to show that the routine keeps waiting.
    Step(kFrame, 30);
    EXPECT_THAT(events, IsEmpty());
    GetParam().fulfil(*this);
    Step();
    EXPECT_THAT(events, ElementsAre(GetParam().event));
    // The condition still holds during these ten frames, so a routine that went on polling would
    // send again.
    Step(kFrame, 10);
    EXPECT_THAT(events, ElementsAre(GetParam().event));
    // The routine has finished, rather than staying alive in silence.
    EXPECT_EQ(tutorial->RoutineCount(), 0u);
}

// The exchange check waits for something to go away: its condition is false while a token is owned
// and true once it is taken out. The other two wait for an object to become active.
INSTANTIATE_TEST_SUITE_P(
    Tutorial, Checks,
    ::testing::Values(
        CheckCase{"exchange token", "Token_Exchanged",
                  [](TutorialManager& t) { return t.CheckExchangeToken(); },
                  [](Checks& c) { c.inventory->AddItemToInventory(*c.token, 1, true); },
                  [](Checks& c) { c.inventory->AddItemToInventory(*c.token, 1, false); }},
        CheckCase{"part tab", "Tab_Selected", [](TutorialManager& t) { return t.CheckSelectPartTab(); },
                  [](Checks& c) { c.tab->SetActive(false); }, [](Checks& c) { c.tab->SetActive(true); }},
        CheckCase{"sell card", "Card_Selected", [](TutorialManager& t) { return t.CheckSellCard(); },
                  [](Checks& c) { c.panel->SetActive(false); }, [](Checks& c) { c.panel->SetActive(true); }}),
    ByName());

// --- the highlight -------------------------------------------------------------------------

class Highlight : public TutorialTest {
  protected:
    Image* icon = nullptr;
    void SetUp() override {
        TutorialTest::SetUp();
        icon = &Make("Icon")->AddComponent<Image>();
        // Three different colour channels, so that a pulse or a reset that touches more than alpha
        // shows up.
        icon->color = {0.2f, 0.4f, 0.6f, 1.f};
    }
    float Scale() const { return icon->transform().localScale().x; }
};

// One leg takes 1 s, with alpha going from 1 to 0.5 and scale from 1 to 1.1. Halfway that gives 1
// - 0.25 = 0.75 and 1 + 0.05 = 1.05.
TEST_F(Highlight, PulsesToHalfAlphaAndATenthLargerAndBackEachSecond) {
    tutorial->IconHighlight(icon);
    Step(0.5f);
    EXPECT_NEAR(icon->color.a, 0.75f, 1e-4f);  // quad in-out is halfway at half time
    EXPECT_NEAR(Scale(), 1.05f, 1e-4f);
    Step(0.5f);
    EXPECT_NEAR(icon->color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(Scale(), 1.1f, 1e-4f);
    Step(1.f);
    EXPECT_NEAR(icon->color.a, 1.f, 1e-4f);
    EXPECT_NEAR(Scale(), 1.f, 1e-4f);
    // Both tweens are still active after a full round of 2 s, so the pulse repeats until it is
    // killed.
    EXPECT_TRUE(tutorial->IconAlphaTween.IsActive());
    EXPECT_TRUE(tutorial->IconScaleTween.IsActive());
}

struct KillCase {
    const char* name;
    float after;  // seconds into the pulse
};
void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.name << " (after " << c.after << " s)";
}

class KillMidPulse : public Highlight, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillMidPulse, LeavesTheIconOpaqueAtScaleOneAndStopsThePulse) {
    tutorial->IconHighlight(icon);
    Step(GetParam().after);
    // Holds even for the earliest case: at 0.1 s quad in-out has covered 2 * 0.1 * 0.1 = 0.02 of
    // the way, so alpha is 0.99. At 1.6 s, on the way back, it is 0.84.
    ASSERT_LT(icon->color.a, 1.f);  // the pulse is somewhere along its way
    tutorial->KillCurrentTween();
    // Exact comparison: the kill sets alpha and scale to their resting values instead of leaving
    // them where the pulse stood, and keeps the other channels.
    EXPECT_EQ(icon->color, glm::vec4(0.2f, 0.4f, 0.6f, 1.f));
    EXPECT_EQ(icon->transform().localScale(), glm::vec3(1.f));
    EXPECT_FALSE(tutorial->IconAlphaTween.IsActive());
    EXPECT_FALSE(tutorial->IconScaleTween.IsActive());
    // More time passes to show that no tween is left to move the icon again.
    Step(0.3f);
    EXPECT_FLOAT_EQ(icon->color.a, 1.f);
    EXPECT_FLOAT_EQ(Scale(), 1.f);
}

INSTANTIATE_TEST_SUITE_P(Highlight, KillMidPulse,
                         ::testing::Values(KillCase{"early", 0.1f}, KillCase{"at the turn", 1.f},
                                           KillCase{"on the way back", 1.6f}),
                         ByName());

// A kill without a highlight before it is allowed, and it leaves no tween behind.
TEST_F(Highlight, KillingWithNothingHighlightedDoesNothing) {
    tutorial->KillCurrentTween();
    EXPECT_FLOAT_EQ(icon->color.a, 1.f);
    EXPECT_EQ(engine->Service<TweenSystem>().ActiveCount(), 0u);
}

TEST_F(Highlight, OnlyTheLatestHighlightIsStopped) {
    Image& other = Make("Other")->AddComponent<Image>();
    tutorial->IconHighlight(&other);
    // The second call replaces the stored tween handles without stopping the first pulse. A caller
    // that wants a single pulsing icon has to call KillCurrentTween() before the next highlight.
    tutorial->IconHighlight(icon);
    Step(0.5f);
    tutorial->KillCurrentTween();
    Step(0.25f);
    EXPECT_FLOAT_EQ(icon->color.a, 1.f);
    // At 0.75 s the eased way is 1 - 2 * 0.25 * 0.25 = 0.875, so the alpha here is about 0.56.
    EXPECT_LT(other.color.a, 1.f);  // the earlier pulse runs on
}

}  // namespace
}  // namespace cs::testing
