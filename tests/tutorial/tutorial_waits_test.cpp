// The waits the tutorial's graph uses to follow the player: a press of a button, an object shown
// or hidden. Each sends its event once, and only while the state that started it is current.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/ui/button.h"
#include "support/case_name.h"
#include "tutorial_fixture.h"

namespace cs::testing {
namespace {

enum class Wait { Press, Shown, Hidden };

struct WaitCase {
    std::string name;
    Wait wait;
    bool leaveFirst;  // the machine enters another state before the player acts
    std::string end;  // the state the machine ends in
};
// gtest calls this when it prints a parameter, so a failing case reads as "left first, ends in
// Away" instead of raw bytes.
void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << (c.leaveFirst ? "left first" : "still waiting") << ", ends in " << c.end;
}

class TutorialWaits : public TutorialTest, public ::testing::WithParamInterface<WaitCase> {};

// Each case ends in a state that tells how often Heard was sent and when. The first event moves
// Listen to Heard, and a second one would move on to Twice. Once Leave has led to Away, an event
// that came too late would show up as Late.
TEST_P(TutorialWaits, SendOnceAndOnlyWhileTheirStateIsCurrent) {
    const WaitCase& c = GetParam();
    const char* routine = c.wait == Wait::Press   ? "WaitForPress"
                          : c.wait == Wait::Shown ? "WaitForShown"
                                                  : "WaitForHidden";
    GameObject* target = Make("Target");
    Button& button = target->AddComponent<Button>();
    // The target starts in the opposite condition to the one waited for, so the first act is a
    // real change: hidden for Shown, visible for Hidden. The press case also needs it visible.
    target->SetActive(c.wait != Wait::Shown);
    const std::string graph = std::string(R"({"start": "Listen", "states": {
        "Listen": {"actions": [{"routine": ")") +
                              routine + R"(", "args": ["/Target", "Heard"]}],
                   "on": {"Heard": "Heard", "Leave": "Away"}},
        "Heard": {"on": {"Heard": "Twice"}}, "Away": {"on": {"Heard": "Late"}}, "Twice": {}, "Late": {}}})";
    FlowGraphParse parse = ParseFlowGraphText(graph, "waits.json");
    ASSERT_TRUE(parse.problems.ok());
    machine->SetGraph(parse.graph);
    Step();
    ASSERT_EQ(machine->ActiveStateName(), "Listen");
    // Three idle frames show that the wait does not fire on the condition it finds at the start.
    Step(kFrame, 3);
    EXPECT_EQ(machine->ActiveStateName(), "Listen") << "nothing happened yet";

    // No frame runs between leaving and the first act, so the wait must already be silent when the
    // act follows at once.
    if (c.leaveFirst) machine->SendEvent("Leave");
    for (int i = 0; i < 2; ++i) {  // the player acts twice
        switch (c.wait) {
            case Wait::Press:
                button.onClick.Invoke();
                break;
            case Wait::Shown:
                // The first turn shows the target and the second hides it again, so the second
                // turn checks that the reverse change sends nothing.
                target->SetActive(i == 0);
                break;
            case Wait::Hidden:
                target->SetActive(i != 0);
                break;
        }
        Step(kFrame, 2);
    }
    EXPECT_EQ(machine->ActiveStateName(), c.end);
    // This holds for a press that was heard and for one whose state was left first. A listener
    // still attached would go on reacting to the button after the wait is over.
    EXPECT_EQ(button.onClick.listenerCount(), 0u) << "the press listener leaves with its wait";
}

INSTANTIATE_TEST_SUITE_P(Graph, TutorialWaits,
                         ::testing::Values(WaitCase{"press", Wait::Press, false, "Heard"},
                                           WaitCase{"press_after_leaving", Wait::Press, true, "Away"},
                                           WaitCase{"shown", Wait::Shown, false, "Heard"},
                                           WaitCase{"shown_after_leaving", Wait::Shown, true, "Away"},
                                           WaitCase{"hidden", Wait::Hidden, false, "Heard"},
                                           WaitCase{"hidden_after_leaving", Wait::Hidden, true, "Away"}),
                         ByName());

// The cards a player owns, counted into the graph's variable.
TEST_F(TutorialTest, CountsOwnedCardsIntoTheMachinesVariable) {
    // The variable starts at 7, so the 0 read after the first count proves that counting
    // overwrites the old value, even with no cards owned.
    FlowGraphParse parse =
        ParseFlowGraphText(R"({"start": "A", "variables": {"Cards": 7}, "states": {"A": {}}})", "v.json");
    ASSERT_TRUE(parse.problems.ok());
    machine->SetGraph(parse.graph);
    Step();
    tutorial->CountOwnedCards("Cards");
    EXPECT_EQ(machine->GetInt("Cards"), 0);
    CardData card;
    // The same card is added twice and counts as two, so the number is of copies and not of
    // distinct cards.
    inventory->AddCardtoInventory(card);
    inventory->AddCardtoInventory(card);
    tutorial->CountOwnedCards("Cards");
    EXPECT_EQ(machine->GetInt("Cards"), 2);
}

TEST_F(TutorialTest, GivesThePackAndSavesTheStepReachedWithIt) {
    *tutorial->tutorialCardpack = {Part(SpriteData::Category::Img, 8), Part(SpriteData::Category::Img, 8)};
    // The argument is the step to store as progress. It goes to the save together with the parts,
    // while the manager's own tutorialState keeps its value, as the last check shows.
    tutorial->GiveTutorialCardpack(TutorialManager::TutorialState::Exchange);
    EXPECT_EQ(inventory->imageCounts().Get(8), 2) << "a part listed twice is given twice";
    EXPECT_EQ(store->Load<TutorialManager::TutorialState>(TutorialManager::kProgressKey),
              TutorialManager::TutorialState::Exchange);
    EXPECT_EQ(tutorial->tutorialState, TutorialManager::TutorialState::CardPack)
        << "the step read is not changed";
}

}  // namespace
}  // namespace cs::testing
