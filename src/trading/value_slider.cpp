/*
 * Turns the trade manager's two totals into labels and a slider position; the setters of those
 * totals call for the refresh, and Start does the first one.
 */
#include "trading/value_slider.h"

#include <algorithm>

#include "catalogue/pricing.h"
#include "frame/game_manager.h"
#include "trading/trade_manager.h"

namespace cs {

float ValueSlider::ValueRatio(int enemyCost, int playerCost) {
    // Adding 1 keeps an empty table at 1 and avoids division by zero. Totals of 300 and 120 give
    // 301 / 121, about 2.49, which SliderValue holds at 1.3.
    return (static_cast<float>(enemyCost) + 1.0f) / static_cast<float>(AddSaturated(playerCost, 1));
}

float ValueSlider::SliderValue(int enemyCost, int playerCost) {
    return std::clamp(ValueRatio(enemyCost, playerCost), kMin, kMax);
}

void ValueSlider::Start() {
    slider = GetComponent<Slider>();
    UpdateSliderValue();
}

void ValueSlider::UpdateSliderValue() {
    TradeManager* tm = TradeManager::Instance();
    if (!tm) return;
    if (Text* you = playerTotal.Get()) you->SetText("You " + GameManager::FormatNumber(tm->PlayerCost));
    if (Text* them = enemyTotal.Get()) them->SetText("Them " + GameManager::FormatNumber(tm->EnemyCost));
    if (slider) slider->SetValue(SliderValue(tm->EnemyCost, tm->PlayerCost));
}

}  // namespace cs
