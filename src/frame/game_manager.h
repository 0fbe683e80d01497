#pragma once
// The manager that lives for the whole run: frame rate, the coin balance's persistence, the
// interval between interstitial advertisements, and the short number format of prices and coins.
#include <memory>
#include <string>

#include "frame/singleton.h"
#include "platform/core/event.h"
#include "platform/core/observable_int.h"

namespace cs {

class GameManager : public SingletonPersistent<GameManager> {
  public:
    // Name of the shared coin balance asset.
    static constexpr const char* kCoinAsset = "Coin";
    static constexpr int kFirstRunCoins = 200;  // the balance of a save without "Coin"

    std::shared_ptr<ObservableInt> _coin;  // set by the scene; the shared balance when left empty
    float startTime = 0.f;                 // game clock when the advertisement interval last began
    float adTerm = 0.f;                    // least seconds between two interstitials
    bool canShowAD = false;

    // Restarts the interval between interstitials from now; none can show until it has run out again.
    void ResetAdTime();
    // Asks the ad manager (the host's AdRequests) for an interstitial once the interval has run
    // out; the interval restarts only when the interstitial closes.
    void ShowInterstitialAD();
    // Saves the balance under "Coin" whenever it changes (the value as it is now, not the one passed).
    void OnCoinChanged(int coin);
    // Short form of a price or balance: 1234 is "1.2K", 2000000 "2M"; truncated to one decimal of K, M or B.
    static std::string FormatNumber(int num);

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // The balance as the store holds it (the first-run balance without a value or a store).
    int LoadCoins();

    ListenerId coinListener_ = 0;
    bool listening_ = false;
};

// Makes "GameManager" and its editor fields known to scene files.
void RegisterGameManager();

}  // namespace cs
