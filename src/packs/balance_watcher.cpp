/*
 * Mirrors a shared integer into a label and a state machine, holding its subscription only while
 * the component is enabled.
 */
#include "packs/balance_watcher.h"

#include "frame/game_manager.h"
#include "platform/fsm/flow_state_machine.h"
#include "platform/ui/text.h"

namespace cs {

void BalanceWatcher::OnEnable() {
    if (!value) return;
    listener_ = value->OnValueChanged.Subscribe(*this, [this](int) {
        Show();
        if (FlowStateMachine* m = fsm.Get(); m && !eventName.empty()) m->SendEvent(eventName);
    });
    listening_ = true;
    // Shown once here without sending the event, so the label is right before the first change.
    Show();
}

void BalanceWatcher::OnDisable() {
    if (listening_ && value) value->OnValueChanged.Unsubscribe(listener_);
    listening_ = false;
}

void BalanceWatcher::Show() {
    if (Text* t = label.Get()) t->SetText(GameManager::FormatNumber(value->Value()));
}

}  // namespace cs
