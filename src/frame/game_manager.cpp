#include "frame/game_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "frame/ad_requests.h"
#include "frame/save_keys.h"
#include "platform/core/log.h"
#include "platform/data/component_registry.h"
#include "platform/save/save_store.h"

namespace cs {

namespace {
constexpr const char* kCoinKey = save_keys::kCoin;
}  // namespace

void GameManager::Start() {
    if (gameObject().IsPendingDestroy()) return;  // a second copy, about to go
    engine().time().SetTargetFrameRate(60);
    startTime = engine().time().time();
    // One made by the singleton lookup has no balance from the scene: it shares the game's.
    if (!_coin) _coin = SharedInt(engine().assets(), kCoinAsset);
    coinListener_ = _coin->OnValueChanged.Subscribe(*this, [this](int coin) { OnCoinChanged(coin); });
    listening_ = true;
    // Without a store (the engine has reported it) the run starts from the first-run balance.
    SaveStore* store = engine().Require<SaveStore>();
    int coins = LoadCoins();
    const bool impossible = coins < 0;  // no purchase spends more than the balance
    if (impossible) {
        Log::Error(fmt::format("Saved '{}' holds a negative balance ({}); it is set to 0 and saved", kCoinKey,
                               coins));
        coins = 0;
    }
    _coin->SetValue(coins);
    // The listener saves only a change, and the balance may already have been 0.
    if (impossible) store->Save(kCoinKey, _coin->Value());
    // A sale whose saves did not reach the disk must not leave its coins on screen.
    if (store)
        store->OnWriteFailed.Subscribe(
            *this, [this](const SaveStore::WriteFailure&) { _coin->SetValue(std::max(LoadCoins(), 0)); });
}

int GameManager::LoadCoins() {
    SaveStore* store = engine().Require<SaveStore>();
    return store ? store->Load(kCoinKey, kFirstRunCoins) : kFirstRunCoins;
}

void GameManager::Update() {
    if (canShowAD) return;
    if (engine().time().time() - startTime > adTerm) canShowAD = true;
}

void GameManager::OnDestroy() {
    if (listening_ && _coin) _coin->OnValueChanged.Unsubscribe(coinListener_);
    listening_ = false;
}

void GameManager::ResetAdTime() {
    startTime = engine().time().time();
    canShowAD = false;
}

void GameManager::ShowInterstitialAD() {
    if (!canShowAD) return;
    // Without the ad manager the engine has said so once; no interstitial is shown.
    if (AdRequests* ads = engine().Require<AdRequests>()) ads->RequestInterstitial();
}

void GameManager::OnCoinChanged(int /*coin*/) {
    // The balance as it is now, which a later listener may already have changed again.
    if (SaveStore* store = engine().Require<SaveStore>()) store->Save(kCoinKey, _coin->Value());
}

std::string GameManager::FormatNumber(int num) {
    // Truncated to one decimal of thousands, millions or billions: k tenths of the unit.
    int tenths;
    const char* suffix;
    if (num >= 1'000'000'000) {
        tenths = num / 100'000'000;
        suffix = "B";
    } else if (num >= 1'000'000) {
        tenths = num / 100'000;
        suffix = "M";
    } else if (num >= 1'000) {
        tenths = num / 100;
        suffix = "K";
    } else {
        return std::to_string(num);
    }
    if (tenths % 10 == 0) return fmt::format("{}{}", tenths / 10, suffix);
    return fmt::format("{}.{}{}", tenths / 10, tenths % 10, suffix);
}

void RegisterGameManager() {
    RegisterComponent<GameManager>("GameManager")
        .Field("_coin", &GameManager::_coin)
        .Field("startTime", &GameManager::startTime)
        .Field("adTerm", &GameManager::adTerm)
        .Field("canShowAD", &GameManager::canShowAD)
        .Method("ResetAdTime", &GameManager::ResetAdTime)
        .Method("ShowInterstitialAD", &GameManager::ShowInterstitialAD);
}

}  // namespace cs
