#pragma once
// A control's notification (a button's click, a slider's change). Calls wired in data run
// first, in file order; then the listeners added by code, in the order added.
// RemoveAllListeners removes only the listeners added by code: the wiring of the scene stays.
#include <functional>
#include <vector>

#include "platform/core/event.h"
#include "platform/data/persistent_call.h"

namespace cs {

template <class... Args>
class UiEvent {
  public:
    std::vector<PersistentCall> persistentCalls;

    ListenerId AddListener(std::function<void(Args...)> fn) { return listeners_.Subscribe(std::move(fn)); }
    // Tied to `owner`: never called once the owner is gone.
    ListenerId AddListener(const Object& owner, std::function<void(Args...)> fn) {
        return listeners_.Subscribe(owner, std::move(fn));
    }
    void RemoveListener(ListenerId id) { listeners_.Unsubscribe(id); }
    void RemoveAllListeners() { listeners_.Clear(); }

    void Invoke(Args... args) {
        const auto calls = persistentCalls;  // a call may rewire the control
        for (const PersistentCall& c : calls) c.Invoke();
        listeners_.Invoke(args...);
    }

    size_t listenerCount() const { return listeners_.Count(); }
    size_t persistentCallCount() const { return persistentCalls.size(); }

  private:
    Event<Args...> listeners_;
};

}  // namespace cs
