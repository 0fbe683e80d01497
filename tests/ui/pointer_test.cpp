// Hit testing, buttons and their listeners, scroll drags versus taps, and sliders.
#include <gmock/gmock.h>

#include <functional>

#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/fading_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "support/case_name.h"
#include "ui/ui_fixture.h"

namespace cs::testing {
namespace {

// --- hit testing -------------------------------------------------------------------------

// Back is 400 x 400 around the screen centre (540, 960); Front, drawn later, 200 x 200 around it.
const char* kOverlap = R"(
  {"name": "Back", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image"}]},
  {"name": "Group", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "FadingGroup"}],
   "children": [{"name": "Front", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"}]}]})";

// Each case makes one change to the overlapping pair and names the object that a ray at one point
// should then find. GoogleTest calls PrintTo to show the case in a failure.
struct HitCase {
    const char* name;
    // Gets Front, the object on top; cases about the group reach it through Front's parent.
    std::function<void(GameObject& front)> change;
    glm::vec2 at;
    const char* expected;  // object hit, or "" for none
    friend void PrintTo(const HitCase& c, std::ostream* os) {
        *os << c.name << " at (" << c.at.x << ", " << c.at.y << ")";
    }
};

class HitTest : public UiTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, TopmostEligibleGraphicIsHit) {
    Build(CanvasScene(kOverlap));
    GetParam().change(*Find("/Canvas/Group/Front"));
    // The frame lets the change take effect before the ray is cast.
    Step();
    Graphic* hit = input().Raycast(GetParam().at);
    // Raycast gives null when nothing is hit; that becomes an empty name, so a miss can be
    // compared like any other result.
    EXPECT_EQ(hit ? hit->gameObject().name() : std::string(), GetParam().expected);
}

// Back spans x 340 to 740 and Front 440 to 640, so x 700 meets Back alone. Of the two group cases,
// only blocksRaycasts opens the way to Back: an alpha of 0 hides the group but still stops the
// pointer.
INSTANTIATE_TEST_SUITE_P(
    Overlap, HitTest,
    ::testing::Values(HitCase{"FrontOnTop", [](GameObject&) {}, {540, 960}, "Front"},
                      HitCase{"OutsideFrontInsideBack", [](GameObject&) {}, {700, 960}, "Back"},
                      HitCase{"OutsideBoth", [](GameObject&) {}, {100, 100}, ""},
                      HitCase{"FrontImageDisabled",
                              [](GameObject& f) { f.GetComponent<Image>()->SetEnabled(false); },
                              {540, 960},
                              "Back"},
                      HitCase{"FrontInactive", [](GameObject& f) { f.SetActive(false); }, {540, 960}, "Back"},
                      HitCase{"FrontNotARaycastTarget",
                              [](GameObject& f) { f.GetComponent<Image>()->raycastTarget = false; },
                              {540, 960},
                              "Back"},
                      HitCase{"GroupLetsThePointerThrough",
                              [](GameObject& f) {
                                  f.parent()->GetComponent<FadingGroup>()->blocksRaycasts = false;
                              },
                              {540, 960},
                              "Back"},
                      HitCase{"InvisibleGroupStillBlocks",
                              [](GameObject& f) { f.parent()->GetComponent<FadingGroup>()->alpha = 0.f; },
                              {540, 960},
                              "Front"},
                      HitCase{"ScaledDownFrontMissesItsOldEdge",
                              [](GameObject& f) {
                                  // At half scale Front spans x 490 to 590, so the point at 620,
                                  // inside it before, now falls through to Back.
                                  f.transform().SetLocalScale({0.5f, 0.5f, 1.f});
                              },
                              {620, 960},
                              "Back"}),
    ByName());

// A masked scroll view: the 300 x 300 viewport around the centre shows the top of a column
// of 200-unit cells; cells below the viewport are not hit there.
const char* kScroll = R"(
  {"name": "Behind", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]},
  {"name": "Scroll", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]},
     {"type": "ScrollView", "content": "/Canvas/Scroll/Content", "vertical": true, "horizontal": false}],
   "children": [{"name": "Content", "components": [
       {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
       {"type": "VerticalLayoutGroup", "controlChildCrossSize": true},
       {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}],
     "children": [
       {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [0, 200]}, {"type": "Image"}, {"type": "Button"}]},
       {"name": "B", "components": [{"type": "RectTransform", "sizeDelta": [0, 200]}, {"type": "Image"}, {"type": "Button"}]},
       {"name": "C", "components": [{"type": "RectTransform", "sizeDelta": [0, 200]}, {"type": "Image"}, {"type": "Button"}]},
       {"name": "D", "components": [{"type": "RectTransform", "sizeDelta": [0, 200]}, {"type": "Image"}, {"type": "Button"}]}]}]})";

