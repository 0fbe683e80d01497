#pragma once
// Reacts to a shared value (the coin balance) for a screen: shows it, short-formatted, in a label
// and tells a state machine by a named event each time it changes (the pack panels re-test their
// price then). Either part may be left unset.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/observable_int.h"

namespace cs {

class FlowStateMachine;
class Text;

class BalanceWatcher : public Component {
  public:
    std::shared_ptr<ObservableInt> value;
    Ref<Text> label;
    Ref<FlowStateMachine> fsm;
    std::string eventName;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Show();
    ListenerId listener_ = 0;
    bool listening_ = false;
};

}  // namespace cs
