// The shipped user-interface test scene, loaded from content: layout, taps, drags, the fading
// panel, the slider and the animated button, driven as a player (or a script) would.
#include <gmock/gmock.h>

#include "platform/anim/animator.h"
#include "platform/ui/fading_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_automation.h"
#include "platform/ui/ui_walk.h"
#include "ui/ui_fixture.h"

namespace cs::testing {
namespace {

const std::string kContent = "/Canvas/ListPanel/Viewport/Content";

// Loads the scene by name through the scene files that UiTest installs, so these tests depend on
// the content as shipped. The positions and texts expected below must change along with that
// scene.
class UiTestScene : public UiTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(engine.scenes().LoadScene("UiTest"));
        Step();
        ASSERT_NE(engine.scenes().GetSceneByName("UiTest"), nullptr);
    }
    UiRect ScreenRect(const std::string& path) { return Get<RectTransform>(path)->ScreenRect(); }
    std::string Status() { return Get<Text>("/Canvas/Status")->text; }
    // Unlike Tap, this names an object instead of a point. TapObject refuses with a reason when
    // the object cannot be tapped, and that reason becomes the failure message.
    void TapPath(const std::string& path) {
        std::string why;
        ASSERT_TRUE(TapObject(engine, path, &why)) << why;
        Step();
    }
};

// The tabs take 300 + 30 + 300 = 630 of the 1000 units, leaving 185 on each side. With the bar's
// content starting at 40, the first tab is at 225 and the second at 225 + 330 = 555.
TEST_F(UiTestScene, LaysOutTabsAndTheList) {
    // Two 300-wide tabs, 30 apart, centred in the 1000 units inside the bar's padding.
    EXPECT_NEAR(ScreenRect("/Canvas/Tabs/ListTab").min.x, 225.f, 0.01f);
    EXPECT_NEAR(ScreenRect("/Canvas/Tabs/FadeTab").min.x, 555.f, 0.01f);
    EXPECT_NEAR(ScreenRect("/Canvas/Tabs/FadeTab").min.y, 50.f, 0.01f);
    EXPECT_NEAR(ScreenRect("/Canvas/Tabs/FadeTab").size.y, 110.f, 0.01f);
    // Cells fill the viewport's width and follow each other every 140 units from its top.
    for (int i = 1; i <= 8; ++i) {
        const UiRect r = ScreenRect(kContent + "/Cell " + std::to_string(i));
        EXPECT_NEAR(r.min.x, 60.f, 0.01f) << i;
        EXPECT_NEAR(r.size.x, 960.f, 0.01f) << i;
        // A cell is 120 high with a gap of 20, hence the step of 140: Cell 1 starts at 240 and
        // Cell 8 at 1220.
        EXPECT_NEAR(r.min.y, 240.f + float(i - 1) * 140.f, 0.01f) << i;
        EXPECT_EQ(*LabelText(engine, kContent + "/Cell " + std::to_string(i) + "/Label", nullptr),
                  "Cell " + std::to_string(i));
    }
    EXPECT_NEAR(Get<RectTransform>(kContent)->size().y, 8 * 120 + 7 * 20, 0.01f);
}

// The untouched Cell 1 is compared as well, so a tap that changed a neighbour or every cell would
// fail.
TEST_F(UiTestScene, TappingACellMarksThatCellOnly) {
    TapPath(kContent + "/Cell 2");
    EXPECT_EQ(ObjectActive(engine, kContent + "/Cell 2/Check"), std::optional<bool>(true));
    EXPECT_EQ(*LabelText(engine, kContent + "/Cell 2/Label", nullptr), "Chosen");
    EXPECT_EQ(ObjectActive(engine, kContent + "/Cell 1/Check"), std::optional<bool>(false));
    EXPECT_EQ(*LabelText(engine, kContent + "/Cell 1/Label", nullptr), "Cell 1");
}

TEST_F(UiTestScene, TabsSwitchPanelsAndTheFadedPanelIsLocked) {
    TapPath("/Canvas/Tabs/FadeTab");
    EXPECT_EQ(Status(), "Panel tab");
    EXPECT_EQ(ObjectActive(engine, "/Canvas/ListPanel"), std::optional<bool>(false));
    EXPECT_EQ(ObjectActive(engine, "/Canvas/FadePanel"), std::optional<bool>(true));
    // Without this flag the loop would pass silently if LockedButton were not drawn at all.
    bool seen = false;
    for (const UiDrawItem& item : CollectUiDrawItems(engine))
        if (item.graphic->gameObject().name() == "LockedButton") {
            seen = true;
            EXPECT_NEAR(item.alpha, 0.5f, 1e-6f);
        }
    EXPECT_TRUE(seen);
    // TapPath asserts that the tap got through, so the unchanged status means that the button
    // ignored it, not that the pointer missed.
    TapPath("/Canvas/FadePanel/LockedButton");  // it takes the pointer but is not interactable
    EXPECT_EQ(Status(), "Panel tab");
    TapPath("/Canvas/Tabs/ListTab");
    EXPECT_EQ(Status(), "List tab");
    EXPECT_EQ(ObjectActive(engine, "/Canvas/ListPanel"), std::optional<bool>(true));
    EXPECT_EQ(ObjectActive(engine, "/Canvas/FadePanel"), std::optional<bool>(false));
}