// The four cells make 800 units of content in a viewport of 300, so the content can move by 500 at
// most. The scrolling tests below check against that limit.
class ScrollTest : public UiTest {
  protected:
    void SetUp() override {
        Build(CanvasScene(kScroll));
        // Every cell is a button that records its name, which lets a test tell a tap from a drag
        // by whether clicks stays empty.
        for (const char* n : {"A", "B", "C", "D"})
            Get<Button>(std::string("/Canvas/Scroll/Content/") + n)->onClick.AddListener([this, n] {
                clicks.push_back(n);
            });
    }
    // Zero means the top of the list is shown; the value grows as the content moves up to show
    // later cells.
    float ContentY() { return Get<RectTransform>("/Canvas/Scroll/Content")->anchoredPosition.y; }
    std::vector<std::string> clicks;
    // The viewport spans x 390..690 and y 810..1110 on screen; A covers y 810..1010.
};

TEST_F(ScrollTest, CellsOutsideTheViewportAreNotHit) {
    // B covers y 1010 to 1210, but the viewport ends at 1110. The same cell is therefore hit at
    // 1050 and cut off at 1150, where the ray goes on to the full-screen image behind.
    Graphic* inside = input().Raycast({540, 1050});  // B's top part, inside the viewport
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->gameObject().name(), "B");
    Graphic* below = input().Raycast({540, 1150});  // still B on the content, but outside the viewport
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->gameObject().name(), "Behind");
}

TEST_F(ScrollTest, TapClicksTheCellUnderIt) {
    Tap({540, 900});
    EXPECT_THAT(clicks, ::testing::ElementsAre("A"));
    EXPECT_FLOAT_EQ(ContentY(), 0.f);
}

TEST_F(ScrollTest, DragScrollsInsteadOfClicking) {
    Drag({540, 1000}, {540, 800});  // finger moves up by 200 pixels
    EXPECT_TRUE(clicks.empty());
    // The content follows the finger one to one, and the wide tolerance is there for the inertia
    // only.
    EXPECT_NEAR(ContentY(), 200.f, 30.f);  // plus what inertia added in the last frame
    Graphic* hit = input().Raycast({540, 900});
    ASSERT_NE(hit, nullptr);
    // Moved up by 200, A covers y 610 to 810 and has left the viewport, so the point that tapped
    // it before now meets a later cell.
    EXPECT_NE(hit->gameObject().name(), "A");
}

TEST_F(ScrollTest, SmallMovesStillTap) {
    // Press, move and release all arrive before one frame, and the tap must still be recognised.
    // The finger moves by (3, 5), not quite 6 pixels.
    input().Press({540, 900});
    input().Move({543, 905});  // under the drag threshold
    input().Release({543, 905});
    Step();
    EXPECT_THAT(clicks, ::testing::ElementsAre("A"));
}

