#pragma once
// A button that pays for itself with a rewarded ad, the way every rewarded feature asks for one:
// it registers its listener for the next reward, then asks the ad manager to show the ad of its
// purpose. It counts the rewards it received in its label (the ads test scene).
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cs {

class Text;

class RewardedAdButton : public Component {
  public:
    int idx = 1;      // the purpose: 0 scam card, 1 free card pack, 2 exchange
    Ref<Text> label;  // "Rewards: N"
    int rewards = 0;

    // The button's tap: waits for the next reward and asks for the video of its purpose.
    void Watch();
    // Counts the reward in the label.
    void OnReward();
};

}  // namespace cs
