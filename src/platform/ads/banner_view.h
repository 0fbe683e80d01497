#pragma once
// A banner: created for a unit identifier, size and position, then loaded; drawn as a strip
// while it holds an ad. Events are raised on the SDK's worker thread.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/ad_types.h"

namespace cs::ads {

class BannerView : public std::enable_shared_from_this<BannerView> {
  public:
    // Null when no SDK is installed.
    static std::shared_ptr<BannerView> Create(std::string unitId, AdSize size, AdPosition position);

    // Asks the SDK for an ad; the loaded or failed event follows on the worker thread.
    void LoadAd(const AdRequest& request);
    // Takes the banner off the screen for good.
    void Destroy() { destroyed_ = true; }

    SdkEvent<> OnBannerAdLoaded;
    SdkEvent<LoadAdError> OnBannerAdLoadFailed;
    SdkEvent<AdValue> OnAdPaid;
    SdkEvent<> OnAdImpressionRecorded;
    SdkEvent<> OnAdClicked;
    SdkEvent<> OnAdFullScreenContentOpened;
    SdkEvent<> OnAdFullScreenContentClosed;

    // Who served the ad it holds.
    ResponseInfo GetResponseInfo() const {
        std::lock_guard lock(mutex_);
        return response_;
    }
    // Whether it holds an ad and is not destroyed.
    bool IsLoaded() const { return loaded_ && !destroyed_; }
    // Whether Destroy was called.
    bool IsDestroyed() const { return destroyed_; }
    // The ad unit it shows ads of.
    const std::string& unitId() const { return unitId_; }
    // Its size in density-independent pixels.
    AdSize size() const { return size_; }
    // The screen edge it sits at.
    AdPosition position() const { return position_; }

  private:
    BannerView(std::string unitId, AdSize size, AdPosition position)
        : unitId_(std::move(unitId)), size_(size), position_(position) {}

    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    mutable std::mutex mutex_;
    ResponseInfo response_;
    std::atomic<bool> loaded_{false}, destroyed_{false};
};

}  // namespace cs::ads
