/*
 * Runs tweens and sequences held in pooled slots, addressed through handles made of an index and a
 * generation. Each frame LateTick reads both engine clocks and Advance walks the slots: simple
 * float tweens go through FloatFast, the rest through Step, which maps elapsed time to a pass and
 * a progress, then writes a value through the channel or drives a sequence's items. Channels and
 * callbacks may create or kill tweens, so Release only marks a slot dead while advancing_ is above
 * zero, and FreeDead recycles it once the outermost pass ends. Sequences must be filled before
 * they start.
 */
#include "platform/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/tween/tween_link.h"

namespace cs {
namespace {
// Frame times are floats summed in doubles: a tween whose end lies within this of the clock
// has reached it (otherwise three 0.1 s frames would fall short of a 0.3 s tween).
constexpr double kEpsilon = 1e-6;

// Weighted form, so that e = 1 gives exactly b; a + e * (b - a) could miss it by a rounding error.
float Lerp(float a, float b, float e) {
    return (1.f - e) * a + e * b;
}
}  // namespace

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {}
TweenSystem::~TweenSystem() = default;

void TweenSystem::LateTick() {
    Advance(engine_.time().timeAsDouble(), engine_.time().unscaledTimeAsDouble());
}

void TweenSystem::Advance(double scaledNow, double realNow) {
    now_[0] = scaledNow;
    now_[1] = realNow;
    // A depth count, not a flag: a callback may call Kill, which raises it again, and only the
    // outermost level may free slots.
    ++advancing_;
    // Tweens made by callbacks during this pass get slots past n (or reused ones): they start
    // at elapsed 0 either now or next frame, which writes the same values.
    const std::uint32_t n = count_;
    for (std::uint32_t base = 0; base < n; base += kChunk) {
        // Chunks are allocated one by one, so this reference stays valid when a callback creates a
        // tween and chunks_ grows.
        Chunk& ch = *chunks_[base >> kChunkBits];
        const std::uint32_t m = std::min(kChunk, n - base);
        for (std::uint32_t j = 0; j < m; ++j) {
            Core& k = ch.core[j];
            if (k.state != State::Running) continue;
            const double now = (k.flags & Real) ? realNow : scaledNow;
            // A guarded tween takes the short way too while nothing was destroyed since its check.
            if (k.kind == TweenValueKind::Float && (k.flags & (IsSequence | Started)) == Started &&
                (!(k.flags & Guarded) || k.clearAt == engine_.destroyGeneration()) && k.duration > 0.f &&
                FloatFast(k, now - k.startAt))
                continue;
            Step(base + j, now);
        }
    }
    if (--advancing_ == 0) FreeDead();
}

// Reuses the most recently freed slot, or else takes a new one at the end, adding a chunk when
// count_ reaches a multiple of kChunk. Existing slots do not move, so Core and Cold references
// survive an allocation.
std::uint32_t TweenSystem::Allocate() {
    if (freeHead_ >= 0) {
        const auto i = static_cast<std::uint32_t>(freeHead_);
        freeHead_ = cold(i).nextFree;
        cold(i).nextFree = -1;
        return i;
    }
    if ((count_ & (kChunk - 1)) == 0) chunks_.push_back(std::make_unique<Chunk>());
    return count_++;
}

// The generation tells a handle's own tween from a later one in the same slot. Nested tweens count
// as alive; dead ones waiting to be freed do not.
bool TweenSystem::Alive(std::uint32_t i, std::uint32_t gen) const {
    if (i >= count_) return false;
    const State s = core(i).state;
    return cold(i).generation == gen && (s == State::Running || s == State::Nested);
}

std::uint32_t TweenSystem::Root(std::uint32_t i) const {
    while (cold(i).parent >= 0) i = static_cast<std::uint32_t>(cold(i).parent);
    return i;
}

// The tween runs from this moment, on the scaled clock, with one pass and the default ease. With
// fromGetter, from is only a placeholder until StartIfNeeded reads the real value.
Tween TweenSystem::Create(TweenValueKind kind, TweenChannel channel, TweenValue from, TweenValue to,
                          bool fromGetter, float duration, const Object* target) {
    const std::uint32_t i = Allocate();
    Core& k = core(i);
    Cold& c = cold(i);
    k.state = State::Running;
    k.kind = kind;
    k.channel = std::move(channel);
    k.from = from;
    k.to = to;
    k.flags = fromGetter ? FromGetter : 0;
    k.clearAt = 0;
    SetDuration(i, duration);
    k.loops = 1;
    k.ease = Ease::Default;
    k.loopType = LoopType::Restart;
    // Both clocks are recorded, so a later SetTimeMode can still count from the moment of
    // creation.
    c.created[0] = engine_.time().timeAsDouble();
    c.created[1] = engine_.time().unscaledTimeAsDouble();
    c.delay = 0;
    k.startAt = c.created[0];
    if (target) {
        c.target = target->anchor();
        k.flags |= Guarded;
    }
    ++active_;
    return Tween(this, i, c.generation);
}

// A sequence is a tween without a channel whose value is its playhead. Its duration is 0 until Add
// or AppendInterval lengthens it.
Sequence TweenSystem::CreateSequence() {
    Tween t = Create(TweenValueKind::None, {}, {}, {}, false, 0.f);
    core(t.index_).flags |= IsSequence;
    cold(t.index_).seq = std::make_unique<SequenceData>();
    return Sequence(this, t.index_, t.gen_);
}

// Must run after each change of the delay or the Real flag, since startAt is derived from both.
// Created at 10 s with a 2 s delay, a tween starts at 12 s.
void TweenSystem::RefreshStart(std::uint32_t i) {
    Core& k = core(i);
    k.startAt = cold(i).created[(k.flags & Real) ? 1 : 0] + cold(i).delay;
}

TweenSystem::Position TweenSystem::Map(double t, float duration, std::int32_t loops, LoopType type) {
    return Map(t, duration, duration > 0.f ? 1.0 / duration : 0.0, loops, type);
}

// Turns elapsed time into a pass number and a progress within it. With duration 2, 3 loops and
// Yoyo, t = 2.5 is 1.25 passes: pass 1 runs backwards, so p is 0.75. At t = 6 it is finished on
// pass 2 with p = 1; with 2 loops it would finish on pass 1 with p = 0.
TweenSystem::Position TweenSystem::Map(double t, float duration, double perSecond, std::int32_t loops,
                                       LoopType type) {
    Position r;
    double frac = 0;
    if (t < 0) t = 0;
    // A zero duration is finished at once, even when loops is negative; other endless tweens do
    // not finish here.
    if (duration <= 0.f || (loops > 0 && t >= static_cast<double>(duration) * loops - kEpsilon)) {
        r.finished = true;
        r.pass = loops > 0 ? loops - 1 : 0;
        frac = 1;
    } else {
        const double passes = t * perSecond;
        r.pass = static_cast<long long>(passes);  // t >= 0: truncation is floor
        frac = std::min(passes - static_cast<double>(r.pass), 1.0);
    }
    const bool backwards = type == LoopType::Yoyo && (r.pass & 1);
    r.p = static_cast<float>(backwards ? 1.0 - frac : frac);
    return r;
}

// Zero, negative, infinite and NaN durations become 0, which Map treats as finished. perSecond
// must change together with duration, because Map and FloatFast multiply by it instead of
// dividing.
void TweenSystem::SetDuration(std::uint32_t i, double d) {
    Core& k = core(i);
    k.duration = d > 0 && std::isfinite(d) ? static_cast<float>(d) : 0.f;
    k.perSecond = k.duration > 0.f ? 1.0 / k.duration : 0.0;
}

// Reads the start value on the first step after the delay, so changes made to the property while
// waiting are taken into account. The getter is foreign code and may kill the tween, so callers
// check the state again afterwards.
void TweenSystem::StartIfNeeded(std::uint32_t i) {
    Core& k = core(i);
    if (k.flags & Started) return;
    k.flags |= Started;
    if ((k.flags & FromGetter) && k.channel) k.channel(false, k.from);
}

// Tells whether the target or the link is gone or going. A clean result is stored with the
// engine's destroy generation, so the objects are looked at again only after that number changes.
bool TweenSystem::Doomed(std::uint32_t i) {
    Core& k = core(i);
    const std::uint64_t now = engine_.destroyGeneration();
    if (k.clearAt == now) return false;
    const Cold& c = cold(i);
    for (const Anchor* a : {c.target.get(), c.link.get()}) {
        if (!a) continue;
        if (!a->object || IsDoomed(*a->object)) return true;
    }
    k.clearAt = now;
    return false;
}

// The common case, a running float tween inside its passes, without the general machinery.
inline bool TweenSystem::FloatFast(Core& k, double t) {
    // A negative time or the final step is left to Step, which handles the delay and the finish;
    // nothing has been written at this point.
    if (t < 0 || (k.loops > 0 && t >= static_cast<double>(k.duration) * k.loops - kEpsilon)) return false;
    const double passes = t * k.perSecond;
    const auto pass = static_cast<long long>(passes);
    const double frac = std::min(passes - static_cast<double>(pass), 1.0);
    const bool backwards = k.loopType == LoopType::Yoyo && (pass & 1);
    const float e = EaseProgress(k.ease, static_cast<float>(backwards ? 1.0 - frac : frac));
    TweenValue v;
    v.x = Lerp(k.from.x, k.to.x, e);
    // Each finished pass shifts the range by its full length: from 0 to 10, halfway through pass 1
    // with a linear ease, gives 5 + 10 = 15.
    if (k.loopType == LoopType::Incremental) v.x += static_cast<float>(pass) * (k.to.x - k.from.x);
    if (k.flags & Snap) v.x = std::round(v.x);
    k.channel(true, v);
    return true;
}

void TweenSystem::Step(std::uint32_t i, double now) {
    Core& k = core(i);
    const double t = now - k.startAt;
    if (t < 0) return;  // waiting out its delay
    // Checked before StartIfNeeded and Apply, since both call into the channel, which may use the
    // object.
    if ((k.flags & Guarded) && Doomed(i)) {
        Release(i);
        return;
    }
    StartIfNeeded(i);
    // The getter may have killed this tween, and then no value may be written.
    if (k.state != State::Running) return;
    const Position pos = Map(t, k);
    if (k.flags & IsSequence) {
        if (!StepSequence(i, pos)) return;
    } else {
        Apply(i, pos);
    }
    // The state is read again because the setter may have killed the tween; Finish would otherwise
    // run the completion callback of a killed one.
    if (pos.finished && k.state == State::Running) Finish(i);
}

// Writes the value for one position through the channel. Progress is eased first; Incremental then
// adds one whole from-to distance for each pass already done.
void TweenSystem::Apply(std::uint32_t i, Position pos) {
    Core& k = core(i);
    if (k.kind == TweenValueKind::None || !k.channel) return;
    const float e = EaseProgress(k.ease, pos.p);
    const float inc = k.loopType == LoopType::Incremental ? static_cast<float>(pos.pass) : 0.f;
    TweenValue v;
    switch (k.kind) {
        case TweenValueKind::Float:
            v.x = Lerp(k.from.x, k.to.x, e) + inc * (k.to.x - k.from.x);
            if (k.flags & Snap) v.x = std::round(v.x);
            break;
        // Computed in double, since float holds whole numbers exactly only up to 2^24, then
        // rounded to nearest: 10 to 20 at e = 0.26 is 12.6 and gives 13.
        case TweenValueKind::Int: {
            const double a = static_cast<double>(k.from.AsInt()), b = static_cast<double>(k.to.AsInt());
            const double d = a + (b - a) * static_cast<double>(e) + static_cast<double>(inc) * (b - a);
            v = TweenValue::OfInt(std::llround(d));
            break;
        }
        case TweenValueKind::Vec3:
            v.x = Lerp(k.from.x, k.to.x, e) + inc * (k.to.x - k.from.x);
            v.y = Lerp(k.from.y, k.to.y, e) + inc * (k.to.y - k.from.y);
            v.z = Lerp(k.from.z, k.to.z, e) + inc * (k.to.z - k.from.z);
            if (k.flags & Snap) {
                v.x = std::round(v.x);
                v.y = std::round(v.y);
                v.z = std::round(v.z);
            }
            break;
        case TweenValueKind::Quat: {
            // The glm constructor takes w first, while TweenValue is filled in x, y, z, w order
            // below.
            const glm::quat a(k.from.w, k.from.x, k.from.y, k.from.z), b(k.to.w, k.to.x, k.to.y, k.to.z);
            // At the ends a and b are passed on as they are, without slerp's rounding or its
            // possible change of sign.
            const glm::quat q = e <= 0.f ? a : e >= 1.f ? b : glm::slerp(a, b, e);
            v = {q.x, q.y, q.z, q.w};
            break;
        }
        case TweenValueKind::None:
            return;
    }
    k.channel(true, v);
}

// Moves the playhead to pos, first closing the previous pass if a new one has begun. Returns false
// when the sequence stopped running on the way, and the caller must then leave it alone.
bool TweenSystem::StepSequence(std::uint32_t i, Position pos) {
    Core& k = core(i);
    SequenceData& s = *cold(i).seq;
    const double span = k.duration;
    const bool yoyo = k.loopType == LoopType::Yoyo;
    if (pos.pass != s.pass) {
        // Close the pass that ended at its far end (the first pass too, when the first frame
        // already lies beyond it). A frame spanning several passes runs the items of one.
        const long long ended = s.pass >= 0 ? s.pass : (pos.pass > 0 ? 0 : -1);
        if (ended >= 0) {
            const bool wasForward = !(yoyo && (ended & 1));
            if (!DriveSequence(i, wasForward ? span : 0.0, wasForward)) return false;
        }
        s.pass = pos.pass;
        // Lets callbacks run again in the new pass. Yoyo skips the rewind below, as its next pass
        // begins where the last one ended.
        for (Entry& e : s.entries) e.fired = false;
        if (!yoyo) {
            // A new pass from the start: rewind, latest first, so that of several tweens on one
            // property the earliest one's start value is what stays.
            for (size_t n = s.entries.size(); n-- > 0;) {
                Entry& e = s.entries[n];
                if (e.slot < 0 || e.side < 0) continue;
                e.side = -1;
                const auto c = static_cast<std::uint32_t>(e.slot);
                // These arguments give progress 0 of pass 0, which is the item's start value
                // whatever its own loops are.
                if (Alive(c, e.generation) && (core(c).flags & Started))
                    Apply(c, Map(0, 1.f, 1, LoopType::Restart));
                if (k.state != State::Running) return false;
            }
        }
    }
    const bool forward = !(yoyo && (pos.pass & 1));
    return DriveSequence(i, static_cast<double>(pos.p) * span, forward);
}

// Brings the items to playhead time t, in seconds from the start of the sequence. Backward passes
// visit them in reverse, so where tweens share a property the earlier one writes last. Each item's
// side records where the playhead last was: -1 before it, 0 inside, 1 past its end. Returns false
// as soon as the sequence is no longer running.
bool TweenSystem::DriveSequence(std::uint32_t i, double t, bool forward) {
    const Core& k = core(i);
    std::vector<Entry>& entries = cold(i).seq->entries;  // fixed once the sequence has started
    const size_t n = entries.size();
    for (size_t step = 0; step < n; ++step) {
        Entry& e = entries[forward ? step : n - 1 - step];
        const double local = t - e.at;
        if (e.slot < 0) {
            // Callbacks run on forward passes only, once per pass. fired is set before the call,
            // so a nested run of this sequence cannot repeat it.
            if (e.callback && forward && !e.fired && local >= -kEpsilon) {
                e.fired = true;
                if (!e.callback.owner ||
                    (e.callback.owner->object && !e.callback.owner->object->IsPendingDestroy()))
                    e.callback.fn();
                // The callback may have killed the sequence. Its entries are still valid here,
                // because freeing waits until advancing_ is back to zero.
                if (k.state != State::Running) return false;
            }
            continue;
        }
        const auto c = static_cast<std::uint32_t>(e.slot);
        if (!Alive(c, e.generation)) continue;
        // One item with a lost target or link ends the whole sequence, without its completion
        // callback.
        if ((core(c).flags & Guarded) && Doomed(c)) {
            Release(i);
            return false;
        }
        const Core& ck = core(c);
        // An item placed at 1 s with a 0.5 s delay is 0.5 s into its own run when the playhead is
        // at 2 s.
        const double ct = local - cold(c).delay;
        const double body = ck.loops > 0 ? static_cast<double>(ck.duration) * ck.loops : ck.duration;
        if (ct < 0) {
            // The playhead went back past the item's start, so the start value is restored, once;
            // side then keeps later frames from writing it again.
            if (e.side >= 0 && (ck.flags & Started)) Apply(c, Map(0, 1.f, 1, LoopType::Restart));
            e.side = -1;
            if (k.state != State::Running) return false;
            continue;
        }
        StartIfNeeded(c);
        if (k.state != State::Running) return false;
        if (ct < body - kEpsilon) {
            Apply(c, Map(ct, ck));
            e.side = 0;
        } else if (e.side != 1) {
            Apply(c, Map(body, ck));
            e.side = 1;
            if (k.state != State::Running) return false;
            if (forward && !e.fired) {
                e.fired = true;
                // Called in place, not moved out as in Finish, because the next forward pass of a
                // looping sequence runs it again.
                Callback& cb = cold(c).onComplete;
                if (cb && (!cb.owner || (cb.owner->object && !cb.owner->object->IsPendingDestroy()))) cb.fn();
            }
        }
        if (k.state != State::Running) return false;
    }
    return true;
}

// The callback is taken out before the release, so when it runs its own tween's handle is already
// inactive. An endless tween gets here only through a zero duration and has no completion to
// report.
void TweenSystem::Finish(std::uint32_t i) {
    Callback cb = std::move(cold(i).onComplete);
    const bool endless = core(i).loops < 0;
    Release(i);
    if (!endless) RunCallback(std::move(cb));
}

void TweenSystem::RunCallback(Callback cb) {
    if (!cb) return;
    // An owner that is destroyed or about to be silences the callback; without an owner it runs
    // unconditionally.
    if (cb.owner && (!cb.owner->object || cb.owner->object->IsPendingDestroy())) return;
    cb.fn();
}

// Ends a tween without writing a value or running a callback. Raising the generation makes every
// handle to it stale at once, and a second call does nothing. active_ drops only for Running
// tweens, as Add already took nested ones off the count.
void TweenSystem::Release(std::uint32_t i) {
    Core& k = core(i);
    if (k.state != State::Running && k.state != State::Nested) return;
    if (k.state == State::Running) --active_;
    k.state = State::Dead;
    Cold& c = cold(i);
    ++c.generation;
    if (c.seq)
        for (Entry& e : c.seq->entries)
            if (e.slot >= 0 && Alive(static_cast<std::uint32_t>(e.slot), e.generation))
                Release(static_cast<std::uint32_t>(e.slot));
    // Queued after the items: outside a pass each item's Release frees at once, and a parent
    // already in dead_ would lose the entries being walked.
    dead_.push_back(i);
    if (advancing_ == 0) FreeDead();
}

// Destroys the closures, lets go of the anchors and puts the slots on the free list. The
// generation is kept, so old handles stay stale after the slot is reused.
void TweenSystem::FreeDead() {
    while (!dead_.empty()) {
        const std::uint32_t i = dead_.back();
        dead_.pop_back();
        Core& k = core(i);
        Cold& c = cold(i);
        k.channel.Reset();
        k.state = State::Free;
        k.flags = 0;
        k.kind = TweenValueKind::None;
        c.parent = -1;
        c.delay = 0;
        c.target.reset();
        c.link.reset();
        c.onComplete = Callback{};
        c.seq.reset();
        c.nextFree = freeHead_;
        freeHead_ = static_cast<std::int32_t>(i);
    }
}

// Killing a nested tween kills the whole sequence that holds it. With complete, the end value is
// written and, unless the tween is endless, its callback runs.
void TweenSystem::Kill(std::uint32_t i, bool complete) {
    i = Root(i);
    Core& k = core(i);
    if (k.state != State::Running) return;
    // Keeps the slot and the reference k usable while the channel and callbacks below run, even if
    // they kill this same tween.
    ++advancing_;
    if (complete) {
        StartIfNeeded(i);
        Position end;
        if (k.loops >= 0) {
            // Infinite time gives the last pass at its end, so a Yoyo with 2 loops ends on its
            // start value.
            end = Map(std::numeric_limits<double>::infinity(), k);
        } else {
            // Endless: to the far end of the pass it is in; there is no completion to run.
            const Position now = Map(Now(k) - k.startAt, k);
            end.pass = now.pass;
            end.p = (k.loopType == LoopType::Yoyo && (now.pass & 1)) ? 0.f : 1.f;
        }
        bool alive = k.state == State::Running;
        if (alive && (k.flags & IsSequence))
            alive = StepSequence(i, end);
        else if (alive)
            Apply(i, end);
        if (k.state == State::Running) {
            if (k.loops >= 0)
                Finish(i);
            else
                Release(i);
        }
    } else {
        Release(i);
    }
    if (--advancing_ == 0) FreeDead();
}

// Matches the target only, not the link. Nested tweens are passed over, so a sequence is found by
// its own target and counts as one.
int TweenSystem::KillTweensOf(const Object& target, bool complete) {
    int killed = 0;
    // Without this a slot freed by one kill could be reused by a callback and met again in the
    // same walk.
    ++advancing_;
    for (std::uint32_t i = 0; i < count_; ++i)
        if (core(i).state == State::Running && cold(i).target == target.anchor()) {
            Kill(i, complete);
            ++killed;
        }
    if (--advancing_ == 0) FreeDead();
    return killed;
}

// No end values and no callbacks; nested tweens go with the sequence that holds them.
void TweenSystem::KillAll() {
    ++advancing_;
    for (std::uint32_t i = 0; i < count_; ++i)
        if (core(i).state == State::Running) Release(i);
    if (--advancing_ == 0) FreeDead();
}

// --- handles -----------------------------------------------------------------------------

bool Tween::IsActive() const {
    // The setters below test this first, so calls on an empty or ended handle have no effect and
    // still chain.
    return sys_ && sys_->Alive(index_, gen_);
}

void Tween::Kill(bool complete) {
    if (IsActive()) sys_->Kill(index_, complete);
}

Tween& Tween::SetEase(Ease ease) {
    if (IsActive()) sys_->core(index_).ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (!IsActive()) return *this;
    auto& k = sys_->core(index_);
    // Any negative count means endless, and 0 becomes 1.
    k.loops = count < 0 ? -1 : std::max(count, 1);
    k.loopType = type;
    return *this;
}

// Counted from creation, not from this call: for a tween created at 10 s, a 2 s delay set at 11 s
// ends at 12 s. Negative and non-finite values mean no delay.
Tween& Tween::SetDelay(float seconds) {
    if (!IsActive()) return *this;
    sys_->cold(index_).delay = seconds > 0.f && std::isfinite(seconds) ? seconds : 0.f;
    sys_->RefreshStart(index_);
    return *this;
}

Tween& Tween::SetTimeMode(TimeMode mode) {
    if (!IsActive()) return *this;
    auto& k = sys_->core(index_);
    if (mode == TimeMode::Real)
        k.flags |= TweenSystem::Real;
    else
        k.flags &= static_cast<std::uint8_t>(~TweenSystem::Real);
    // The two clocks differ, so a start taken from the other one would put the tween at a wrong
    // position.
    sys_->RefreshStart(index_);
    return *this;
}

Tween& Tween::SetSnapping(bool snap) {
    if (!IsActive()) return *this;
    auto& k = sys_->core(index_);
    if (snap)
        k.flags |= TweenSystem::Snap;
    else
        k.flags &= static_cast<std::uint8_t>(~TweenSystem::Snap);
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (!IsActive()) return *this;
    sys_->cold(index_).target = target.anchor();
    sys_->core(index_).flags |= TweenSystem::Guarded;
    // The stored check was made for the former anchor and says nothing about the new one.
    sys_->core(index_).clearAt = 0;
    return *this;
}

// Works in two ways: the TweenLink component kills the tween when the object is disabled or
// destroyed, and the anchor lets Doomed notice a lost object on its own.
Tween& Tween::SetLink(GameObject& go) {
    if (!IsActive()) return *this;
    sys_->cold(index_).link = go.anchor();
    sys_->core(index_).flags |= TweenSystem::Guarded;
    sys_->core(index_).clearAt = 0;
    TweenLink* link = go.GetComponent<TweenLink>();
    if (!link) link = &go.AddComponent<TweenLink>(*sys_);
    link->Track(index_, gen_);
    return *this;
}

Tween& Tween::OnComplete(TweenCallback fn) {
    if (IsActive()) sys_->cold(index_).onComplete = {std::move(fn), nullptr};
    return *this;
}

// Replaces any earlier callback. The anchor lets the tween notice that the owner is gone and skip
// the call.
Tween& Tween::OnComplete(const Object& owner, TweenCallback fn) {
    if (IsActive()) sys_->cold(index_).onComplete = {std::move(fn), owner.anchor()};
    return *this;
}

// Length of one pass, without delay or loops; for a sequence, its whole span.
float Tween::duration() const {
    return IsActive() ? sys_->core(index_).duration : 0.f;
}

// Takes over a tween that has not started and places it at the given second; a refusal changes
// nothing and is logged. The handle is tested first, because its index means nothing for an ended
// tween or in another system.
bool Sequence::Add(double at, Tween t) {
    if (!IsActive()) return false;
    TweenSystem& s = *sys_;
    const char* refusal = nullptr;
    if (!t.IsActive() || t.sys_ != sys_)
        refusal = "it has ended or belongs to another engine";
    else if (t.index_ == index_)
        refusal = "a sequence cannot hold itself";
    else if (s.core(t.index_).flags & TweenSystem::IsSequence)
        refusal = "sequences do not nest";
    else if (s.core(t.index_).state != TweenSystem::State::Running ||
             (s.core(t.index_).flags & TweenSystem::Started))
        refusal = "it has already started or belongs to another sequence";
    else if (s.core(index_).flags & TweenSystem::Started)
        refusal = "the sequence has already started";
    if (refusal) {
        Log::Warning(std::string("A tween was not added to a sequence: ") + refusal);
        return false;
    }
    auto& ck = s.core(t.index_);
    if (ck.loops < 0) {
        Log::Warning("An endless tween added to a sequence plays one pass");
        ck.loops = 1;
    }
    // Advance skips Nested slots, so from here on only the sequence moves this tween.
    ck.state = TweenSystem::State::Nested;
    --s.active_;
    s.cold(t.index_).parent = static_cast<std::int32_t>(index_);
    TweenSystem::SequenceData& d = *s.cold(index_).seq;
    TweenSystem::Entry e;
    e.slot = static_cast<std::int32_t>(t.index_);
    e.generation = t.gen_;
    e.at = at;
    // Measured now, so later changes to the item do not lengthen the sequence. A 0.5 s delay and
    // two passes of 1 s make 2.5; placed at 3 in a sequence of 4 s, it extends the span to 5.5.
    e.span = s.cold(t.index_).delay + static_cast<double>(ck.duration) * ck.loops;
    d.lastStart = at;
    d.span = std::max(d.span, at + e.span);
    d.entries.push_back(std::move(e));
    s.SetDuration(index_, d.span);
    return true;
}

Sequence& Sequence::Append(Tween t) {
    if (IsActive()) Add(sys_->cold(index_).seq->span, t);
    return *this;
}

// Starts together with the item added last: after appending tweens of 1 s and 2 s, a joined one
// starts at 1 s.
Sequence& Sequence::Join(Tween t) {
    if (IsActive()) Add(sys_->cold(index_).seq->lastStart, t);
    return *this;
}

Sequence& Sequence::Insert(float at, Tween t) {
    if (IsActive()) Add(std::max(0.f, at), t);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!IsActive() || (sys_->core(index_).flags & TweenSystem::Started)) return *this;
    auto& d = *sys_->cold(index_).seq;
    // A Join after the interval therefore starts where the interval begins, not at its end.
    d.lastStart = d.span;
    d.span += std::max(0.f, seconds);
    sys_->SetDuration(index_, d.span);
    return *this;
}

// Placed at the current end without lengthening the span. lastStart stays as it was, so a
// following Join still pairs with the last tween or interval.
Sequence& Sequence::AppendCallback(TweenCallback fn) {
    if (!IsActive() || (sys_->core(index_).flags & TweenSystem::Started)) return *this;
    auto& d = *sys_->cold(index_).seq;
    TweenSystem::Entry e;
    e.at = d.span;
    e.callback.fn = std::move(fn);
    d.entries.push_back(std::move(e));
    return *this;
}

}  // namespace cs
