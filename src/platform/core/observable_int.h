#pragma once
// A shared integer that tells its listeners when it changes (the coin balance is one).
// Shared values are named assets: whoever asks for the same name shares one instance.
#include <memory>
#include <string>

#include "platform/core/assets.h"
#include "platform/core/event.h"

namespace cs {

class ObservableInt {
  public:
    // Starts at `initial`, with no listener.
    explicit ObservableInt(int initial = 0) : value_(initial), previous_(initial) {}

    // The current value.
    int Value() const { return value_; }
    // Notifies only when the value differs. Listeners see the new Value and, as PreviousValue,
    // the value it replaced.
    void SetValue(int value) {
        if (value == value_) return;
        const int old = value_;
        value_ = value;
        previous_ = old;
        OnValueChanged.Invoke(value);
        // A listener may have set it again; afterwards both agree with the current value.
        previous_ = value_;
    }
    // During a notification, the value before the change; otherwise the current value.
    int PreviousValue() const { return previous_; }

    // Subscribe with a component as owner to tie the listener to that component's lifetime.
    Event<int> OnValueChanged;

  private:
    int value_;
    int previous_;
};

// The shared integer of that name, made (at 0) on first request.
inline std::shared_ptr<ObservableInt> SharedInt(AssetRegistry& assets, const std::string& name) {
    if (auto found = assets.Find<ObservableInt>(name)) return found;
    auto made = std::make_shared<ObservableInt>();
    assets.Add(name, made);
    return made;
}

}  // namespace cs
