#pragma once
// An engine with the advertising and analytics stand-ins installed as a headless run has them:
// real worker threads, and each frame's end waits until the answers that came due are posted,
// so stepping with exact frame times gives the same frames every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ads/ad_configuration.h"
#include "ads/admob.h"
#include "ads/ads_components.h"
#include "frame/game_manager.h"
#include "platform/ads/ad_sdk.h"
#include "platform/core/log.h"
#include "platform/save/save_store.h"
#include "support/harness.h"

namespace cs::testing {

inline AdUnitIds DistinctUnits() {
    AdUnitIds u;
    u.isTestAD = false;
    u.testInterstitial = ads::kTestUnitInterstitial;
    u.testAppOpen = ads::kTestUnitAppOpen;
    u.testBanner = ads::kTestUnitBanner;
    u.testRewarded = ads::kTestUnitRewarded;
    u.interstitial = "prod-interstitial";
    u.appOpen = "prod-appopen";
    u.banner = "prod-banner";
    u.rewarded = "prod-rewarded";
    u.rewardedByPurpose = {"prod-reward-scam", "prod-reward-pack", "prod-reward-exchange"};
    return u;
}

class AdsTest : public EngineTest {
  protected:
    LogCapture logs;
    AdUnitIds units = DistinctUnits();
    ads::AdSdkConfig config;  // change before Install()
    analytics::AnalyticsConfig analyticsConfig;
    ads::AdSdk* sdk = nullptr;
    GameManager* gm = nullptr;
    ADMob* admob = nullptr;

    void SetUp() override {
        RegisterAdsComponents();  // as every host does: it also connects the game manager to the ad manager
        ADMob::OnRewardAdComplete.Clear();
        ADMob::OnInterstitialAdComplete.Clear();
        engine.SetService(std::make_unique<SaveStore>(std::string(SaveStore::kInMemory)));
    }
    void TearDown() override {
        ADMob::OnRewardAdComplete.Clear();
        ADMob::OnInterstitialAdComplete.Clear();
    }

    void Install(bool overlay = false) {
        AdsContent content;
        content.units = units;
        content.sdk = config;
        content.analytics = analyticsConfig;
        AdServiceOptions o;
        o.seed = 11;
        o.settleEachFrame = true;
        o.drawOverlay = overlay;
        std::string why;
        ASSERT_TRUE(InstallAdServices(engine, content, o, &why)) << why;
        sdk = engine.FindService<ads::AdSdk>();
    }

    // The persistent managers of a start scene; their Start runs in the first frame.
    void StartManagers(float adTerm = 60.f) {
        Install();
        gm = &Make("GameManager")->AddComponent<GameManager>();
        gm->adTerm = adTerm;
        admob = &Make("ADMob")->AddComponent<ADMob>();
        Step();
    }

    void Seconds(double s) { Step(kFrame, static_cast<int>(s * 60.0 + 0.5)); }
    // Steps until the log holds the line (at most `limit` frames); false if it never came.
    bool StepUntilLogged(const std::string& text, int limit = 1200) {
        for (int i = 0; i < limit; ++i) {
            if (logs.ContainsSubstring(text)) return true;
            Step();
        }
        return logs.ContainsSubstring(text);
    }
    size_t Count(const std::string& text) const {
        auto lines = logs.Lines();
        return std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; });
    }
    bool Info(const std::string& text) const { return logs.Contains(text, LogLevel::Info); }
    bool Error(const std::string& text) const { return logs.Contains(text, LogLevel::Error); }
    // Index of the first line with this text, or -1.
    long IndexOf(const std::string& text) const {
        auto lines = logs.Lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text == text) return static_cast<long>(i);
        return -1;
    }
    std::optional<ads::AdFormat> OnScreen() const {
        auto s = sdk->Showing();
        return s ? std::optional(s->format) : std::nullopt;
    }
    // Watches the showing ad until its close button is there and presses it.
    void PressCloseWhenAllowed() {
        for (int i = 0; i < 1200 && !sdk->CloseShowing(); ++i) Step();
    }
};

// A component that owns reward listeners in tests.
class Listener : public Component {};

}  // namespace cs::testing
