#pragma once
// A game that hangs never comes back to be checked: the watchdog, on a thread of its own, ends the
// run when one action has taken longer than its limit of wall-clock time, printing the report of
// that failure (seed, action number, last actions) first. The frames of an action take
// milliseconds; the limit is minutes, for slow sanitizer builds.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace cs::monkey {

class ActionWatchdog {
  public:
    // `onHang(action)` runs on the watchdog's thread; it should print and end the process.
    ActionWatchdog(std::chrono::seconds limit, std::function<void(long long action)> onHang);
    ~ActionWatchdog();
    ActionWatchdog(const ActionWatchdog&) = delete;
    ActionWatchdog& operator=(const ActionWatchdog&) = delete;

    void Begin(long long action);

  private:
    void Watch();

    const std::chrono::seconds limit_;
    std::function<void(long long)> onHang_;
    std::mutex mutex_;
    std::condition_variable wake_;
    long long action_ = 0;
    std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace cs::monkey
