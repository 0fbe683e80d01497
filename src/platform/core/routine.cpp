#include "platform/core/routine.h"

#include <algorithm>
#include <exception>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace cs {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.record) p.record->current = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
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
RoutineRecord* RecordOf(std::coroutine_handle<Routine::promise_type> h) { return h.promise().record; }

void SetWait(RoutineRecord* r, WaitKind kind, double seconds) {
    if (!r) return;
    const Time& t = r->scheduler->time();
    r->wait = kind;
    r->notBeforeFrame = t.frameCount() + 1;
    r->condition = nullptr;
    if (kind == WaitKind::ScaledSeconds) r->until = t.timeAsDouble() + seconds;
    if (kind == WaitKind::RealSeconds) r->until = t.unscaledTimeAsDouble() + seconds;
    if (kind == WaitKind::FixedStep) r->fixedStepTarget = t.fixedStepCount() + 1;
}
}  // namespace detail

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineRecord* r = detail::RecordOf(h);
    detail::SetWait(r, WaitKind::Condition, 0);
    if (r) r->condition = std::move(condition);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& r : records_) r->root = Routine();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (routine.done()) return {};
    auto rec = std::make_unique<RoutineRecord>();
    RoutineRecord* r = rec.get();
    r->scheduler = this;
    r->owner = owner;
    r->root = std::move(routine);
    r->root.handle().promise().record = r;
    r->current = r->root.handle();
    records_.push_back(std::move(rec));
    const unsigned long long serial = ++nextSerial_;
    serials_.push_back(serial);
    ++live_;
    if (owner) owner->routines_.push_back(r);
    Resume(r);
    if (r->dead) return {};
    return RoutineHandle(r, serial);
}

void RoutineScheduler::Resume(RoutineRecord* r) {
    r->wait = WaitKind::None;
    r->running = true;
    r->current.resume();
    r->running = false;
    if (!r->dead && r->root.done()) Kill(r);
    if (r->dead) r->root = Routine();  // stopped while it ran: free the frame now
}

void RoutineScheduler::Kill(RoutineRecord* r) {
    if (r->dead) return;
    r->dead = true;
    --live_;
    ++deadCount_;
    if (r->owner) {
        auto& v = r->owner->routines_;
        v.erase(std::remove(v.begin(), v.end(), r), v.end());
    }
    r->condition = nullptr;
    if (!r->running) r->root = Routine();
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (!h.record_) return;
    // The record may have been freed and its address reused: check the serial.
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i].get() == h.record_ && serials_[i] == h.serial_) {
            Kill(h.record_);
            return;
        }
}

void RoutineScheduler::StopAll(Component* owner) {
    auto list = owner->routines_;  // Kill edits the owner's list
    for (RoutineRecord* r : list) Kill(r);
}

void RoutineScheduler::ResumeFrame() {
    ++iterating_;
    const long long frame = time_.frameCount();
    const double now = time_.timeAsDouble(), realNow = time_.unscaledTimeAsDouble();
    const size_t n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineRecord* r = records_[i].get();
        if (r->dead || r->running || frame < r->notBeforeFrame) continue;
        bool ready = false;
        switch (r->wait) {
            case WaitKind::Frame: ready = true; break;
            case WaitKind::ScaledSeconds: ready = now >= r->until; break;
            case WaitKind::RealSeconds: ready = realNow >= r->until; break;
            case WaitKind::Condition: ready = !r->condition || r->condition(); break;
            default: break;
        }
        if (ready && !r->dead) Resume(r);
    }
    --iterating_;
    if (!iterating_) Compact();
}

void RoutineScheduler::ResumeFixedStep() {
    ++iterating_;
    const long long step = time_.fixedStepCount();
    const size_t n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineRecord* r = records_[i].get();
        if (r->dead || r->running || r->wait != WaitKind::FixedStep || step < r->fixedStepTarget) continue;
        Resume(r);
    }
    --iterating_;
    if (!iterating_) Compact();
}

// Dead records are only bookkeeping (their frames are already freed); sweep them in bulk.
void RoutineScheduler::Compact() {
    if (deadCount_ == 0) return;
    size_t w = 0;
    for (size_t i = 0; i < records_.size(); ++i) {
        if (records_[i]->dead && !records_[i]->running) continue;
        if (w != i) {
            records_[w] = std::move(records_[i]);
            serials_[w] = serials_[i];
        }
        ++w;
    }
    records_.resize(w);
    serials_.resize(w);
    deadCount_ = 0;
    for (auto& r : records_)
        if (r->dead) ++deadCount_;
}

}  // namespace cs
