#pragma once
// A notification: listeners run in subscription order; subscribing the same function twice
// calls it twice. A listener bound to an object is skipped once that object is gone.
// Listeners added during a call run from the next call on; removed ones stop at once.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/destroyed_call_check.h"
#include "platform/core/object.h"

namespace cs {

using ListenerId = std::uint64_t;

template <class... Args>
class Event {
  public:
    using Fn = std::function<void(Args...)>;

    // Adds a listener that lives until it is unsubscribed; the id unsubscribes it.
    ListenerId Subscribe(Fn fn) { return Add(std::move(fn), nullptr); }
    // Adds a listener bound to `owner`: dropped, never called, once `owner` is destroyed.
    ListenerId Subscribe(const Object& owner, Fn fn) { return Add(std::move(fn), owner.anchor()); }

    // Removes one listener; safe while the event is being invoked.
    void Unsubscribe(ListenerId id) {
        for (auto& l : listeners_)
            if (l.id == id) l.removed = true;
        Compact();
    }
    // Removes every listener bound to `owner`.
    void UnsubscribeAll(const Object& owner) {
        for (auto& l : listeners_)
            if (l.owner == owner.anchor()) l.removed = true;
        Compact();
    }
    // Removes every listener.
    void Clear() {
        for (auto& l : listeners_) l.removed = true;
        Compact();
    }

    // Calls the listeners in subscription order; listeners added meanwhile wait for the next call.
    void Invoke(Args... args) {
        ++depth_;
        const size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i) {
            if (listeners_[i].removed) continue;
            if (listeners_[i].bound && !listeners_[i].owner->object) {
                listeners_[i].removed = true;
                continue;
            }
            if (listeners_[i].bound && DestroyedCallCheck::Enabled())
                DestroyedCallCheck::Note(*listeners_[i].owner->object, "a notification");
            Fn fn = listeners_[i].fn;  // the list may grow while it runs
            fn(args...);
        }
        --depth_;
        Compact();
    }

    // Listeners that would be called now (removed and orphaned ones aside).
    size_t Count() const {
        return std::count_if(listeners_.begin(), listeners_.end(),
                             [](const Listener& l) { return !l.removed && (!l.bound || l.owner->object); });
    }

  private:
    struct Listener {
        ListenerId id;
        Fn fn;
        std::shared_ptr<Anchor> owner;
        bool bound;
        bool removed;
    };
    ListenerId Add(Fn fn, std::shared_ptr<Anchor> owner) {
        const bool bound = owner != nullptr;
        listeners_.push_back({++nextId_, std::move(fn), std::move(owner), bound, false});
        return nextId_;
    }
    void Compact() {
        if (depth_ > 0) return;
        listeners_.erase(
            std::remove_if(listeners_.begin(), listeners_.end(), [](const Listener& l) { return l.removed; }),
            listeners_.end());
    }

    std::vector<Listener> listeners_;
    ListenerId nextId_ = 0;
    int depth_ = 0;
};

}  // namespace cs
