#pragma once
// Interstitial, app-open and rewarded ads: loaded by unit identifier, the answer arriving later
// on the SDK's worker thread; shown once, then destroyed by the game. Events are raised on the
// worker thread.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/ad_types.h"

namespace cs::ads {

class AdSdk;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
  public:
    virtual ~FullScreenAd() = default;

    SdkEvent<AdValue> OnAdPaid;
    SdkEvent<> OnAdImpressionRecorded;
    SdkEvent<> OnAdClicked;
    SdkEvent<> OnAdFullScreenContentOpened;
    SdkEvent<> OnAdFullScreenContentClosed;
    SdkEvent<AdError> OnAdFullScreenContentFailed;

    // Interstitial, app-open or rewarded.
    AdFormat format() const { return format_; }
    // The ad unit it was loaded for.
    const std::string& unitId() const { return unitId_; }
    // Who served it.
    const ResponseInfo& GetResponseInfo() const { return response_; }
    // Not yet shown, not destroyed and not expired (main thread).
    bool CanShowAd() const;
    // Makes it unusable; it can no longer show.
    void Destroy() { destroyed_ = true; }
    // Whether Destroy was called.
    bool IsDestroyed() const { return destroyed_; }

  protected:
    FullScreenAd(AdFormat format, std::string unitId) : format_(format), unitId_(std::move(unitId)) {}
    void ShowWith(std::function<void(Reward)> onReward);

    template <class T>
    using LoadCallback = std::function<void(std::shared_ptr<T>, std::optional<LoadAdError>)>;
    // The callback runs on the worker with the ad, or with no ad and the error.
    template <class T>
    static void LoadAs(AdFormat format, const std::string& unitId, LoadCallback<T> callback);

  private:
    friend class AdSdk;
    static void Request(AdFormat format, const std::string& unitId,
                        std::function<std::shared_ptr<FullScreenAd>()> make,
                        std::function<void(std::shared_ptr<FullScreenAd>, std::optional<LoadAdError>)> done);

    AdFormat format_;
    std::string unitId_;
    ResponseInfo response_;
    double loadedAt_ = 0.0;
    bool shown_ = false;  // main thread
    std::atomic<bool> destroyed_{false};
    std::function<void(Reward)> onReward_;
};

template <class T>
void FullScreenAd::LoadAs(AdFormat format, const std::string& unitId, LoadCallback<T> callback) {
    Request(
        format, unitId, [unitId] { return std::shared_ptr<FullScreenAd>(new T(unitId)); },
        [callback](std::shared_ptr<FullScreenAd> ad, std::optional<LoadAdError> error) {
            callback(std::static_pointer_cast<T>(ad), std::move(error));
        });
}

class InterstitialAd : public FullScreenAd {
  public:
    // Loads an interstitial of `unitId`; the callback runs on the worker with it, or with no ad and the
    // error.
    static void Load(const std::string& unitId, const AdRequest&, LoadCallback<InterstitialAd> callback) {
        LoadAs<InterstitialAd>(AdFormat::Interstitial, unitId, std::move(callback));
    }
    // Puts it on screen; its events follow on the worker.
    void Show() { ShowWith(nullptr); }

  private:
    friend class FullScreenAd;
    explicit InterstitialAd(std::string unitId) : FullScreenAd(AdFormat::Interstitial, std::move(unitId)) {}
};

class AppOpenAd : public FullScreenAd {
  public:
    // Loads an app-open ad of `unitId`; the callback runs on the worker with it, or with no ad and the error.
    static void Load(const std::string& unitId, const AdRequest&, LoadCallback<AppOpenAd> callback) {
        LoadAs<AppOpenAd>(AdFormat::AppOpen, unitId, std::move(callback));
    }
    // Puts it on screen; its events follow on the worker.
    void Show() { ShowWith(nullptr); }

  private:
    friend class FullScreenAd;
    explicit AppOpenAd(std::string unitId) : FullScreenAd(AdFormat::AppOpen, std::move(unitId)) {}
};

class RewardedAd : public FullScreenAd {
  public:
    // Loads a rewarded video of `unitId`; the callback runs on the worker with it, or with no ad and the
    // error.
    static void Load(const std::string& unitId, const AdRequest&, LoadCallback<RewardedAd> callback) {
        LoadAs<RewardedAd>(AdFormat::Rewarded, unitId, std::move(callback));
    }
    // The reward callback runs on the worker when the player has watched to the end.
    void Show(std::function<void(Reward)> onReward) { ShowWith(std::move(onReward)); }

  private:
    friend class FullScreenAd;
    explicit RewardedAd(std::string unitId) : FullScreenAd(AdFormat::Rewarded, std::move(unitId)) {}
};

}  // namespace cs::ads
