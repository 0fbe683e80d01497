#pragma once
// The tween engine: every running tween and sequence lives in one pool of fixed-size slots
// (chunks of contiguous slots that never move), advanced once a frame in the engine's LateTick.
// Setters and callbacks are small in-place callables, so a frame of updates allocates nothing.
//
// Timing: a tween's clock starts in the frame it is made (its first LateTick sees elapsed 0 and
// writes the start value, or waits out its delay); each later frame adds that frame's scaled or
// real time. The start value is read through the getter when the tween starts (after its delay).
// A counted tween ends exactly on its final value: the end value (restart), the start value
// after an even number of back-and-forth passes, start + passes * (end - start) (incremental).
//
// Safety: a tween whose target object has been destroyed (or whose Destroy was called) is killed
// before its next write; a tween linked to an object (SetLink) is killed the moment that object
// is disabled or destroyed. A killed tween never writes or calls back again.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/object.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_types.h"

namespace cs {

class Engine;
class GameObject;
class Tween;
class Sequence;
class TweenLink;

class TweenSystem : public EngineSystem {
  public:
    // The tweens of `engine`, advanced after the frame's late updates.
    explicit TweenSystem(Engine& engine);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    void LateTick() override;
    // Advances every tween to these clock readings; LateTick passes the engine's game and real time.
    void Advance(double scaledNow, double realNow);

    // A tween of a property read and written through channel. With fromGetter the start value is
    // read when the tween starts; otherwise from is used. target, when set, is the object the
    // tween writes to: the tween dies with it.
    Tween Create(TweenValueKind kind, TweenChannel channel, TweenValue from, TweenValue to, bool fromGetter,
                 float duration, const Object* target = nullptr);
    // An empty sequence; its items start together with it.
    Sequence CreateSequence();

    // Tweens and sequences running (nested tweens count with their sequence).
    size_t ActiveCount() const { return active_; }
    // Kills every tween whose target is this object; returns how many.
    int KillTweensOf(const Object& target, bool complete = false);
    // Kills every tween and sequence, without completing them.
    void KillAll();

    // The engine whose clocks the tweens follow.
    Engine& engine() const { return engine_; }

  private:
    friend class Tween;
    friend class Sequence;
    friend class TweenLink;

    enum class State : std::uint8_t { Free, Running, Nested, Dead };
    enum Flag : std::uint8_t {
        Started = 1,
        Real = 2,
        Snap = 4,
        Guarded = 8,
        FromGetter = 16,
        IsSequence = 32
    };

    // Touched by every update: kept together, two cache lines per slot.
    struct alignas(64) Core {
        double startAt = 0;    // clock reading at which the tween's own time is 0 (after its delay)
        double perSecond = 0;  // 1 / duration (0 for none)
        float duration = 0;
        std::int32_t loops = 1;  // -1 endless
        State state = State::Free;
        TweenValueKind kind = TweenValueKind::None;
        Ease ease = Ease::Default;
        LoopType loopType = LoopType::Restart;
        std::uint8_t flags = 0;
        // The engine's destroy generation when nothing it is tied to was found going away.
        std::uint64_t clearAt = 0;
        TweenValue from, to;
        TweenChannel channel;
    };
    struct Callback {
        TweenCallback fn;
        std::shared_ptr<Anchor> owner;  // when set, skipped once the owner is gone
        explicit operator bool() const { return static_cast<bool>(fn); }
    };
    struct Entry {  // one item of a sequence
        std::int32_t slot = -1;
        std::uint32_t generation = 0;
        double at = 0;    // start within the sequence
        double span = 0;  // delay + all passes
        Callback callback;
        bool fired = false;     // completion (or callback) already run in this pass
        std::int8_t side = -1;  // before (-1), inside (0) or after (1) its span, as last driven
    };
    struct SequenceData {
        std::vector<Entry> entries;
        double span = 0;
        double lastStart = 0;  // start of the last appended item, where Join puts the next
        long long pass = -1;
    };
    // Touched only when starting, finishing, killing or guarding.
    struct Cold {
        std::uint32_t generation = 1;
        std::int32_t nextFree = -1;
        std::int32_t parent = -1;  // the sequence that drives this tween
        float delay = 0;
        double created[2] = {0, 0};  // game and real clock when made
        std::shared_ptr<Anchor> target, link;
        Callback onComplete;
        std::unique_ptr<SequenceData> seq;
    };
    static constexpr std::uint32_t kChunkBits = 10;
    static constexpr std::uint32_t kChunk = 1u << kChunkBits;
    struct Chunk {
        Core core[kChunk];
        Cold cold[kChunk];
    };
    struct Position {
        long long pass = 0;
        float p = 0;  // playback position in the pass, 0..1, after back-and-forth mirroring
        bool finished = false;
    };

    Core& core(std::uint32_t i) { return chunks_[i >> kChunkBits]->core[i & (kChunk - 1)]; }
    Cold& cold(std::uint32_t i) { return chunks_[i >> kChunkBits]->cold[i & (kChunk - 1)]; }
    const Core& core(std::uint32_t i) const { return chunks_[i >> kChunkBits]->core[i & (kChunk - 1)]; }
    const Cold& cold(std::uint32_t i) const { return chunks_[i >> kChunkBits]->cold[i & (kChunk - 1)]; }

