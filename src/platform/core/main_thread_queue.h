#pragma once
// Work posted from any thread, run on the main thread at the start of the next frame.
#include <functional>
#include <mutex>
#include <vector>

namespace cs {

class MainThreadQueue {
  public:
    // Queues `fn` for the main thread; safe from any thread.
    void Post(std::function<void()> fn) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(fn));
    }
    // Runs what was posted before the call; work posted meanwhile waits for the next drain.
    void Drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(pending_);
        }
        for (auto& fn : batch) fn();
    }
    // How much work waits.
    size_t Size() const {
        std::lock_guard lock(mutex_);
        return pending_.size();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace cs
