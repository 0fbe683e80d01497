// The phone's back action: the handler of the highest priority whose button can be pressed and
// whose screen is shown presses that button, once per back press, in the frame's input step.
#include "platform/ui/back_action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "ui_fixture.h"

namespace cs::testing {
namespace {

// The handlers hang on an object of their own, so hiding a screen does not switch off its handler;
// only shownWith ties the two together. ForPanel states no priority, and the first test relies on
// ForDialog's 1 being above it.
const char* kScreens = R"(
  {"name": "Panel", "components": [{"type": "RectTransform"}],
   "children": [{"name": "Home", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]},
  {"name": "Dialog", "components": [{"type": "RectTransform"}],
   "children": [{"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]},
  {"name": "Handlers", "components": [{"type": "RectTransform"}],
   "children": [
     {"name": "ForDialog", "components": [{"type": "BackHandler", "button": "/Canvas/Dialog/Close", "shownWith": "/Canvas/Dialog", "priority": 1}]},
     {"name": "ForPanel", "components": [{"type": "BackHandler", "button": "/Canvas/Panel/Home", "shownWith": "/Canvas/Panel"}]}]})";

class BackActionTest : public UiTest {
  protected:
    void SetUp() override {
        Build(CanvasScene(kScreens));
        // The listeners only record the path and close nothing, so a test that wants a screen gone
        // has to hide it itself. Capturing b by value is enough, because it points to a string
        // literal.
        for (const char* b : {"/Canvas/Panel/Home", "/Canvas/Dialog/Close"})
            Get<Button>(b)->onClick.AddListener([this, b] { pressed.push_back(b); });
    }
    void Back() {
        // The press is only noted here; the frame run by Step is what hands it to a handler.
        engine.Service<BackInput>().Press();
        Step();
    }
    std::vector<std::string> pressed;
};

TEST_F(BackActionTest, TheDialogAnswersBeforeThePanelItCovers) {
    Back();
    EXPECT_EQ(pressed, std::vector<std::string>{"/Canvas/Dialog/Close"});
    Find("/Canvas/Dialog")->SetActive(false);  // as its close button would
    Back();
    EXPECT_EQ(pressed, (std::vector<std::string>{"/Canvas/Dialog/Close", "/Canvas/Panel/Home"}));
}

TEST_F(BackActionTest, AButtonThatCannotBePressedIsPassedOver) {
    // The dialog is still shown and its handler still ranks first, so only the state of the button
    // makes the press go on to the panel.
    Get<Button>("/Canvas/Dialog/Close")->interactable = false;
    Back();
    EXPECT_EQ(pressed, std::vector<std::string>{"/Canvas/Panel/Home"});
}

TEST_F(BackActionTest, NothingShownNothingPressedAndEachPressCountsOnce) {
    Find("/Canvas/Dialog")->SetActive(false);
    Find("/Canvas/Panel")->SetActive(false);
    Back();
    EXPECT_TRUE(pressed.empty());
    Find("/Canvas/Panel")->SetActive(true);
    // The panel could answer again in this frame, so a press left over from the earlier one would
    // show up here.
    Step();
    EXPECT_TRUE(pressed.empty()) << "a press that found nobody is not kept for later";
    // Two presses before a single frame must give two entries, not be merged into one.
    engine.Service<BackInput>().Press();
    engine.Service<BackInput>().Press();
    Step();
    EXPECT_EQ(pressed.size(), 2u);
}

}  // namespace
}  // namespace cs::testing
