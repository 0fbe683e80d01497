#pragma once
// Making tweens:
//
//   tween::To(engine(), [this] { return glow; }, [this](float v) { SetGlow(v); }, 1.f, 0.5f)
//       .SetEase(Ease::SineOut).SetLoops(-1, LoopType::Yoyo);
//   tween::Move(card->transform(), {2, 0, 0}, 0.4f).OnComplete(*this, [this] { Next(); });
//   tween::NewSequence(engine()).Append(tween::Move(t, target, 1.5f)).Join(tween::Scale(t, 0.1f, 1.5f));
//
// Value types: float (and double), any integer type, glm::vec3, glm::quat.
// Integer tweens compute start + (end - start) * eased progress exactly and round half away
// from zero, so they step to the next whole value halfway between two: a 0 -> 1 tween with the
// default easing (quad out) shows 1 from 29.3% of its duration on (1 - sqrt(1/2)), with linear
// easing from 50%.
// Transform tweens write world position, world rotation or local scale, and die with the object.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <type_traits>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/tween/tween_system.h"

namespace cs::tween {

template <class T>
struct ValueTraits;
template <class T>
requires std::is_floating_point_v<T>
struct ValueTraits<T> {
    static constexpr TweenValueKind kind = TweenValueKind::Float;
    static TweenValue Pack(T v) { return {static_cast<float>(v)}; }
    static T Unpack(const TweenValue& v) { return static_cast<T>(v.x); }
};
template <class T>
requires std::is_integral_v<T>
struct ValueTraits<T> {
    static constexpr TweenValueKind kind = TweenValueKind::Int;
    static TweenValue Pack(T v) { return TweenValue::OfInt(static_cast<long long>(v)); }
    static T Unpack(const TweenValue& v) { return static_cast<T>(v.AsInt()); }
};
template <>
struct ValueTraits<glm::vec3> {
    static constexpr TweenValueKind kind = TweenValueKind::Vec3;
    static TweenValue Pack(glm::vec3 v) { return {v.x, v.y, v.z}; }
    static glm::vec3 Unpack(const TweenValue& v) { return {v.x, v.y, v.z}; }
};
template <>
struct ValueTraits<glm::quat> {
    static constexpr TweenValueKind kind = TweenValueKind::Quat;
    static TweenValue Pack(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
    static glm::quat Unpack(const TweenValue& v) { return glm::quat(v.w, v.x, v.y, v.z); }
};

template <class G>
using GetterValue = std::decay_t<std::invoke_result_t<G&>>;

// The engine's tween system.
inline TweenSystem& System(Engine& engine) {
    return engine.Service<TweenSystem>();
}

// From the getter's value (read when the tween starts) to end.
template <class G, class S>
Tween To(Engine& engine, G get, S set, std::type_identity_t<GetterValue<G>> end, float duration) {
    using V = GetterValue<G>;
    using Tr = ValueTraits<V>;
    TweenChannel ch = [get = std::move(get), set = std::move(set)](bool write, TweenValue& v) mutable {
        if (write)
            set(Tr::Unpack(v));
        else
            v = Tr::Pack(get());
    };
    return System(engine).Create(Tr::kind, std::move(ch), {}, Tr::Pack(end), true, duration);
}

// From from to to, written through set.
template <class V, class S>
Tween FromTo(Engine& engine, S set, V from, std::type_identity_t<V> to, float duration) {
    using Tr = ValueTraits<V>;
    TweenChannel ch = [set = std::move(set)](bool write, TweenValue& v) mutable {
        if (write) set(Tr::Unpack(v));
    };
    return System(engine).Create(Tr::kind, std::move(ch), Tr::Pack(from), Tr::Pack(to), false, duration);
}

// One component (axis 0, 1, 2...) of a vector property, e.g. a rectangle's anchored position;
// every write re-reads the vector, so tweens of other components run alongside.
template <class G, class S>
Tween Axis(Engine& engine, G get, S set, int axis, float end, float duration) {
    TweenChannel ch = [get = std::move(get), set = std::move(set), axis](bool write, TweenValue& v) mutable {
        auto vec = get();
        if (write) {
            vec[axis] = v.x;
            set(vec);
        } else {
            v.x = static_cast<float>(vec[axis]);
        }
    };
    return System(engine).Create(TweenValueKind::Float, std::move(ch), {}, {end}, true, duration);
}

// An alpha (of an image colour, of a fading group) through its getter and setter.
template <class G, class S>
Tween Fade(Engine& engine, G getAlpha, S setAlpha, float end, float duration) {
    return To(engine, std::move(getAlpha), std::move(setAlpha), end, duration);
}

// The transform to a world position.
Tween Move(Transform& t, glm::vec3 worldPosition, float duration);
// The transform's world x.
Tween MoveX(Transform& t, float x, float duration);
// The transform's world y.
Tween MoveY(Transform& t, float y, float duration);
// The transform's world z.
Tween MoveZ(Transform& t, float z, float duration);
// World rotation towards the rotation of these Euler angles (degrees), the shorter way round.
Tween Rotate(Transform& t, glm::vec3 eulerDegrees, float duration);
// Local rotation towards the rotation of these Euler angles (degrees), the shorter way round.
Tween LocalRotate(Transform& t, glm::vec3 eulerDegrees, float duration);
// The transform's local scale.
Tween Scale(Transform& t, glm::vec3 localScale, float duration);
// The transform's local scale, the same on every axis.
Tween Scale(Transform& t, float uniform, float duration);
// The transform's local x scale.
Tween ScaleX(Transform& t, float x, float duration);
// The transform's local y scale.
Tween ScaleY(Transform& t, float y, float duration);
// The transform's local z scale.
Tween ScaleZ(Transform& t, float z, float duration);

// Runs fn after seconds of the given clock; killing the handle cancels it.
Tween DelayedCall(Engine& engine, float seconds, TweenCallback fn, TimeMode mode);
// An empty sequence (TweenSystem::CreateSequence).
Sequence NewSequence(Engine& engine);

}  // namespace cs::tween
