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
//
// Inline mode has no threads: AdvanceTo itself runs the jobs it releases, on the caller's
// thread, in the order one worker thread would take them up, so a run reaches the same jobs at
// the same frames (a target without threads, the web build, always uses it).
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace cs {

class TimedWorkPool {
  public:
    enum class Mode { Threads, Inline };
    // Inline where the target has no threads, or when CS_WORK_POOL=inline (tests run both ways).
    static Mode DefaultMode();

    // A pool of `threads` workers (none in inline mode) with its clock at 0.
    explicit TimedWorkPool(size_t threads = 1, Mode mode = DefaultMode());
    // Jobs not yet started are dropped; running ones finish first.
    ~TimedWorkPool();
    TimedWorkPool(const TimedWorkPool&) = delete;
    TimedWorkPool& operator=(const TimedWorkPool&) = delete;

    // Queues `job` to run once the clock reaches `due`; taken up no sooner than the next AdvanceTo.
    void Post(double due, std::function<void()> job);
    // Moves the clock to `now` (never back) and releases the jobs posted so far; inline, runs those due.
    void AdvanceTo(double now);
    // The pool's clock.
    double now() const;
    // Blocks until every released job that is due has finished (see above).
    void Settle();
    // Jobs waiting for their time or running.
    size_t Pending() const;
    // Whether the caller is one of the pool's workers (or, inline, inside a job).
    bool OnWorkerThread() const;

  private:
    struct Job {
        double due;
        std::uint64_t seq;
        std::function<void()> fn;
    };
    void Run();
    void RunDueInline();
    // Takes the first ready job and runs it with the lock released.
    void RunNextLocked(std::unique_lock<std::mutex>& lock);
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
    bool inline_ = false;
    bool runningInline_ = false;  // an inline job is running (it counts as the worker thread)
};

}  // namespace cs
