#pragma once
#include <cstdint>
#include <string>

namespace cs {

class Engine;
struct AdsContent;

// Makes "ADMob", "InterstitialADShower" and "FirebaseReset" known to scene files.
void RegisterAdsComponents();

struct AdServiceOptions {
    std::uint64_t seed = 0;
    std::string adsOverrides;       // `--ads KEY=VALUE,...`
    std::string analyticsOverride;  // `--analytics STATUS`
    bool settleEachFrame = false;   // headless and scripted runs replay exactly
    bool autoClose = false;         // full-screen ads close by themselves after the watch time
    bool drawOverlay = true;        // the ads drawn over the game, taking the pointer
};

// Installs the SDK stand-ins and the unit identifiers from the content, changed by the
// command line, and the ad manager's answer to the frame's requests (AdRequests); false with the
// reason for a bad override.
bool InstallAdServices(Engine& engine, const AdsContent& content, const AdServiceOptions& options,
                       std::string* why);

}  // namespace cs
