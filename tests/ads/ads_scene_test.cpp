// The advertising test scene played headless with the overlay in place: the ads take the
// pointer while they show, their close button closes them, the banner takes taps on its strip.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "catalogue/sprite_repository.h"
#include "collection/collection_components.h"
#include "platform/ads/ad_overlay.h"
#include "platform/data/scene_files.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_automation.h"
#include "platform/ui/ui_components.h"
#include "support/shipped_content.h"

namespace cs::testing {
namespace {

class AdsTestScene : public AdsTest {
  protected:
    // The order matters: the base clears the static reward listeners and adds the save store, then
    // come the component types, the catalogue, the scene files and the ad services. The scene is
    // loaded last because its objects rely on all of these.
    void SetUp() override {
        AdsTest::SetUp();
        RegisterUiComponents();
        RegisterCollectionComponents();  // the persistent managers, the ad manager among them
        InstallCatalogue(engine, SharedShippedCatalogue());
        InstallSceneFiles(engine, CS_CONTENT_DIR);
        Install(/*overlay=*/true);
        ASSERT_TRUE(engine.scenes().LoadScene("AdsTest"));
        // 90 frames, well past the default load latency of 0.5 s, so the first ads are ready when
        // a test taps.
        Seconds(1.5);
    }
    PointerInput& input() { return engine.Service<PointerInput>(); }
    glm::vec2 CentreOf(const std::string& path) {
        // The corners are read from the last layout, so the canvases are brought up to date first.
        // The mean of the four corners is the centre even for a rotated rectangle.
        Canvas::ForceUpdateCanvases(engine);
        auto c = engine.FindObject(path)->GetComponent<RectTransform>()->ScreenCorners();
        return (c[0] + c[1] + c[2] + c[3]) * 0.25f;
    }
    // A raw press at a screen point, which goes to whatever is on top there. Tap() below differs:
    // it names an object and fails when something covers it.
    void PressAt(glm::vec2 p) {
        input().Press(p);
        input().Release(p);
        Step();
    }
    void Tap(const std::string& path) {
        std::string why;
        // A failing ASSERT leaves this helper but not the test that called it, so the later
        // expectations still run.
        ASSERT_TRUE(TapObject(engine, path, &why)) << why;
        Step();
    }
    std::string Rewards() { return engine.FindObject("/Canvas/Rewards")->GetComponent<Text>()->text; }
    ads::AdOverlay::Layout Layout() { return ads::AdOverlay::LayoutFor(input().screenSize()); }
};

TEST_F(AdsTestScene, AShowingAdTakesEveryTapAndOnlyItsCloseButtonEndsIt) {
    Tap("/Canvas/Buttons/RewardedButton");
    ASSERT_EQ(OnScreen(), ads::AdFormat::Rewarded);
    std::string why;
    EXPECT_FALSE(TapObject(engine, "/Canvas/Buttons/InterstitialButton", &why)) << "covered by the ad";
    // Drops the lines of the first tap, so the two log checks below can speak of this press alone.
    logs.Clear();
    PressAt(CentreOf("/Canvas/Buttons/InterstitialButton"));
    // PressAt has already run one frame; the second lets an answer posted at the end of that frame
    // be handled.
    Step();
    EXPECT_FALSE(Info("Showing interstitial ad.")) << "the button under the ad got the tap";
    EXPECT_TRUE(Info("Rewarded ad was clicked.")) << "a tap on the ad is a click on it";
    const glm::vec2 close{Layout().close.x + Layout().close.w / 2, Layout().close.y + Layout().close.h / 2};
    PressAt(close);  // before 2 s: there is no close button yet
    EXPECT_TRUE(OnScreen());
    Seconds(2);
    // Just over 2 s in, the button is there but the 5 s countdown is not over, so this closes the
    // ad without paying.
    PressAt(close);  // closed early: no reward
    EXPECT_FALSE(OnScreen());
    // An ad shows once, so the next tap needs a newly loaded one. One second is longer than the
    // 0.5 s a load takes.
    Seconds(1);
    EXPECT_EQ(Rewards(), "Rewards: 0");
    // Watched to its end, the reward reaches the button.
    Tap("/Canvas/Buttons/RewardedButton");
    // 312 frames, which is past the 5 s at which the reward is earned.
    Seconds(5.2);
    PressAt(close);
    Step();
    EXPECT_EQ(Rewards(), "Rewards: 1");
    EXPECT_TRUE(TapObject(engine, "/Canvas/Buttons/InterstitialButton", &why))
        << "nothing covers the game now: " << why;
}

TEST_F(AdsTestScene, TheBannerTakesTapsOnItsStripOnly) {
    Tap("/Canvas/Buttons/BannerButton");
    // Leaves time for the banner to load, since a tap on the button merely starts it.
    Seconds(1);
    ASSERT_EQ(sdk->VisibleBanners().size(), 1u);
    const auto strip = Layout().banner;
    PressAt({strip.x + strip.w / 2, strip.y + strip.h / 2});
    Step();
    EXPECT_TRUE(Info("Banner view was clicked."));
    EXPECT_TRUE(Info("Banner view full screen content opened."));
    EXPECT_TRUE(Info("Banner view full screen content closed."));
    // Tap fails on a covered object, so this also proves that the banner leaves the buttons free.
    Tap("/Canvas/Buttons/HideBannerButton");  // the rest of the screen still plays
    EXPECT_TRUE(Info("Destroying banner view."));
}

TEST_F(AdsTestScene, TheOverlayDrawsTheAdWithItsCountdownAndTheToast) {
    // Builds the draw list of the current frame without a window and keeps its text commands, in
    // drawing order.
    auto texts = [&] {
        DrawList list;
        engine.Service<SceneRenderer>().BuildFrame(list);
        std::vector<std::string> out;
        for (const auto& c : list.commands)
            if (auto* t = std::get_if<TextCmd>(&c)) out.push_back(t->text);
        return out;
    };
    auto has = [](const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    Tap("/Canvas/Buttons/RewardedButton");
    // One second into a 5 s countdown leaves 4, and it is still too early for the close button,
    // which comes at 2 s.
    Seconds(1);
    auto shown = texts();
    EXPECT_TRUE(has(shown, "Rewarded ad"));
    EXPECT_TRUE(has(shown, "Reward in 4 s"));
    EXPECT_FALSE(has(shown, "\xE2\x9C\x95 Close"));
    // 2.1 s in all, so the close button is drawn now.
    Seconds(1.1);
    EXPECT_TRUE(has(texts(), "\xE2\x9C\x95 Close"));
    // Closed through the SDK, not the pointer. While the ad was up it would cover the next button
    // and that tap would fail.
    sdk->CloseShowing();
    Step();
    Tap("/Canvas/Buttons/NoVideoButton");
    EXPECT_TRUE(has(texts(), "No video available right now"));
}

}  // namespace
}  // namespace cs::testing
