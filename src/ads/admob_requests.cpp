/*
 * Passes the frame's ad requests to the live ADMob, doing nothing or answering false without one.
 */
#include "ads/admob_requests.h"

#include "ads/admob.h"

namespace cs {

void ADMobRequests::RequestInterstitial() {
    if (ADMob* ads = ADMob::Instance()) ads->ShowInterstitialAd();
}

bool ADMobRequests::AppOpenAdReady() {
    ADMob* ads = ADMob::Instance();
    return ads && ads->IsAppOpenAdCanShow();
}

}  // namespace cs
