#pragma once
// Worker threads that run jobs once the pool's clock has reached each job's due time. The
// owner moves the clock (the engine's real time, once a frame), so "answers later" is measured
// in game frames, not wall time, and a run replays the same way. A job is taken up only after
// the first AdvanceTo that follows its Post, even when it is already due: work handed over
// during a frame starts at that frame's end, never at a moment that races the next frame. Jobs
// due together run in the order they were posted when the pool has one thread.
//
// Settle() blocks until every job due by the clock has finished: a host that calls it after a
// frame knows that whatever those jobs posted to the main-thread queue is there for the next
// frame's drain. It waits for work, never for an amount of time.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace cs {

class TimedWorkPool {
  public:
    explicit TimedWorkPool(size_t threads = 1);
    // Jobs not yet started are dropped; running ones finish first.
    ~TimedWorkPool();
    TimedWorkPool(const TimedWorkPool&) = delete;
    TimedWorkPool& operator=(const TimedWorkPool&) = delete;

    void Post(double due, std::function<void()> job);
    void AdvanceTo(double now);
    double now() const;
    void Settle();
    // Jobs waiting for their time or running.
    size_t Pending() const;
    bool OnWorkerThread() const;

  private:
    struct Job {
        double due;
        std::uint64_t seq;
        std::function<void()> fn;
    };
    void Run();
    // The first job released and due, or end.
    std::vector<Job>::iterator NextLocked();
    bool ReadyLocked() { return NextLocked() != jobs_.end(); }

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<Job> jobs_;  // kept sorted by (due, seq)
    std::vector<std::thread> threads_;
    double now_ = 0.0;
    std::uint64_t nextSeq_ = 0;
    std::uint64_t released_ = 0;  // jobs with a smaller sequence number may run
    size_t running_ = 0;
    bool stopping_ = false;
};

}  // namespace cs