TEST_F(ScrollTest, TheWheelScrollsTheListUnderThePointerClampedAndNothingElse) {
    auto* sv = Get<ScrollView>("/Canvas/Scroll");
    // Sets a round distance per notch, so that two notches are 200 units and the sums below are
    // easy to follow.
    sv->wheelStep = 100.f;
    input().Wheel({540, 900}, 2.f);  // two notches down the list
    Step();
    EXPECT_NEAR(ContentY(), 200.f, 1e-3f);
    EXPECT_TRUE(clicks.empty());
    // Ten notches from 200 would lead to 1200; the content stops at 800 - 300 = 500.
    input().Wheel({540, 900}, 10.f);  // beyond the end: 800 of content, 300 shown
    Step();
    EXPECT_NEAR(ContentY(), 500.f, 1e-3f);
    input().Wheel({540, 900}, -1.f);
    Step();
    EXPECT_NEAR(ContentY(), 400.f, 1e-3f);
    // The pointer is outside the viewport, over Behind. Had the list taken these three notches, it
    // would have gone back to 100.
    input().Wheel({100, 100}, -3.f);  // over what lies behind: no list moves
    Step();
    EXPECT_NEAR(ContentY(), 400.f, 1e-3f);
}

TEST_F(ScrollTest, DragIsClampedToTheContent) {
    // The list is at its top already, so pulling down must leave it at exactly 0, with no
    // overshoot.
    Drag({540, 900}, {540, 1300});  // pulling down at the top
    EXPECT_FLOAT_EQ(ContentY(), 0.f);
    Drag({540, 1100}, {540, 100}, 10);  // far beyond the bottom: 800 of content, 300 shown
    // A second's worth of frames lets any glide after the release die out before the end position
    // is checked.
    Step(kFrame, 60);
    EXPECT_NEAR(ContentY(), 500.f, 1e-3f);
    EXPECT_NEAR(Get<ScrollView>("/Canvas/Scroll")->verticalNormalizedPosition(), 0.f, 1e-4f);
}

TEST_F(ScrollTest, ReleasedFlingGlidesOnAndStops) {
    input().Press({540, 1100});
    Step();
    // Each move gets a frame of its own, so the list sees a steady 30 pixels per frame and has a
    // speed to glide on with when let go.
    for (int i = 1; i <= 3; ++i) {
        input().Move({540, 1100 - 30.f * float(i)});
        Step();
    }
    // This is where the last move ended, 1100 - 90, so the release adds no movement of its own.
    input().Release({540, 1010});
    Step();
    const float atRelease = ContentY();
    Step(kFrame, 10);
    const float later = ContentY();
    EXPECT_GT(later, atRelease + 1.f);  // inertia carried it on
    // Long enough for the glide to end. The ten frames after it must not change the position at
    // all, and the speed must be exactly 0, not merely small.
    Step(kFrame, 600);
    const float settled = ContentY();
    Step(kFrame, 10);
    EXPECT_FLOAT_EQ(ContentY(), settled);
    EXPECT_FLOAT_EQ(Get<ScrollView>("/Canvas/Scroll")->velocity().y, 0.f);
    // A glide is bound by the end of the content just as a drag is.
    EXPECT_LE(settled, 500.f + 1e-3f);
}

TEST_F(ScrollTest, NormalisedPositionMovesTheContent) {
    auto* sv = Get<ScrollView>("/Canvas/Scroll");
    // The normalised position runs from 1 at the top to 0 at the bottom, the reverse of ContentY:
    // 0.5 gives (1 - 0.5) * 500 = 250. The content moves at once, without a frame in between.
    EXPECT_NEAR(sv->verticalNormalizedPosition(), 1.f, 1e-4f);  // at the top
    sv->SetVerticalNormalizedPosition(0.f);
    EXPECT_NEAR(ContentY(), 500.f, 1e-3f);
    sv->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(ContentY(), 250.f, 1e-3f);
}

// --- buttons -----------------------------------------------------------------------------

