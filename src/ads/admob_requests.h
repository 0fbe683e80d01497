#pragma once
// The ad manager's answer to the frame's requests (AdRequests), installed with the ad services.
#include "frame/ad_requests.h"

namespace cs {

class ADMobRequests : public AdRequests {
  public:
    void RequestInterstitial() override;
    bool AppOpenAdReady() override;
};

}  // namespace cs
