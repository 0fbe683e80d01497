#pragma once
// The last actions of a run, numbered, for the failure report. Read by the watchdog's thread too.
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace cs::monkey {

class ActionHistory {
  public:
    explicit ActionHistory(std::size_t keep = 20) : keep_(keep) {}

    void Add(long long number, std::string line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::to_string(number) + ": " + std::move(line));
        if (lines_.size() > keep_) lines_.pop_front();
    }
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return {lines_.begin(), lines_.end()};
    }

  private:
    std::size_t keep_;
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
};

}  // namespace cs::monkey
