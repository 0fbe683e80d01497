#pragma once
// What the frame asks of the ad manager, which sits above it: an interstitial, and whether the
// app-open advertisement could be shown now. The host installs the ad manager's answer
// (InstallAdServices); the game manager and the loading overlay reach it with
// Engine::Require<AdRequests>(), so a run without it says so once and plays on without ads.
namespace cs {

class AdRequests {
  public:
    static constexpr bool kInstalledByHost = true;

    virtual ~AdRequests() = default;
    // Asks for the interstitial; the ad manager decides whether one is loaded.
    virtual void RequestInterstitial() = 0;
    // True when the app-open advertisement is loaded, fresh and not yet shown.
    virtual bool AppOpenAdReady() = 0;
};

}  // namespace cs
