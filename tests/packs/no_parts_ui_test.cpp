// The missing-parts prompt: its sentences, one pack picture per showing, the open button's order
// (hide, highlight the pack button, switch to the pack screen, then the pack's two events) and the
// no-thanks button held back for two seconds of real time after every showing.
#include "packs/no_parts_ui.h"

#include <gtest/gtest.h>

#include <ostream>

#include "menu/recording_machine.h"
#include "menu/ui_manager.h"
#include "packs/nothanks.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/case_name.h"
#include "support/harness.h"

namespace cs::testing {
namespace {

// Drives the missing-parts prompt inside a small menu whose state machines write the events they
// get into lists. One number, noParts, selects the sentence, the picture and the pack that the
// open button touches. The fixture wires the menu, the prompt and four packs, Show brings the
// prompt up in a fixed order, and the tests then press the button or step time and compare the
// lists and active flags.
struct SentenceCase {
    std::string name;
    int noParts;
    std::string sentence;
};
void PrintTo(const SentenceCase& c, std::ostream* os) {
    *os << c.noParts << ": \"" << c.sentence << "\"";
}
class Sentences : public ::testing::TestWithParam<SentenceCase> {};

TEST_P(Sentences, NameTheMissingKind) {
    EXPECT_EQ(NoPartsUI::Sentence(GetParam().noParts), GetParam().sentence);
}

// Codes 0 to 3 each name a kind. Codes on either side of that range, here 4 and -1, still give a
// sentence, with three spaces where the kind would stand.
INSTANTIATE_TEST_SUITE_P(Kinds, Sentences,
                         ::testing::Values(SentenceCase{"image", 0, "Not enough Image parts!"},
                                           SentenceCase{"effect", 1, "Not enough Effect parts!"},
                                           SentenceCase{"background", 2, "Not enough Background parts!"},
                                           SentenceCase{"frame", 3, "Not enough Frame parts!"},
                                           SentenceCase{"extra item", 4, "Not enough   parts!"},
                                           SentenceCase{"negative", -1, "Not enough   parts!"}),
                         ByName());

class Prompt : public EngineTest {
  protected:
    std::vector<std::string> journal;  // menu and pack events, in the order they arrived
    UIManager* menu = nullptr;
    NoPartsUI* prompt = nullptr;
    // Indexed by the missing-part code, like packEvents: picture 2 belongs to code 2, the
    // background.
    GameObject* pictures[4] = {};
    GameObject* noThanks = nullptr;
    GameObject* buttons[5] = {};
    Text* description = nullptr;

