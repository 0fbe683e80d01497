#include "platform/core/routine.h"

#include <algorithm>
#include <exception>

#include "platform/core/component.h"
#include "platform/core/destroyed_call_check.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace cs {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        // The parent becomes current before control jumps to it, so its next wait resumes the
        // parent and not the finished child.
        if (p.record) p.record->current = p.continuation;
        return p.continuation;
    }
    // A root has no parent: control goes back to the resume call in Resume, which then sees
    // done().
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing is how the type is found. The exception ends here, so a nested routine that
        // throws lets its parent carry on as after a normal end.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine stopped on an exception: ") + e.what());
    } catch (...) {
        Log::Error("A routine stopped on an unknown exception");
    }
}

std::coroutine_handle<> Routine::Nest(RoutineRecord* record, std::coroutine_handle<> parent) noexcept {
    h_.promise().record = record;
    h_.promise().continuation = parent;
    if (record) record->current = h_;
    return h_;
}

namespace detail {
RoutineRecord* RecordOf(std::coroutine_handle<Routine::promise_type> h) {
    return h.promise().record;
}

void SetWait(RoutineRecord* r, WaitKind kind, double seconds) {
    if (!r) return;
    const Time& t = r->scheduler->time();
    r->scheduler->ChangeWait(r, kind);
    if (r->holdsCondition) r->condition = nullptr, r->holdsCondition = false;
    double until = 0;
    if (kind == WaitKind::ScaledSeconds) until = t.timeAsDouble() + seconds;
    if (kind == WaitKind::RealSeconds) until = t.unscaledTimeAsDouble() + seconds;
    if (kind == WaitKind::FixedStep) r->fixedStepTarget = t.fixedStepCount() + 1;
    r->scheduler->SetEntry(r, t.frameCount() + 1, until);
}
}  // namespace detail

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineRecord* r = detail::RecordOf(h);
    detail::SetWait(r, WaitKind::Condition, 0);
    if (r) r->condition = std::move(condition), r->holdsCondition = true;
}

RoutineScheduler::~RoutineScheduler() {
    for (const Entry& e : records_)
        if (e.record) e.record->root.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (routine.done()) return {};
    Routine::Handle h = routine.Release();
    RoutineRecord* r = &h.promise().own;
    h.promise().record = r;
    r->scheduler = this;
    r->owner = owner;
    r->root = h;
    r->current = h;
    r->serial = ++nextSerial_;
    r->slot = records_.size();
    records_.push_back({r});
    ++live_;
    if (owner) {
        r->ownerSlot = owner->routines_.size();
        owner->routines_.push_back(r);
    }
    const unsigned long long serial = r->serial;
    const size_t slot = r->slot;
    const size_t ownerSlot = r->ownerSlot;
    const unsigned epoch = owner ? owner->routineEpoch_ : 0;
    Resume(r);
    // Resume may have freed the record (the routine ended at once): check its slot.
    if (records_.size() <= slot || records_[slot].record != r) return {};
    return RoutineHandle(r, serial, ownerSlot, epoch);
}

void RoutineScheduler::Resume(RoutineRecord* r) {
    if (r->owner && DestroyedCallCheck::Enabled()) DestroyedCallCheck::Note(*r->owner, "a routine");
    ChangeWait(r, WaitKind::None);
    r->running = true;
    r->current.resume();
    r->running = false;
    if (!r->dead && r->root.done()) Detach(r);
    if (r->dead) Free(r);  // finished, or stopped while it ran
}

void RoutineScheduler::Kill(RoutineRecord* r) {
    if (r->dead) return;
    Detach(r);
    // A frame must not be destroyed while it executes, so a routine that stops itself is only
    // detached here; Resume frees it once control is back.
    if (!r->running) Free(r);
}

void RoutineScheduler::Detach(RoutineRecord* r) {
    ChangeWait(r, WaitKind::None);
    r->dead = true;
    --live_;
    if (Component* o = r->owner) {
        o->routines_[r->ownerSlot] = nullptr;
        ++o->routineHoles_;
        if (!stoppingAll_) SqueezeOwner(*o);
    }
}

