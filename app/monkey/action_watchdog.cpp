/*
 * Runs a thread that calls onHang_ once if the current action outlasts limit_. Begin restarts the
 * clock for an action, and the destructor sets stop_, wakes the thread and joins it. mutex_ guards
 * the action number, its start time and stop_.
 */
#include "monkey/action_watchdog.h"

namespace cs::monkey {

ActionWatchdog::ActionWatchdog(std::chrono::seconds limit, std::function<void(long long)> onHang)
    : limit_(limit), onHang_(std::move(onHang)), thread_([this] { Watch(); }) {}

ActionWatchdog::~ActionWatchdog() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ActionWatchdog::Begin(long long action) {
    std::lock_guard lock(mutex_);
    action_ = action;
    began_ = std::chrono::steady_clock::now();
}

void ActionWatchdog::Watch() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        const auto deadline = began_ + limit_;
        if (std::chrono::steady_clock::now() >= deadline) {
            const long long action = action_;
            lock.unlock();
            onHang_(action);
            return;
        }
        // Begin does not wake this wait: at the old deadline the loop works out the new one and
        // sleeps again.
        wake_.wait_until(lock, deadline);
    }
}

}  // namespace cs::monkey
