#pragma once
// The advertising SDK stand-in, an engine service installed by the host. Like a vendor SDK it
// answers loads later and raises its events from its own worker thread; the game moves what it
// hears onto the main thread itself (the engine's main-thread queue).
//
// Time: a load answers `latency` seconds of the engine's real time after it was asked, a
// full-screen ad counts down in real time. Each frame's end moves the worker's clock to the
// engine's real time; the worker then runs what has come due. With SetSettleEachFrame(true)
// (tests and headless runs) the frame's end also waits until those answers are out, so what
// they post is drained at the start of the next frame and a run replays exactly for a seed.
// Outcomes of loads are drawn on the worker, outcomes of showings on the main thread, each
// from its own generator seeded from the SDK's seed.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/ad_behaviour.h"
#include "platform/ads/ad_types.h"
#include "platform/core/engine_system.h"

namespace cs {
class Engine;
class TimedWorkPool;
}  // namespace cs

namespace cs::ads {

class FullScreenAd;
class BannerView;

struct InitializationStatus {
    std::map<std::string, std::string> adapters;  // adapter name -> state
};

// What a load request hears from the worker.
struct LoadAnswer {
    bool filled = false;
    ResponseInfo response;
    LoadAdError error;
    double loadedAt = 0.0;
    AdBehaviour behaviour;
};

class AdSdk : public EngineSystem {
  public:
    // A vendor SDK talks to the network: the host installs it with its settings.
    static constexpr bool kInstalledByHost = true;

    // The stand-in SDK for `engine`, its fills, latencies and payments drawn from `seed` (runs replay).
    AdSdk(Engine& engine, AdSdkConfig config, std::uint64_t seed);
    ~AdSdk() override;

    // The SDK of the current engine; null when the host installed none.
    static AdSdk* Find();

    // The behaviour of each format and unit.
    const AdSdkConfig& config() const { return config_; }
    // Replaces the behaviour (tests, scripts).
    void SetConfig(AdSdkConfig config) { config_ = std::move(config); }
    // Settles at the end of every frame (see Settle): headless runs see each answer in the same frame.
    void SetSettleEachFrame(bool on) { settleEachFrame_ = on; }
    // Blocks until every answer and event due by now has been raised (and so posted by its
    // listeners). Waits for work, never for a time.
    void Settle();
    // Whether the caller is the SDK's worker thread.
    bool OnWorkerThread() const;
    // The SDK's clock: the engine's real time in seconds.
    double Now() const;

    // The completion runs on the worker once the SDK is ready.
    void Initialize(std::function<void(const InitializationStatus&)> done);

    // The full-screen ad on screen, as the overlay shows it.
    struct Screen {
        AdFormat format = AdFormat::Interstitial;
        std::string unitId;
        double elapsed = 0, duration = 0, closeAfter = 0;
        bool canClose = false;
        bool rewardEarned = false;
    };
    // The full-screen ad on screen; none when there is none.
    std::optional<Screen> Showing() const;
    // The player presses the close button; false with the reason when there is none yet.
    bool CloseShowing(std::string* why = nullptr);
    // The player taps the ad itself.
    void ClickShowing();

    // Banners that hold an ad, in creation order.
    std::vector<std::shared_ptr<BannerView>> VisibleBanners() const;
    // The player taps the banner: its landing page opens and closes at once.
    void ClickBanner(const std::shared_ptr<BannerView>& banner);

    // A short message drawn over the game.
    void ShowToast(std::string text, double seconds = 2.5);
    // The toast on screen; none when there is none or its time ran out.
    std::optional<std::string> Toast() const;

    // Keeps something (the overlay) alive as long as the SDK.
    void KeepAlive(std::shared_ptr<void> p) { keep_.push_back(std::move(p)); }

    void EndOfFrame() override;

    // Used by the ad classes (main thread).
    void RequestLoad(AdFormat format, const std::string& unitId,
                     std::function<void(const LoadAnswer&)> answer);
    // Puts the ad on screen (refused, with the failure event, when already shown, expired or another is
    // showing).
    void Show(const std::shared_ptr<FullScreenAd>& ad, std::function<void(Reward)> onReward);
    // Runs `job` on the worker thread at the next frame's end.
    void RaiseOnWorker(std::function<void()> job);
    // Lists a banner, shown while it holds an ad.
    void AddBanner(const std::shared_ptr<BannerView>& banner);

  private:
    struct Current {
        std::shared_ptr<FullScreenAd> ad;
        AdBehaviour behaviour;
        double openedAt = 0;
        bool watchesToEnd = true;
        bool rewardEarned = false;
    };
    double AutoCloseAt(const Current& c) const;
    void CloseNow();
    void Fail(const std::shared_ptr<FullScreenAd>& ad, int code, std::string message);

    Engine& engine_;
    AdSdkConfig config_;
    bool settleEachFrame_ = false;
    std::mt19937_64 showRng_;      // main thread
    std::mt19937_64 workerRng_;    // worker thread
    std::uint64_t responses_ = 0;  // worker thread
    std::optional<Current> current_;
    float savedTimeScale_ = 1.f;
    std::vector<std::weak_ptr<BannerView>> banners_;
    std::string toast_;
    double toastUntil_ = -1;
    std::vector<std::shared_ptr<void>> keep_;
    std::unique_ptr<TimedWorkPool> worker_;  // last: stopped first
};

}  // namespace cs::ads
