/*
 * Connects the advertising code to the engine in two independent steps: component names, fields
 * and methods are registered for scene data, and the services those components use are installed
 * from content plus command-line options. The unit identifiers are installed as a service that
 * ADMob takes when it is constructed, so InstallAdServices has to run before a scene creates that
 * component.
 */
#include "ads/ads_components.h"

#include "ads/ad_configuration.h"
#include "ads/admob.h"
#include "ads/admob_requests.h"
#include "ads/firebase_reset.h"
#include "ads/interstitial_ad_shower.h"
#include "ads/rewarded_ad_button.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_sdk.h"
#include "platform/core/engine.h"
#include "platform/data/component_registry.h"
#include "platform/ui/text.h"

namespace cs {

void RegisterAdsComponents() {
    RegisterComponent<ADMob>("ADMob")
        .Field("isTestAD", &ADMob::isTestAD)
        .Field("isOpeningAdWatched", &ADMob::isOpeningAdWatched)
        .Method("ShowInterstitialAd", &ADMob::ShowInterstitialAd)
        .Method("ShowRewardedAd", &ADMob::ShowRewardedAd)
        .Method("ShowAppOpenAd", &ADMob::ShowAppOpenAd)
        .Method("LoadBannerAd", &ADMob::LoadBannerAd)
        .Method("CreateBannerView", &ADMob::CreateBannerView)
        .Method("DestroyBannerView", &ADMob::DestroyBannerView)
        .Method("LoadInterstitialAd", &ADMob::LoadInterstitialAd)
        .Method("LoadAppOpenAd", &ADMob::LoadAppOpenAd)
        .Method("LoadRewardedAd", &ADMob::LoadRewardedAd);
    RegisterComponent<InterstitialADShower>("InterstitialADShower")
        .Method("ShowInterstitialAD", &InterstitialADShower::ShowInterstitialAD);
    RegisterComponent<FirebaseReset>("FirebaseReset");
    RegisterComponent<RewardedAdButton>("RewardedAdButton")
        .Field("idx", &RewardedAdButton::idx)
        .Field("label", &RewardedAdButton::label)
        .Method("Watch", &RewardedAdButton::Watch);
}

bool InstallAdServices(Engine& engine, const AdsContent& content, const AdServiceOptions& o,
                       std::string* why) {
    ads::AdSdkConfig sdkConfig = content.sdk;
    // The option can switch autoClose on but cannot switch it off: content true with option false
    // stays true. The overrides are applied after this, to the same copy.
    sdkConfig.autoClose = sdkConfig.autoClose || o.autoClose;
    std::string reason;
    // A UNIT.KEY override names one of the advertising file's units.
    std::vector<std::string> known = {content.units.testInterstitial, content.units.testAppOpen,
                                      content.units.testBanner,       content.units.testRewarded,
                                      content.units.interstitial,     content.units.appOpen,
                                      content.units.banner,           content.units.rewarded};
    known.insert(known.end(), content.units.rewardedByPurpose.begin(), content.units.rewardedByPurpose.end());
    // The loaded content stays as it was, since overrides change only the local copy. The known
    // ids let ApplyOverrides check a unit name against the file, test and production alike.
    if (!o.adsOverrides.empty() && !sdkConfig.ApplyOverrides(o.adsOverrides, &reason, known)) {
        if (why) *why = "--ads: " + reason;
        return false;
    }
    analytics::AnalyticsConfig analyticsConfig = content.analytics;
    if (!o.analyticsOverride.empty() && !analyticsConfig.Apply(o.analyticsOverride, &reason)) {
        if (why) *why = "--analytics: " + reason;
        return false;
    }
    // Nothing is installed until both overrides have been accepted, so a false return leaves the
    // engine's services as they were. Keep new checks above this line.
    engine.SetService(std::make_unique<AdUnitIds>(content.units));
    // The explicit type registers the object under the AdRequests interface, so the frame can find
    // it without knowing ADMobRequests.
    engine.SetService<AdRequests>(std::make_unique<ADMobRequests>());
    auto& sdk = engine.SetService(std::make_unique<ads::AdSdk>(engine, sdkConfig, o.seed));
    sdk.SetSettleEachFrame(o.settleEachFrame);
    auto& analyticsSdk =
        engine.SetService(std::make_unique<analytics::AnalyticsSdk>(engine, analyticsConfig));
    analyticsSdk.SetSettleEachFrame(o.settleEachFrame);
    if (o.drawOverlay) ads::InstallAdOverlay(engine, sdk);
    return true;
}

}  // namespace cs
