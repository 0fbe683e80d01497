// The advertising SDK stand-in by itself: its configuration, when its answers arrive, and what
// a showing does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ads_fixture.h"
#include "platform/ads/ad_behaviour.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/data/record_table.h"
#include "support/case_name.h"

namespace cs::testing {
namespace {

using ads::AdFormat;
using ads::AdSdkConfig;

// ---- configuration -----------------------------------------------------------------------------

struct OverrideCase {
    const char* name;
    // The override text as it would follow --ads: comma-separated key=value pairs, with an
    // optional format or unit before the key.
    const char* list;
    // Whether the list must be accepted. For a refused list, the values below are what the lookup
    // gives with nothing applied.
    bool ok;
    // The format and the unit to look up afterwards. They need not be the ones the list names,
    // which is how a row shows that an override leaves others alone.
    AdFormat format;
    const char* unit;
    double fill, latency;
    // Prints the list too, so a failing row shows its input without a look at the table.
    friend void PrintTo(const OverrideCase& c, std::ostream* os) { *os << c.name << ": " << c.list; }
};
class Overrides : public ::testing::TestWithParam<OverrideCase> {};

// Applies one list to a configuration that already has a key for u1, then looks up the behaviour.
// The lookup also runs for refused lists, which proves that a list is applied whole or not at all:
// "fill=0,speed=3" must leave fill at 1.
TEST_P(Overrides, ChangeWhatTheySayOrNothingAtAll) {
    const OverrideCase& c = GetParam();
    AdSdkConfig config;
    // Gives the rows something to compete with: "latency=2" must beat this 4, while "u1.fill=0"
    // must leave it in place.
    config.units["u1"] = {{"latency", "4"}};
    std::string why;
    // The last argument lists the units that may be named. u2 has no keys of its own yet and is
    // still accepted, while u3 is refused.
    EXPECT_EQ(config.ApplyOverrides(c.list, &why, {"u1", "u2"}), c.ok) << why;
    if (!c.ok) {
        EXPECT_FALSE(why.empty());
    }
    const ads::AdBehaviour b = config.For(c.format, c.unit);
    EXPECT_DOUBLE_EQ(b.fill, c.fill);
    EXPECT_DOUBLE_EQ(b.latency, c.latency);
}
INSTANTIATE_TEST_SUITE_P(
    Table, Overrides,
    ::testing::Values(
        OverrideCase{"every_format", "fill=0", true, AdFormat::Banner, "x", 0, 0.5},
        OverrideCase{"one_format", "rewarded.fill=0.25", true, AdFormat::Rewarded, "x", 0.25, 0.5},
        OverrideCase{"other_format_untouched", "rewarded.fill=0.25", true, AdFormat::Interstitial, "x", 1,
                     0.5},
        OverrideCase{"everywhere_beats_a_unit_key", "latency=2", true, AdFormat::Interstitial, "u1", 1, 2},
        OverrideCase{"unit_override", "u1.fill=0", true, AdFormat::AppOpen, "u1", 0, 4},
        OverrideCase{"several", "fill=0.5,interstitial.latency=3,", true, AdFormat::Interstitial, "x", 0.5,
                     3},
        OverrideCase{"unknown_key", "fill=0,speed=3", false, AdFormat::Interstitial, "x", 1, 0.5},
        OverrideCase{"chance_out_of_range", "fill=2", false, AdFormat::Interstitial, "x", 1, 0.5},
        OverrideCase{"negative_seconds", "latency=-1", false, AdFormat::Interstitial, "x", 1, 0.5},
        OverrideCase{"not_a_number", "fill=lots", false, AdFormat::Interstitial, "x", 1, 0.5},
        OverrideCase{"no_equals", "fill", false, AdFormat::Interstitial, "x", 1, 0.5},
        OverrideCase{"known_unit_without_keys", "u2.fill=0.5", true, AdFormat::Banner, "u2", 0.5, 0.5},
        // A misspelt unit changes no unit at all: refused, and nothing else of the list is applied.
        OverrideCase{"unknown_unit", "fill=0.5,u3.fill=0", false, AdFormat::Banner, "u3", 1, 0.5}),
    ByName());

// The text puts the formats before the defaults on purpose: the rewarded latency must be 2, not 1,
// so precedence follows the kind of key and not its place in the file.
TEST(AdSdkConfigFile, ReadsDefaultsThenFormatsAndUnitsAndReportsEveryBadKey) {
    auto json = nlohmann::ordered_json::parse(R"({
        "formats": {"rewarded": {"latency": 2}, "poster": {"fill": 1}},
        "defaults": {"latency": 1, "fill": 0.5, "colour": 3},
        "units": {"u": {"fill": 0}},
        "pause": true
    })");
    LoadReport report;
    // The scope supplies the file and the "sdk" prefix seen in the expected lines. Bad keys go to
    // the report while the good ones beside them still take effect.
    AdSdkConfig c = AdSdkConfig::FromJson(json, RecordScope(report, "ads/ads.json", "sdk"));
    EXPECT_DOUBLE_EQ(c.For(AdFormat::Rewarded, "x").latency, 2) << "a format's key wins over the defaults";
    EXPECT_DOUBLE_EQ(c.For(AdFormat::Banner, "x").latency, 1);
    // The unit's fill of 0 beats the default of 0.5, although the banner format has no section of
    // its own.
    EXPECT_DOUBLE_EQ(c.For(AdFormat::Banner, "u").fill, 0);
    EXPECT_TRUE(c.pauseGame);
    // Compares the whole list, so a complaint about a valid key fails the test as well. The
    // defaults' problem comes first although the formats stand first in the text.
    EXPECT_EQ(report.Lines(),
              (std::vector<std::string>{
                  "ads/ads.json: sdk.defaults: colour: unknown-field: unknown field \"colour\"",
                  "ads/ads.json: sdk.formats: poster: field-value: unknown format (interstitial, appOpen, "
                  "rewarded, "
                  "banner)"}));
}

// ---- timing ------------------------------------------------------------------------------------

class SdkTiming : public AdsTest {};

// Pins both the frame and the thread of an answer. The fixture installs the SDK so that each
// frame's end waits for the answers that came due, which is why an exact frame count can be
// expected.
TEST_F(SdkTiming, ALoadAnswersAtTheFrameAfterItsLatencyOnTheWorker) {
    // Must come before Install(), which copies the configuration into the services; a later change
    // would not reach them.
    config.formats[int(AdFormat::Interstitial)].latency = 0.5;
    Install();
    // Atomic because the callback writes these on the SDK's worker thread while the test thread
    // reads them.
    std::atomic<bool> onWorker{false};
    std::atomic<int> answers{0};
    ads::InterstitialAd::Load("unit", {},
                              [&](std::shared_ptr<ads::InterstitialAd> ad, std::optional<ads::LoadAdError>) {
                                  onWorker = sdk->OnWorkerThread();
                                  if (ad) ++answers;
                              });
    Step(kFrame, 29);  // 29/60 s: not yet
    EXPECT_EQ(answers, 0);
    Step();  // 30/60 s = the latency: answered at this frame's end
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(onWorker);
}

// Follows one rewarded ad along its time line: no close button before 2 s, the reward at 5 s, and
// closing only after that. The steps add up from Show().
TEST_F(SdkTiming, ARewardedShowingPaysAtTheEndOfItsCountdownAndNotWhenClosedBefore) {
    Install();
    std::shared_ptr<ads::RewardedAd> ad;
    ads::RewardedAd::Load(
        "unit", {}, [&](std::shared_ptr<ads::RewardedAd> a, std::optional<ads::LoadAdError>) { ad = a; });
    // The default latency is 0.5 s, so one second is enough for the load to answer.
    Seconds(1);
    ASSERT_TRUE(ad && ad->CanShowAd());
    std::atomic<int> paid{0};
    ad->Show([&](ads::Reward) { ++paid; });
    EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";
    std::string why;
    // 1.9 s are 114 frames of 1/60 s, six short of the close button.
    Seconds(1.9);
    EXPECT_FALSE(sdk->CloseShowing(&why)) << "no close button before 2 s";
    EXPECT_EQ(why, "the close button is not there yet");
    // 180 more frames make 294, or 4.9 s; the next six reach 300 frames, exactly 5 s. A reward
    // paid a few frames early is therefore caught.
    Seconds(3.0);  // 4.9 s
    EXPECT_EQ(paid, 0);
    Seconds(0.1);  // 5 s
    EXPECT_EQ(paid, 1);
    // The reward is earned while the ad is still on screen; closing it is a separate step.
    EXPECT_TRUE(sdk->Showing()->rewardEarned);
    EXPECT_TRUE(sdk->CloseShowing());
    EXPECT_FALSE(sdk->Showing());
}

// With autoClose the SDK plays the viewer. A watchToEnd of 0 makes that viewer leave early, so the
// ad closes by itself and no reward is paid.
TEST_F(SdkTiming, HeadlessPlayersCloseByTheWatchTime) {
    config.autoClose = true;
    config.formats[int(AdFormat::Rewarded)].watchToEnd = 0;
    Install();
    std::shared_ptr<ads::RewardedAd> ad;
    ads::RewardedAd::Load(
        "unit", {}, [&](std::shared_ptr<ads::RewardedAd> a, std::optional<ads::LoadAdError>) { ad = a; });
    Seconds(1);
    std::atomic<int> paid{0}, closed{0};
    ad->OnAdFullScreenContentClosed.Add([&] { ++closed; });
    ad->Show([&](ads::Reward) { ++paid; });
    // The ad should go at 2 + 0.5 = 2.5 s. The checks at 2.4 s and 2.6 s enclose that moment.
    Seconds(2.4);
    EXPECT_TRUE(sdk->Showing());
    Seconds(0.2);  // the close button came at 2 s; the player leaves half a second later
    EXPECT_FALSE(sdk->Showing());
    // One more frame before the count is read, so the check does not require the closed event in
    // the very frame in which the ad leaves the screen.
    Step();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(paid, 0);
}

// Runs the same showing with and without the pause. Each round installs the services anew, since
// the setting is passed on in Install(), which also fetches the sdk pointer again.
TEST_F(SdkTiming, GameTimeRunsUnderAnAdUnlessTheConfigurationPausesIt) {
    for (bool pause : {false, true}) {
        config.pauseGame = pause;
        Install();
        std::shared_ptr<ads::InterstitialAd> ad;
        ads::InterstitialAd::Load("unit", {}, [&](auto a, auto) { ad = a; });
        Seconds(1);
        ad->Show();
        EXPECT_FLOAT_EQ(engine.time().timeScale(), pause ? 0.f : 1.f) << pause;
        // The ad has to reach its close button even while the time scale is 0; if its own clock
        // stood still with the game, the scale would not be back at 1 below.
        Seconds(5);
        sdk->CloseShowing();
        EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.f) << pause;
    }
}

// ---- on screen ---------------------------------------------------------------------------------

TEST(AdOverlayLayout, CloseButtonBannerAndToastStayOnScreen) {
    // Three sizes of the same 9:16 shape, so the layout has to scale with the screen and not rely
    // on fixed pixels.
    for (glm::vec2 s : {glm::vec2(540, 960), glm::vec2(1080, 1920), glm::vec2(720, 1280)}) {
        auto l = ads::AdOverlay::LayoutFor(s);
        for (RectF r : {l.panel, l.close, l.banner, l.toast}) {
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            // The small allowance takes up float rounding for a rectangle that ends exactly at the
            // screen's edge.
            EXPECT_LE(r.x + r.w, s.x + 0.01f);
            EXPECT_LE(r.y + r.h, s.y + 0.01f);
        }
        EXPECT_FLOAT_EQ(l.banner.y + l.banner.h, s.y) << "the banner sits at the bottom";
        // Tests a point just inside the close button's top left corner: it must lie outside the
        // panel, so a press there does not land on both.
        EXPECT_FALSE(l.panel.Contains({l.close.x + 1, l.close.y + 1}));
    }
}

}  // namespace
}  // namespace cs::testing
