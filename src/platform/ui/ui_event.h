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

    // Adds a code listener, called after the persistent calls; the id removes it.
    ListenerId AddListener(std::function<void(Args...)> fn) { return listeners_.Subscribe(std::move(fn)); }
    // Tied to `owner`: never called once the owner is gone.
    ListenerId AddListener(const Object& owner, std::function<void(Args...)> fn) {
        return listeners_.Subscribe(owner, std::move(fn));
    }
    // Removes one code listener.
    void RemoveListener(ListenerId id) { listeners_.Unsubscribe(id); }
    // Removes every code listener; the persistent calls of the content stay.
    void RemoveAllListeners() { listeners_.Clear(); }

    // Runs the persistent calls of the content, then the code listeners.
    void Invoke(Args... args) {
        const auto calls = persistentCalls;  // a call may rewire the control
        for (const PersistentCall& c : calls) c.Invoke();
        listeners_.Invoke(args...);
    }

    // How many code listeners would be called now.
    size_t listenerCount() const { return listeners_.Count(); }
    // How many calls the content wired.
    size_t persistentCallCount() const { return persistentCalls.size(); }

  private:
    Event<Args...> listeners_;
};

}  // namespace cs