TEST_F(UiTestScene, DraggingTheListScrollsWithinItsContent) {
    // Cell 3 spans y 520..640, so the drag starts at 580 and ends at -20, above the screen. It
    // must go on working out there, in six moves of 100.
    const glm::vec2 start = ScreenRect(kContent + "/Cell 3").center();
    Drag(start, start - glm::vec2(0, 600), 6);
    Step(kFrame, 120);
    // 1100 units of cells, 860 shown: it stops with the last cell at the viewport's bottom.
    EXPECT_NEAR(Get<RectTransform>(kContent)->anchoredPosition.y, 240.f, 1e-3f);
    // Cell 8 ended at 1340 before the scroll; less the 240 scrolled that is 1100, the viewport's
    // lower edge.
    EXPECT_NEAR(ScreenRect(kContent + "/Cell 8").max().y, 1100.f, 1e-2f);
    EXPECT_EQ(*LabelText(engine, kContent + "/Cell 3/Label", nullptr), "Cell 3");  // no tap
    // The same cell that cannot be tapped while the list is at the top is within reach now.
    TapPath(kContent + "/Cell 8");
    EXPECT_EQ(*LabelText(engine, kContent + "/Cell 8/Label", nullptr), "Chosen");
}

// Three different refusals: Cell 8 starts at y 1220, below the viewport's end at 1100; the locked
// button is on a panel that is inactive at the start; and the last path names nothing. Each call
// replaces the text in why.
TEST_F(UiTestScene, CellsBelowTheViewportCannotBeTapped) {
    std::string why;
    EXPECT_FALSE(TapObject(engine, kContent + "/Cell 8", &why));
    EXPECT_THAT(why, ::testing::HasSubstr("Cell 8"));
    EXPECT_FALSE(TapObject(engine, "/Canvas/FadePanel/LockedButton", &why));
    EXPECT_THAT(why, ::testing::HasSubstr("is not active"));
    EXPECT_FALSE(TapObject(engine, "/Canvas/Nothing", &why));
    EXPECT_EQ(why, "no object at /Canvas/Nothing");
}

TEST_F(UiTestScene, PushButtonAnimatesAndResets) {
    TapPath("/Canvas/PushButton");
    EXPECT_EQ(Status(), "Pushed");
    auto* anim = Get<Animator>("/Canvas/PushButton");
    EXPECT_TRUE(anim->GetBool("Push"));
    // One frame of 0.05 seconds, enough for the scale to be seen below 0.95 in the push.
    Step(0.05f, 1);
    EXPECT_LT(Get<RectTransform>("/Canvas/PushButton")->transform().localScale().x, 0.95f);
    // Scale and parameter are read with no frame in between, so the reset has to restore both by
    // itself.
    anim->ResetToInitialState();
    EXPECT_FLOAT_EQ(Get<RectTransform>("/Canvas/PushButton")->transform().localScale().x, 1.f);
    EXPECT_FALSE(anim->GetBool("Push"));
}

TEST_F(UiTestScene, SliderFollowsADragAndStaysInRange) {
    auto* slider = Get<Slider>("/Canvas/Slider");
    EXPECT_FLOAT_EQ(slider->value(), 3.f);
    const UiRect r = ScreenRect("/Canvas/Slider");
    // Four moves of 500 pixels carry the pointer far past the right end. The value stops at 10,
    // and both the fill's right edge and the handle go to the end of the track, anchor 1.
    Drag(r.center(), r.center() + glm::vec2(2000, 0), 4);
    EXPECT_FLOAT_EQ(slider->value(), 10.f);
    EXPECT_FLOAT_EQ(Get<RectTransform>("/Canvas/Slider/Fill")->anchorMax.x, 1.f);
    EXPECT_FLOAT_EQ(Get<RectTransform>("/Canvas/Slider/Handle")->anchorMin.x, 1.f);
}

}  // namespace
}  // namespace cs::testing
