#pragma once
// Placed where scene data wants an interstitial at a moment of its choosing (bound to buttons).
#include "platform/core/component.h"

namespace cs {

class InterstitialADShower : public Component {
  public:
    void ShowInterstitialAD();
};

}  // namespace cs
