#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   Routine Blink(Image* img) {
//       for (;;) { img->enabled = !img->enabled; co_await WaitSeconds(0.5f); }
//   }
//   StartRoutine(Blink(img));
//
// A routine runs at once up to its first wait. Every wait resumes no earlier than the next
// frame (a fixed-step wait: right after the next fixed step). When the owner is disabled or
// destroyed the routine is stopped and its frame freed; it never resumes after that.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/coroutine.h"

namespace cs {

class Component;
class RoutineScheduler;
struct RoutineRecord;

struct RoutineRecord;

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    Routine() = default;
    // Takes over the other's frame, which is left empty.
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    // True once the routine has run to its end (or holds none).
    bool done() const { return !h_ || h_.done(); }
    // The coroutine frame, while this routine owns it.
    Handle handle() const { return h_; }
    // Gives up ownership of the frame (the scheduler takes it over).
    Handle Release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it nested: the caller resumes when it has finished.
    bool await_ready() const noexcept { return done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        return Nest(parent.promise().record, parent);
    }
    void await_resume() const noexcept {}

  private:
    explicit Routine(Handle h) : h_(h) {}
    std::coroutine_handle<> Nest(RoutineRecord* record, std::coroutine_handle<> parent) noexcept;
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

enum class WaitKind : unsigned char { None, Frame, ScaledSeconds, RealSeconds, FixedStep, Condition };

// Scheduling state of a started routine. It lives inside the frame of the routine that was
// started (the root of a nest), so resuming touches one allocation.
struct RoutineRecord {
    // Read on every resume: kept together at the front of the frame.
    RoutineScheduler* scheduler = nullptr;
    std::coroutine_handle<> current;  // innermost running routine of the nest
    WaitKind wait = WaitKind::None;   // also in the scheduler's entry, with the wait's times
    bool running = false;
    bool dead = false;
    bool holdsCondition = false;  // `condition` is set: spares a look at it on every wait
    // Read rarely.
    size_t slot = 0;
    size_t ownerSlot = 0;  // place in the owner's list
    Component* owner = nullptr;
    std::coroutine_handle<> root;
    long long fixedStepTarget = 0;
    unsigned long long serial = 0;
    std::function<bool()> condition;
};

struct Routine::promise_type {
    RoutineRecord own;                     // used when this routine is started as a root
    RoutineRecord* record = nullptr;       // the root's bookkeeping, shared by the whole nest
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
};

// Handle to a started routine, to stop it later; empty if it finished at once.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    bool operator==(const RoutineHandle&) const = default;

  private:
    friend class RoutineScheduler;
    RoutineHandle(RoutineRecord* r, unsigned long long serial, size_t ownerSlot, unsigned epoch)
        : record_(r), serial_(serial), ownerSlot_(ownerSlot), epoch_(epoch) {}
    RoutineRecord* record_ = nullptr;
    unsigned long long serial_ = 0;
    // Where the record sat in its owner's list, while the owner's list epoch is unchanged.
    size_t ownerSlot_ = 0;
    unsigned epoch_ = 0;
};

// --- waits -------------------------------------------------------------------------------
namespace detail {
RoutineRecord* RecordOf(std::coroutine_handle<Routine::promise_type> h);
void SetWait(RoutineRecord* r, WaitKind kind, double seconds);
}  // namespace detail

struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

struct NextFrame : WaitBase {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SetWait(detail::RecordOf(h), WaitKind::Frame, 0);
    }
};

// Seconds of the scaled game clock (frozen while the time scale is 0).
struct WaitSeconds : WaitBase {
    // Waits `s` seconds of game time.
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SetWait(detail::RecordOf(h), WaitKind::ScaledSeconds, seconds);
    }
};

// Seconds of real time, whatever the time scale.
struct WaitRealtime : WaitBase {
    // Waits `s` seconds of real time.
    explicit WaitRealtime(float s) : seconds(s) {}
    float seconds;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SetWait(detail::RecordOf(h), WaitKind::RealSeconds, seconds);
    }
};

struct NextFixedStep : WaitBase {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::SetWait(detail::RecordOf(h), WaitKind::FixedStep, 0);
    }
};

// Checked once a frame after the updates; does not wait at all when it already holds.
// A condition that captures owning values (a handle, a shared pointer) goes in a named wait:
//     WaitUntil loaded([op] { return op->isDone(); });
//     co_await loaded;
// g++ 12 destroys a temporary awaiter of `co_await WaitUntil(...)` twice, which releases its
// captures twice.
struct WaitUntil {
    // Waits until `c` holds, checked once a frame.
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

// --- scheduler ---------------------------------------------------------------------------
class Time;

class RoutineScheduler {
  public:
    // Resumes routines by the clocks of `time`.
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait; the handle is empty when it ended there.
    RoutineHandle Start(Component* owner, Routine routine);
    // Stops one routine of this owner; a stale or foreign handle does nothing.
    void Stop(Component* owner, RoutineHandle h);
    // Stops every routine of `owner`.
    void StopAll(Component* owner);

    void ResumeFrame();      // frame, seconds and condition waits
    void ResumeFixedStep();  // fixed-step waits, after each fixed step
    // How many routines are running.
    size_t Count() const { return live_; }
    // The clocks it resumes by.
    const Time& time() const { return time_; }

  private:
    friend void detail::SetWait(RoutineRecord* r, WaitKind kind, double seconds);
    // A stopped routine that runs on to its next wait is never counted: it is freed, not resumed.
    void ChangeWait(RoutineRecord* r, WaitKind kind) {
        if (!r->dead && r->wait == WaitKind::FixedStep) --fixedWaiting_;
        if (!r->dead && kind == WaitKind::FixedStep) ++fixedWaiting_;
        r->wait = kind;
    }
    // A new wait, the first frame it may end in and the time a seconds wait runs to. The entry
    // keeps its last wait while the routine runs (the pass skips running routines).
    void SetEntry(RoutineRecord* r, long long notBeforeFrame, double until) {
        records_[r->slot] = {r, notBeforeFrame, until, r->wait};
    }
    // What the frame pass needs to pass over a waiting routine, copied from its record: the pass
    // reads one array instead of every routine's frame.
    struct Entry {
        RoutineRecord* record = nullptr;  // null where a routine was freed
        long long notBeforeFrame = 0;
        double until = 0;  // time the seconds waits run to
        WaitKind wait = WaitKind::None;
    };
    void Resume(RoutineRecord* r);
    void Kill(RoutineRecord* r);
    void Detach(RoutineRecord* r);
    void Free(RoutineRecord* r);
    void Compact();
    void SqueezeOwner(Component& owner);

    const Time& time_;
    std::vector<Entry> records_;  // in start order
    unsigned long long nextSerial_ = 0;
    size_t live_ = 0;
    size_t holes_ = 0;
    size_t fixedWaiting_ = 0;  // routines waiting for the next fixed step
    int iterating_ = 0;
    int stoppingAll_ = 0;  // owners' lists keep their places while StopAll walks one
};

}  // namespace cs
