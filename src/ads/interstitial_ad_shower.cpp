/*
 * Forwards the call to the current GameManager, and does nothing when there is none.
 */
#include "ads/interstitial_ad_shower.h"

#include "frame/game_manager.h"

namespace cs {

void InterstitialADShower::ShowInterstitialAD() {
    if (GameManager* gm = GameManager::Instance()) gm->ShowInterstitialAD();
}

}  // namespace cs
