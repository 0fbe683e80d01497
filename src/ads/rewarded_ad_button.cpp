/*
 * Registers for the reward before requesting the ad, so that even an immediate reward finds its
 * listener, and counts rewards with or without a label.
 */
#include "ads/rewarded_ad_button.h"

#include "ads/admob.h"
#include "platform/ui/text.h"

namespace cs {

void RewardedAdButton::Watch() {
    ADMob::OnRewardAdComplete.Register(*this, [this] { OnReward(); });
    ADMob::Instance()->ShowRewardedAd(idx);
}

void RewardedAdButton::OnReward() {
    ++rewards;
    if (Text* t = label.Get()) t->SetText("Rewards: " + std::to_string(rewards));
}

}  // namespace cs
