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

    void LoadAd(const AdRequest& request);
    void Destroy() { destroyed_ = true; }

    SdkEvent<> OnBannerAdLoaded;
    SdkEvent<LoadAdError> OnBannerAdLoadFailed;
    SdkEvent<AdValue> OnAdPaid;
    SdkEvent<> OnAdImpressionRecorded;
    SdkEvent<> OnAdClicked;
    SdkEvent<> OnAdFullScreenContentOpened;
    SdkEvent<> OnAdFullScreenContentClosed;

    ResponseInfo GetResponseInfo() const {
        std::lock_guard lock(mutex_);
        return response_;
    }
    bool IsLoaded() const { return loaded_ && !destroyed_; }
    bool IsDestroyed() const { return destroyed_; }
    const std::string& unitId() const { return unitId_; }
    AdSize size() const { return size_; }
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
