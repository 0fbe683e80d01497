#pragma once
// Shows how the two sides of the table compare: (opponent total + 1) / (player total + 1),
// clamped to [0.7, 1.3]. 1 is an even table; above 1 the opponent gives more. Beside it, each
// side's total as a number ("You 120", "Them 300").
#include "platform/core/component.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace cs {

class ValueSlider : public Component {
  public:
    static constexpr float kMin = 0.7f;
    static constexpr float kMax = 1.3f;

    Ref<Slider> slider;
    Ref<Text> playerTotal;
    Ref<Text> enemyTotal;

    // Writes both totals ("You 1.2K", "Them 900") and moves the slider to their ratio, held within kMin to
    // kMax.
    void UpdateSliderValue();
    // (enemyCost + 1) / (playerCost + 1) in single precision: the opponent weighs the table by it.
    static float ValueRatio(int enemyCost, int playerCost);
    // The value shown for those totals.
    static float SliderValue(int enemyCost, int playerCost);

  protected:
    void Start() override;
};

}  // namespace cs
