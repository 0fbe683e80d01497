#pragma once
// How the simulated SDK behaves: per format, with overrides per unit identifier. Read from the
// "sdk" object of the content's advertising file; `--ads KEY=VALUE,...` changes it further.
//
//   KEY=VALUE            every format (and every unit override) ("fill=0": no ad is ever ready)
//   FORMAT.KEY=VALUE     one format: interstitial, appOpen, rewarded, banner
//   UNIT.KEY=VALUE       one unit identifier
//   pause=0|1, autoClose=0|1, initLatency=S     the SDK as a whole
//
// Keys: fill (chance in [0, 1] that a load finds an ad), latency (seconds before a load
// answers), expiry (seconds a loaded ad stays showable, 0 = forever), failOpen (chance a
// showing fails to open), watchToEnd (chance the player watches a rewarded ad to its end when
// ads close by themselves), duration (seconds of the ad's countdown), closeAfter (seconds
// before the close button appears), paid (micros paid per impression), currency.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_types.h"
#include "platform/data/json.h"
#include "platform/data/record_schema.h"

namespace cs {
class RecordScope;
}

namespace cs::ads {

struct AdBehaviour {
    double fill = 1.0;
    double latency = 0.5;
    double expiry = 3600.0;
    double failOpen = 0.0;
    double watchToEnd = 1.0;
    double duration = 5.0;
    double closeAfter = 5.0;
    std::int64_t paid = 1200;
    std::string currency = "USD";

    // False with the reason for an unknown key or a value out of range.
    bool Set(std::string_view key, const std::string& value, std::string* why);
};

struct AdSdkConfig {
    // The behaviour of each format by default: rewarded videos may close after 2 s, app-open ads last 3 s.
    AdSdkConfig();

    AdBehaviour formats[kFormatCount];
    // Keys set for one unit identifier, applied over its format's behaviour.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> units;
    double initLatency = 0.1;
    bool pauseGame = false;  // scaled time stops while a full-screen ad shows
    bool autoClose = false;  // full-screen ads close by themselves after the watch time (headless runs)

    // The behaviour of `format` with the keys set for `unitId` applied over it.
    AdBehaviour For(AdFormat format, const std::string& unitId) const;

    // Reads the "sdk" object; every problem goes to `at`'s report.
    static AdSdkConfig FromJson(const Json& sdk, const RecordScope& at);
    // "fill=0,rewarded.latency=2"; false with the reason, leaving the configuration unchanged.
    // `knownUnits`: the unit identifiers a UNIT.KEY may name (a misspelt one would change nothing).
    bool ApplyOverrides(std::string_view list, std::string* why, const std::vector<std::string>& knownUnits);
    // Sets one key: "pause", "autoClose", "initLatency", FORMAT.KEY or UNIT.KEY; false with the reason.
    bool Set(std::string_view path, const std::string& value, std::string* why);
};

// The field tables of the "sdk" object, for the content field reference.
std::vector<const RecordSchema*> AdSdkRecords();

}  // namespace cs::ads
