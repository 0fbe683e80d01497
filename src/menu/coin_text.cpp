/*
 * Follows a shared balance and animates a label after it. Start takes the balance, shows it once
 * and then subscribes; from there a change runs through OnCoinChanged, which informs the state
 * machine and starts the routine that rewrites the label frame by frame.
 */
#include "menu/coin_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "catalogue/pricing.h"
#include "frame/game_manager.h"
#include "platform/core/engine.h"
#include "platform/fsm/flow_state_machine.h"
#include "platform/ui/text.h"

namespace cs {

void CoinText::Start() {
    if (!_coin) _coin = SharedInt(engine().assets(), GameManager::kCoinAsset);
    // Called by hand so the label is filled before any change comes; this first pass also sends
    // "CoinChanged".
    OnCoinChanged(_coin->Value());
    listener_ = _coin->OnValueChanged.Subscribe(*this, [this](int coin) { OnCoinChanged(coin); });
    subscribed_ = true;
}

void CoinText::OnDestroy() {
    // Before Start has run, listener_ holds no real subscription, hence the flag.
    if (subscribed_ && _coin) _coin->OnValueChanged.Unsubscribe(listener_);
    subscribed_ = false;
}

void CoinText::OnCoinChanged(int coin) {
    const int previous = _coin ? _coin->PreviousValue() : coin;
    if (fsm) {
        // The 32-bit difference, wrapping as the balance's own arithmetic would.
        fsm->SetInt("Diff",
                    static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int64_t>(coin) - previous)));
        // Sent after "Diff" is set, so the graph reads this change's amount: 1000 to 750 gives
        // -250.
        fsm->SendEvent("CoinChanged");
    }
    if (isActiveAndEnabled())
        StartRoutine(UpdateCoinText(previous, coin));
    else
        Show(coin);  // a hidden counter cannot count; it still shows the balance when it returns
}

int CoinText::CountValue(int start, int result, float t) {
    return CountedValue(start, result, t);
}

void CoinText::Show(int coins) {
    if (coinText) coinText->text = GameManager::FormatNumber(coins);
}

Routine CoinText::UpdateCoinText(int start, int result) {
    float elapsed = 0.f;
    const float duration = kCountSeconds;
    do {
        elapsed += engine().time().deltaTime();
        Show(CountValue(start, result, std::clamp(elapsed / duration, 0.f, 1.f)));
        co_await NextFrame();
    } while (elapsed < duration);
    // Lands on the exact balance, whatever the last counted frame showed.
    Show(result);
}

}  // namespace cs