// Keeps an owner's list at most half holes, so that ending a routine is constant time on average.
void RoutineScheduler::SqueezeOwner(Component& owner) {
    auto& v = owner.routines_;
    if (owner.routineHoles_ == v.size()) {
        // Handles of ended routines stay stale: a new record in the same place has another serial.
        v.clear();
        owner.routineHoles_ = 0;
        return;
    }
    if (owner.routineHoles_ <= 8 || 2 * owner.routineHoles_ <= v.size()) return;
    size_t w = 0;
    for (RoutineRecord* r : v) {
        if (!r) continue;
        r->ownerSlot = w;
        v[w++] = r;
    }
    v.resize(w);
    owner.routineHoles_ = 0;
    ++owner.routineEpoch_;
}

void RoutineScheduler::Free(RoutineRecord* r) {
    records_[r->slot].record = nullptr;
    ++holes_;
    r->root.destroy();  // the record lives in this frame: it is gone after this line
}

void RoutineScheduler::Stop(Component* owner, RoutineHandle h) {
    if (!h.record_ || !owner) return;
    // Only records still in the owner's list are alive, so the serial can be read safely.
    const auto& v = owner->routines_;
    if (h.epoch_ == owner->routineEpoch_) {
        if (h.ownerSlot_ < v.size() && v[h.ownerSlot_] == h.record_ && h.record_->serial == h.serial_)
            Kill(h.record_);
        return;
    }
    // The list was squeezed since the handle was made.
    for (RoutineRecord* r : v)
        if (r && r == h.record_ && r->serial == h.serial_) {
            Kill(r);
            return;
        }
}

void RoutineScheduler::StopAll(Component* owner) {
    // In start order; routines started meanwhile (by a frame's destructors) are left running.
    ++stoppingAll_;
    auto& v = owner->routines_;
    const size_t n = v.size();
    for (size_t i = 0; i < n && i < v.size(); ++i)
        if (RoutineRecord* r = v[i]) Kill(r);
    --stoppingAll_;
    if (!stoppingAll_) SqueezeOwner(*owner);
}

void RoutineScheduler::ResumeFrame() {
    ++iterating_;
    const long long frame = time_.frameCount();
    const double now = time_.timeAsDouble(), realNow = time_.unscaledTimeAsDouble();
    const size_t n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = records_[i];
        if (!e.record || frame < e.notBeforeFrame) continue;
        bool ready = false;
        switch (e.wait) {
            case WaitKind::Frame:
            case WaitKind::Condition:
                ready = true;  // a condition is asked below, once the routine is known to be waiting
                break;
            case WaitKind::ScaledSeconds:
                ready = now >= e.until;
                break;
            case WaitKind::RealSeconds:
                ready = realNow >= e.until;
                break;
            default:
                break;
        }
        if (!ready) continue;
        // Frames are separate heap blocks: when one is due, fetch the one a few places
        // ahead (the record and the frame's state just past it) so resuming it does not wait
        // on memory.
        if (i + 8 < n)
            if (const char* ahead = reinterpret_cast<const char*>(records_[i + 8].record)) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
                __builtin_prefetch(ahead + 128);
            }
        RoutineRecord* r = e.record;
        if (r->running) continue;
        if (r->wait == WaitKind::Condition && r->condition && !r->condition()) continue;
        // The condition itself may have stopped this routine.
        if (records_[i].record == r && !r->dead) Resume(r);
    }
    --iterating_;
    if (!iterating_) Compact();
}

void RoutineScheduler::ResumeFixedStep() {
    if (fixedWaiting_ == 0) return;
    ++iterating_;
    const long long step = time_.fixedStepCount();
    const size_t n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        if (records_[i].wait != WaitKind::FixedStep) continue;
        RoutineRecord* r = records_[i].record;
        if (!r || r->running || step < r->fixedStepTarget) continue;
        Resume(r);
    }
    --iterating_;
    if (!iterating_) Compact();
}

void RoutineScheduler::Compact() {
    if (holes_ == 0) return;
    size_t w = 0;
    for (const Entry& e : records_) {
        if (!e.record) continue;
        e.record->slot = w;
        records_[w++] = e;
    }
    records_.resize(w);
    holes_ = 0;
}

}  // namespace cs
