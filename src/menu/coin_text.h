#pragma once
// The main menu's coin counter: on every change of the balance it tells its state machine how
// large the change was ("Diff", then "CoinChanged": the graph plays the gain or loss effect) and
// counts its label from the old balance to the new one in 0.3 s of game time.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/observable_int.h"
#include "platform/core/routine.h"

namespace cs {

class FlowStateMachine;
class Text;

class CoinText : public Component {
  public:
    static constexpr float kCountSeconds = 0.3f;

    std::shared_ptr<ObservableInt> _coin;  // the shared balance when the scene leaves it empty
    Ref<Text> coinText;
    Ref<FlowStateMachine> fsm;

    // Tells the counter's graph the change ("Diff", then "CoinChanged") and counts the shown balance to the
    // new one.
    void OnCoinChanged(int coin);
    // Counts the shown balance from `start` to `result` over kCountSeconds of game time.
    Routine UpdateCoinText(int start, int result);

    // start + (result - start) * t in single precision, truncated toward zero (and kept inside
    // the integers: a float beyond them has no int).
    static int CountValue(int start, int result, float t);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void Show(int coins);
    ListenerId listener_ = 0;
    bool subscribed_ = false;
};

}  // namespace cs