    std::uint32_t Allocate();
    bool Alive(std::uint32_t i, std::uint32_t gen) const;
    // The outermost sequence holding this tween (itself when it is not nested).
    std::uint32_t Root(std::uint32_t i) const;
    void StartIfNeeded(std::uint32_t i);
    void Step(std::uint32_t i, double now);
    static bool FloatFast(Core& k, double t);
    bool StepSequence(std::uint32_t i, Position pos);  // false if the sequence died
    // Drives the items of a sequence to time t of its current pass; false if the sequence died.
    bool DriveSequence(std::uint32_t i, double t, bool forward);
    void Apply(std::uint32_t i, Position pos);
    bool Doomed(std::uint32_t i);
    void Finish(std::uint32_t i);
    void Kill(std::uint32_t i, bool complete);
    void Release(std::uint32_t i);  // marks dead; the slot is freed at a safe point
    void FreeDead();
    void RunCallback(Callback cb);
    void RefreshStart(std::uint32_t i);
    double Now(const Core& k) const { return (k.flags & Real) ? now_[1] : now_[0]; }
    static Position Map(double t, float duration, std::int32_t loops, LoopType type);
    static Position Map(double t, const Core& k) {
        return Map(t, k.duration, k.perSecond, k.loops, k.loopType);
    }
    static Position Map(double t, float duration, double perSecond, std::int32_t loops, LoopType type);
    void SetDuration(std::uint32_t i, double d);

    Engine& engine_;
    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::uint32_t count_ = 0;  // slots handed out so far (free and used)
    std::int32_t freeHead_ = -1;
    std::vector<std::uint32_t> dead_;
    size_t active_ = 0;
    int advancing_ = 0;
    double now_[2] = {0, 0};
};

// Handle to a tween: cheap to copy; every call on a handle whose tween has ended or been killed
// does nothing. Settings apply before the tween starts (in the frame it was made).
class Tween {
  public:
    Tween() = default;

    // Whether the tween is still running (not finished, not killed).
    bool IsActive() const;
    // Stops the tween. With complete, first jumps to its final value and runs its completion
    // callback (counted loops only).
    void Kill(bool complete = false);

    // The curve from start to end value (Default unless set).
    Tween& SetEase(Ease ease);
    // count passes (-1 endless; 0 and 1 mean a single pass) of the given kind.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Waits this many seconds of its clock before the first pass.
    Tween& SetDelay(float seconds);
    // Follows game time (Scaled, the default) or real time.
    Tween& SetTimeMode(TimeMode mode);
    // The same as SetTimeMode(Real) or SetTimeMode(Scaled).
    Tween& SetRealtime(bool realtime = true) {
        return SetTimeMode(realtime ? TimeMode::Real : TimeMode::Scaled);
    }
    // Rounds written float and vector values to whole units.
    Tween& SetSnapping(bool snap = true);
    // The object the tween writes to: once it is destroyed the tween dies without a callback.
    Tween& SetTarget(const Object& target);
    // Killed (without completing) as soon as go is disabled or destroyed.
    Tween& SetLink(GameObject& go);
    // Runs after the last pass (never for endless loops, never once killed).
    Tween& OnComplete(TweenCallback fn);
    // The same, skipped if owner is gone by then.
    Tween& OnComplete(const Object& owner, TweenCallback fn);

    float duration() const;  // one pass
    bool operator==(const Tween&) const = default;

  protected:
    friend class TweenSystem;
    friend class Sequence;
    Tween(TweenSystem* s, std::uint32_t i, std::uint32_t g) : sys_(s), index_(i), gen_(g) {}
    TweenSystem* sys_ = nullptr;
    std::uint32_t index_ = 0, gen_ = 0;
};

// Tweens placed on one timeline and driven together. Build it in the frame it is made.
class Sequence : public Tween {
  public:
    Sequence() = default;
    // Adds t after everything added so far.
    Sequence& Append(Tween t);
    // Adds t at the start of the item added last, so both run together.
    Sequence& Join(Tween t);
    // Adds t at `at` seconds from the sequence's start.
    Sequence& Insert(float at, Tween t);
    // Adds a pause after everything added so far.
    Sequence& AppendInterval(float seconds);
    // Adds a call after everything added so far.
    Sequence& AppendCallback(TweenCallback fn);

    // The same as the tween's, returning the sequence.
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart) {
        return Same(Tween::SetLoops(count, type));
    }
    // The same as the tween's, returning the sequence.
    Sequence& SetDelay(float s) { return Same(Tween::SetDelay(s)); }
    // The same as the tween's, returning the sequence.
    Sequence& SetTimeMode(TimeMode m) { return Same(Tween::SetTimeMode(m)); }
    // The same as the tween's, returning the sequence.
    Sequence& SetRealtime(bool r = true) { return Same(Tween::SetRealtime(r)); }
    // The same as the tween's, returning the sequence.
    Sequence& SetLink(GameObject& go) { return Same(Tween::SetLink(go)); }
    // The same as the tween's, returning the sequence.
    Sequence& OnComplete(TweenCallback fn) { return Same(Tween::OnComplete(std::move(fn))); }
    // The same as the tween's, returning the sequence.
    Sequence& OnComplete(const Object& owner, TweenCallback fn) {
        return Same(Tween::OnComplete(owner, std::move(fn)));
    }

  private:
    friend class TweenSystem;
    Sequence(TweenSystem* s, std::uint32_t i, std::uint32_t g) : Tween(s, i, g) {}
    Sequence& Same(Tween&) { return *this; }
    bool Add(double at, Tween t);
};

}  // namespace cs