    void SetUp() override {
        GameObject* root = Make("MainMenu");
        GameObject* bar = Make("BottomBar", root);
        bar->AddComponent<RectTransform>();
        for (int i = 0; i < 5; ++i) {
            buttons[i] = Make("Button" + std::to_string(i), bar);
            // Button 2 starts out selected, so a highlight on button 1 later has to come from the
            // open button. This mark is the button's child 0, which the open test reads.
            Make("Selected", buttons[i])->SetActive(i == 2);
        }
        // Created staged and placed only after its fields are set, so the menu enters the scene
        // fully wired. The prompt below is built the same way.
        GameObject* menuObject = engine.CreateStaged("Menu");
        auto& machine = RecordingMachine(*menuObject, {"Touch_Cardpack"}, journal);
        menu = &menuObject->AddComponent<UIManager>();
        menu->mainmenuFSM = &machine;
        for (auto* b : buttons) menu->BottomButtons.push_back(b);
        engine.Place(menuObject, root);

        GameObject* go = engine.CreateStaged("NoPartsPrompt");
        prompt = &go->AddComponent<NoPartsUI>();
        auto& nothanks = go->AddComponent<Nothanks>();
        description = &Make("Description", root)->AddComponent<Text>();
        prompt->description = description;
        for (int i = 0; i < 4; ++i) {
            // The pictures are children of the prompt, but the pack machines hang under the root:
            // hiding the prompt must not switch off the machine that is about to receive its
            // events.
            pictures[i] = Make("Pack" + std::to_string(i), go);
            pictures[i]->SetActive(false);
            prompt->cardpackImageObj.push_back(pictures[i]);
            GameObject* pack = Make("PackMachine" + std::to_string(i), root);
            prompt->cardpackList.push_back(
                &RecordingMachine(*pack, {"MOUSE DOWN", "RewardButton"}, packEvents[i]));
        }
        noThanks = Make("NothanksBtn", go);
        nothanks.NothanksBtn = noThanks;
        // Starts hidden, so that the first Show is a real activation; the no-thanks wait begins
        // with one.
        go->SetActive(false);
        engine.Place(go, root);
        menu->noPartsUI = prompt;
        Step();
    }
    // What the main menu does to show the prompt.
    void Show(int code) {
        // The code goes first because both Change calls read it from the field. Activation comes
        // last, so the prompt appears with its text and picture already right.
        prompt->noParts = code;
        prompt->ChangeDescription();
        prompt->ChangeCardpackObj();
        prompt->gameObject().SetActive(true);
    }
    // Reads each picture's own flag, not whether its parents are active. A false after hiding the
    // prompt therefore means the picture itself was switched off.
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (auto* p : pictures) out.push_back(p->activeSelf());
        return out;
    }
    std::vector<std::string> packEvents[4];
};

TEST_F(Prompt, TwoShowingsLeaveOnlyTheLaterPicture) {
    Show(2);
    EXPECT_EQ(description->text, "Not enough Background parts!");
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false}));
    // If the picture stayed on here, the next showing would display two at once.
    prompt->gameObject().SetActive(false);  // no thanks
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}))
        << "hiding the prompt hides its pictures";
    Show(0);
    EXPECT_EQ(description->text, "Not enough Image parts!");
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(Prompt, TheNoThanksButtonWaitsTwoRealSecondsAfterEveryShowingEvenWhenPaused) {
    // At scale 0 the scaled clock stands still, so a wait measured in game time would never end.
    engine.time().SetTimeScale(0.f);
    // The second round shows that the wait starts afresh: a timer left over from the first would
    // bring the button up too early.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE("showing " + std::to_string(showing));
        Show(1);
        // Checked before any step: the button must be hidden by the activation itself, not a frame
        // later.
        EXPECT_FALSE(noThanks->activeSelf());
        Step(0.5f, 3);
        EXPECT_FALSE(noThanks->activeSelf()) << "1.5 s";
        // The steps add up to 1.5, 1.95 and 2.05 seconds, which puts the switch within 0.05 s of
        // two seconds on either side.
        Step(0.45f);
        EXPECT_FALSE(noThanks->activeSelf()) << "1.95 s";
        Step(0.1f);
        EXPECT_TRUE(noThanks->activeSelf()) << "2.05 s";
        prompt->gameObject().SetActive(false);
    }
}

TEST_F(Prompt, OpenHidesThePromptThenOpensThePackScreenThenTouchesThePack) {
    Show(3);
    // Note the prompt and the highlight when the menu is asked for the pack screen.
    menu->mainmenuFSM->stateEntered.Subscribe([this](FlowStateMachine&, const std::string& s) {
        // The machine notes the event itself and this handler adds a second entry, which is why
        // the journal below has two. The entry captures the prompt and the highlight at the moment
        // of the switch; looking after OpenButton returns couldn't show that they changed first.
        journal.push_back(s + (prompt->gameObject().activeSelf() ? " prompt shown" : " prompt hidden") +
                          " highlight " + std::to_string(menu->BottomIdx));
    });
    prompt->OpenButton();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Touch_Cardpack", "Touch_Cardpack prompt hidden highlight 1"}));
    EXPECT_EQ(packEvents[3], (std::vector<std::string>{"MOUSE DOWN", "RewardButton"}));
    // The other three machines got nothing, so the code picks one pack and the events aren't sent
    // to all.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(packEvents[i].empty()) << "pack " << i;
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
    // BottomIdx is already 1 during the press, but the button's look follows later, so some time
    // has to pass before the check.
    Step(0.2f);
    EXPECT_TRUE(buttons[1]->child(0)->activeSelf()) << "the pack button's look once the highlight is there";
}

TEST_F(Prompt, APictureOrPackItDoesNotHaveIsNoCrash) {
    // There are four pictures and four packs, so 7 lies past the end of both lists.
    prompt->noParts = 7;
    prompt->ChangeCardpackObj();
    prompt->gameObject().SetActive(true);
    prompt->OpenButton();
    // The prompt still closes when there is no pack to touch, so the player isn't left stuck
    // behind it.
    EXPECT_FALSE(prompt->gameObject().activeSelf());
    for (auto& events : packEvents) EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace cs::testing
