#pragma once
// The advertising file of the content (ads/ads.json): the ad manager's unit identifiers and
// `isTestAD`, the simulated SDK's behaviour and the analytics stand-in's outcome. Checked with
// the rest of the content.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ads/ad_behaviour.h"
#include "platform/analytics/analytics_sdk.h"
#include "platform/data/load_report.h"
#include "platform/data/record_schema.h"

namespace cs {

inline constexpr const char* kAdsFile = "ads/ads.json";

// Unit identifiers: four test ones (the SDK's published test units), four production ones (one
// per format) and one production rewarded identifier per purpose (scam card, free pack, exchange).
struct AdUnitIds {
    bool isTestAD = true;
    std::string testInterstitial, testAppOpen, testBanner, testRewarded;
    std::string interstitial, appOpen, banner, rewarded;
    std::vector<std::string> rewardedByPurpose;
};

struct AdsContent {
    AdUnitIds units;
    ads::AdSdkConfig sdk;
    analytics::AnalyticsConfig analytics;
    LoadReport report;
};

// Reads the ads file of the content folder (unit ids, SDK and analytics settings); a missing file gives the
// defaults with no units.
AdsContent LoadAdsContent(const std::filesystem::path& contentDir);

// The field tables of the advertising file, for the content field reference.
std::vector<const RecordSchema*> AdsRecords();

}  // namespace cs