const char* kButton = R"(
  {"name": "Status", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "idle"}]},
  {"name": "Button", "components": [{"type": "RectTransform", "sizeDelta": [300, 100]}, {"type": "Image"},
     {"type": "Button", "onClick": [{"target": "/Canvas/Status", "component": "Text", "method": "SetText", "argument": "wired"}]}],
   "children": [{"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [100, 50]}, {"type": "Text", "text": "Go"}]}]})";

// The button has one call wired in the scene, which sets the status text to "wired", so a test can
// watch the wiring and the listeners added in code separately.
class ButtonTest : public UiTest {
  protected:
    void SetUp() override {
        Build(CanvasScene(kButton));
        button = Get<Button>("/Canvas/Button");
        status = Get<Text>("/Canvas/Status");
    }
    Button* button = nullptr;
    Text* status = nullptr;
    // The button spans x 390 to 690 and y 910 to 1010 around this point, so the (100, 100) used
    // below is well outside.
    glm::vec2 centre{540, 960};
};

TEST_F(ButtonTest, WiredCallsRunBeforeCodeListenersInOrder) {
    std::vector<std::string> order;
    // Takes down the status text at the moment of the call: "wired" in the entry proves that the
    // scene's call had already run.
    button->onClick.AddListener([&] { order.push_back("code1:" + status->text); });
    button->onClick.AddListener([&] { order.push_back("code2"); });
    Tap(centre);
    EXPECT_THAT(order, ::testing::ElementsAre("code1:wired", "code2"));
}

TEST_F(ButtonTest, AHeldButtonLooksPressedUntilReleased) {
    Image* look = Get<Image>("/Canvas/Button");
    look->color = {0.8f, 0.6f, 0.4f, 1.f};
    input().Press(centre);
    Step();
    // The tint multiplies red, green and blue but leaves alpha alone, so a held button does not
    // turn see-through.
    EXPECT_NEAR(look->color.r, 0.8f * button->pressedTint, 1e-5f);
    EXPECT_NEAR(look->color.b, 0.4f * button->pressedTint, 1e-5f);
    EXPECT_FLOAT_EQ(look->color.a, 1.f);
    input().Release(centre);
    Step();
    // Compared exactly: the old colour has to come back as it was, without a rounding error from
    // undoing the tint.
    EXPECT_EQ(look->color, glm::vec4(0.8f, 0.6f, 0.4f, 1.f));
    // Dragged off and let go elsewhere: restored all the same, and no click.
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    input().Press(centre);
    Step();
    // The button must let go of its pressed look even though the pointer is no longer over it when
    // released.
    input().Move({100, 100});
    input().Release({100, 100});
    Step();
    EXPECT_EQ(look->color, glm::vec4(0.8f, 0.6f, 0.4f, 1.f));
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, ADisabledButtonDoesNotLookPressedAndAColourSetMeanwhileStays) {
    Image* look = Get<Image>("/Canvas/Button");
    button->interactable = false;
    input().Press(centre);
    Step();
    // The scene gives the image no colour, so it is plain white, and a press on a disabled button
    // must not tint it.
    EXPECT_EQ(look->color, glm::vec4(1.f));
    input().Release(centre);
    Step();
    button->interactable = true;
    input().Press(centre);
    Step();
    // The release may put back the old colour only if the tint is still there; a colour written
    // during the hold wins.
    look->color = {0.f, 1.f, 0.f, 1.f};  // the screen greys it out, say, while it is held
    input().Release(centre);
    Step();
    EXPECT_EQ(look->color, glm::vec4(0.f, 1.f, 0.f, 1.f));
}

TEST_F(ButtonTest, RemoveAllListenersKeepsTheWiringOfTheScene) {
    int code = 0;
    button->onClick.AddListener([&] { ++code; });
    button->onClick.RemoveAllListeners();
    // Listeners added in code and calls wired in the scene are counted apart, and removal empties
    // only the first group. The tap then shows the same by its effect.
    EXPECT_EQ(button->onClick.listenerCount(), 0u);
    EXPECT_EQ(button->onClick.persistentCallCount(), 1u);
    Tap(centre);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(status->text, "wired");
}

TEST_F(ButtonTest, ListenerBoundToADestroyedComponentIsNotCalled) {
    int calls = 0;
    GameObject* owner = Make("Owner");
    auto& rec = owner->AddComponent<Recorder>(log, "owner");
    // Passing the component ties the listener to its life, so whoever adds it need not remove it
    // before the component goes.
    button->onClick.AddListener(rec, [&] { ++calls; });
    engine.Destroy(*owner);
    // Gives the destruction a frame to complete before the button is tapped.
    Step();
    Tap(centre);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(status->text, "wired");
}

TEST_F(ButtonTest, ReleaseOverTheLabelClicksReleaseElsewhereDoesNot) {
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Tap(Centre("/Canvas/Button/Label"));  // labels let the pointer through to the button
    EXPECT_EQ(clicks, 1);
    // A click needs both press and release on the button; a press alone must leave the count at 1.
    input().Press(centre);
    input().Move({100, 100});
    input().Release({100, 100});
    Step();
    EXPECT_EQ(clicks, 1);
}

// A press that reaches the button is traced at debug level, also one it turns away.
struct PressTrace {
    const char* name;
    bool interactable;
    const char* line;
    friend void PrintTo(const PressTrace& c, std::ostream* os) { *os << c.name; }
};

class ButtonPressTrace : public ButtonTest, public ::testing::WithParamInterface<PressTrace> {};

TEST_P(ButtonPressTrace, IsOneDebugLineNamingTheButton) {
    button->interactable = GetParam().interactable;
    // Capturing starts after SetUp has built the scene, so lines logged while loading do not upset
    // the exact count below.
    LogCapture logs;
    Tap(centre);
    EXPECT_TRUE(logs.Contains(GetParam().line, LogLevel::Debug));
    // One line in both cases: a press turned away is told in a single line with its reason, not as
    // a press followed by a refusal.
    EXPECT_EQ(logs.Count(LogLevel::Debug), 1u);
    input().Press({100, 100});  // beside it: no press of the button
    input().Release({100, 100});
    Step();
    EXPECT_EQ(logs.Count(LogLevel::Debug), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonPressTrace,
    ::testing::Values(PressTrace{"Interactable", true, "Button /Canvas/Button pressed"},
                      PressTrace{"NotInteractable", false,
                                 "Button /Canvas/Button pressed: not interactable, nothing happens"}),
    [](const auto& info) { return std::string(info.param.name); });

// One way to keep a button from firing, applied to the button's own object just before the tap.
struct Blocker {
    const char* name;
    std::function<void(GameObject& button)> apply;
    friend void PrintTo(const Blocker& b, std::ostream* os) { *os << b.name; }
};

class ButtonBlockedTest : public ButtonTest, public ::testing::WithParamInterface<Blocker> {};

TEST_P(ButtonBlockedTest, DoesNotFire) {
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    GetParam().apply(button->gameObject());
    Tap(centre);
    EXPECT_EQ(clicks, 0);
    // The text still being "idle" shows that the scene's wired call was held back too, not only
    // the listener added in code.
    EXPECT_EQ(status->text, "idle");
}

INSTANTIATE_TEST_SUITE_P(
    Blockers, ButtonBlockedTest,
    ::testing::Values(
        Blocker{"NotInteractable", [](GameObject& b) { b.GetComponent<Button>()->interactable = false; }},
        Blocker{"GroupNotInteractable",
                [](GameObject& b) { b.AddComponent<FadingGroup>().interactable = false; }},
        Blocker{"ButtonDisabled", [](GameObject& b) { b.GetComponent<Button>()->SetEnabled(false); }},
        Blocker{"Inactive", [](GameObject& b) { b.SetActive(false); }},
        Blocker{"Covered",
                [](GameObject& b) {
                    // Created last under the button's own parent, the cover is drawn over it. At
                    // 1000 x 1000 around the centre it takes the tap, and having no button itself
                    // it does nothing with it.
                    GameObject* cover = b.engine().CreateObject("Cover", b.parent());
                    cover->AddComponent<RectTransform>().sizeDelta = {1000, 1000};
                    cover->AddComponent<Image>();
                }}),
    ByName());

// --- sliders -----------------------------------------------------------------------------

class SliderTest : public UiTest {
  protected:
    // Builds a slider 1000 units wide from the given JSON fields, which must not end in a comma.
    // The listener is added after the scene is loaded, so seen holds only later changes. Inside
    // this class the name hides the fixture's Make that creates a plain object.
    Slider* Make(const std::string& fields) {
        Build(CanvasScene(R"({"name": "S", "components": [{"type": "RectTransform", "sizeDelta": [1000, 50]},
            {"type": "Image"}, {"type": "Slider", )" +
                          fields + R"(, "fillRect": "/Canvas/S/Fill"}],
            "children": [{"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}]})"));
        Slider* s = Get<Slider>("/Canvas/S");
        s->onValueChanged.AddListener([this](float v) { seen.push_back(v); });
        return s;
    }
    std::vector<float> seen;
};

TEST_F(SliderTest, ValuesAreClampedAndRounded) {
    Slider* s = Make(R"("minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 30)");
    EXPECT_FLOAT_EQ(s->value(), 10.f);  // the file's value is clamped on load
    s->SetValue(-4.f);
    EXPECT_FLOAT_EQ(s->value(), 0.f);
    s->SetValue(3.4f);
    EXPECT_FLOAT_EQ(s->value(), 3.f);
    s->SetValue(3.2f);  // rounds to the same value: nobody is told
    // Lowering the maximum below the current 3 pulls the value down to 2, and this counts as a
    // change that listeners hear of.
    s->SetMaxValue(2.f);
    EXPECT_FLOAT_EQ(s->value(), 2.f);
    // Neither the clamping from 30 to 10 on load nor the 3.2 that rounded to the same 3 appears
    // here.
    EXPECT_THAT(seen, ::testing::ElementsAre(0.f, 3.f, 2.f));
    // The fill is the value's share of the range, and 2 of 0 to 2 is the whole width.
    EXPECT_FLOAT_EQ(Get<RectTransform>("/Canvas/S/Fill")->anchorMax.x, 1.f);
}

TEST_F(SliderTest, FillFollowsTheValue) {
    Slider* s = Make(R"("minValue": 0.7, "maxValue": 1.3, "value": 1.0)");
    // The share is measured from the minimum, not from zero: (1.0 - 0.7) / (1.3 - 0.7) = 0.5.
    EXPECT_NEAR(Get<RectTransform>("/Canvas/S/Fill")->anchorMax.x, 0.5f, 1e-5f);
    s->SetValue(1.3f);
    EXPECT_NEAR(Get<RectTransform>("/Canvas/S/Fill")->anchorMax.x, 1.f, 1e-5f);
}

TEST_F(SliderTest, PressAndDragSetTheValue) {
    Slider* s = Make(R"("minValue": 0, "maxValue": 100, "wholeNumbers": true)");
    // The slider spans x 40..1040.
    input().Press({790, 960});
    Step();
    // The press alone sets the value: (790 - 40) / 1000 is 0.75 of the range, so 75.
    EXPECT_FLOAT_EQ(s->value(), 75.f);
    // The drag goes on past the slider's end and off the screen, and the value stops at the
    // maximum.
    input().Move({2000, 960});
    input().Release({2000, 960});
    Step();
    EXPECT_FLOAT_EQ(s->value(), 100.f);
    s->interactable = false;
    // This point stands for 20, so the value staying at 100 shows that the tap was ignored.
    Tap({240, 960});
    EXPECT_FLOAT_EQ(s->value(), 100.f);
}

}  // namespace
}  // namespace cs::testing
