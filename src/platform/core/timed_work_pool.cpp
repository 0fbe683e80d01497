/*
 * Runs queued jobs against a clock that the owner moves. Post files each job by due time,
 * AdvanceTo raises both the clock and the release mark, and then either the worker threads in Run
 * or, inline, the AdvanceTo caller takes ready jobs through RunNextLocked. One mutex guards the
 * queue, the clock and the counters, and it is let go while a job runs, so a job can post more
 * work.
 */
#include "platform/core/timed_work_pool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace cs {

TimedWorkPool::Mode TimedWorkPool::DefaultMode() {
#ifdef __EMSCRIPTEN__
    return Mode::Inline;
#else
    const char* asked = std::getenv("CS_WORK_POOL");
    return asked && std::strcmp(asked, "inline") == 0 ? Mode::Inline : Mode::Threads;
#endif
}

TimedWorkPool::TimedWorkPool(size_t threads, Mode mode) : inline_(mode == Mode::Inline) {
    if (inline_) return;
    if (threads == 0) threads = 1;
    for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

TimedWorkPool::~TimedWorkPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    // The lock is released by now: workers need it to wake, see stopping_ and leave Run, or the
    // joins would never return.
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void TimedWorkPool::Post(double due, std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        Job j{due, nextSeq_++, std::move(job)};
        // The newest seq sorts after equal due times: with jobs due at 1, 2 and 2, another due at
        // 2 goes last.
        auto at = std::upper_bound(jobs_.begin(), jobs_.end(), j, [](const Job& a, const Job& b) {
            return a.due < b.due || (a.due == b.due && a.seq < b.seq);
        });
        jobs_.insert(at, std::move(j));
    }
    // No wake-up: a job is released only by the next AdvanceTo.
}

void TimedWorkPool::AdvanceTo(double now) {
    bool ready = false;
    {
        std::lock_guard lock(mutex_);
        if (now > now_) now_ = now;
        // After three posts this is 3, so jobs 0 to 2 may run; one posted later gets 3 and waits
        // for the next call.
        released_ = nextSeq_;
        ready = ReadyLocked();
    }
    if (inline_) {
        RunDueInline();
    } else if (ready) {
        wake_.notify_all();  // waking the workers every frame when nothing is due costs more than the jobs
    }
}

void TimedWorkPool::RunDueInline() {
    std::unique_lock lock(mutex_);
    if (runningInline_) return;  // a job that moves the clock: the outer loop takes the rest
    runningInline_ = true;
    while (ReadyLocked()) RunNextLocked(lock);
    runningInline_ = false;
}

void TimedWorkPool::RunNextLocked(std::unique_lock<std::mutex>& lock) {
    auto next = NextLocked();
    Job job = std::move(*next);
    jobs_.erase(next);
    // Counted before the unlock, so Settle and Pending still see a job that has left the queue.
    ++running_;
    lock.unlock();
    job.fn();
    job.fn = nullptr;  // captured state goes before the job counts as finished
    lock.lock();
    --running_;
}

double TimedWorkPool::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

std::vector<TimedWorkPool::Job>::iterator TimedWorkPool::NextLocked() {
    for (auto it = jobs_.begin(); it != jobs_.end() && it->due <= now_; ++it)
        if (it->seq < released_) return it;
    return jobs_.end();
}

void TimedWorkPool::Settle() {
    if (inline_) return;           // AdvanceTo has run everything due
    if (OnWorkerThread()) return;  // a job cannot wait for itself
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return stopping_ || (!ReadyLocked() && running_ == 0); });
}

size_t TimedWorkPool::Pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size() + running_;
}

bool TimedWorkPool::OnWorkerThread() const {
    if (inline_) {
        std::lock_guard lock(mutex_);
        return runningInline_;
    }
    const auto me = std::this_thread::get_id();
    return std::any_of(threads_.begin(), threads_.end(),
                       [me](const std::thread& t) { return t.get_id() == me; });
}

void TimedWorkPool::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || ReadyLocked(); });
        if (stopping_) break;
        RunNextLocked(lock);
        // With several workers, the one that finishes last wakes Settle.
        if (!ReadyLocked() && running_ == 0) idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace cs
