/*
 * Builds tweens of a transform's position, rotation or scale, plus delayed calls and sequences,
 * and hands them to the engine's TweenSystem. The transform tweens share one helper, which joins a
 * getter and a setter into a single channel. No property is touched at creation: the start value
 * is read when the tween starts, so a delayed tween sets out from wherever the property stands by
 * then.
 */
#include "platform/tween/tweens.h"

#include "platform/core/game_object.h"

namespace cs::tween {
namespace {

template <class G, class S, class V>
Tween OnTransform(Transform& tr, G get, S set, V end, float duration) {
    using Tr = ValueTraits<V>;
    // Holds the transform by reference, which is valid only because the game object is passed as
    // target below: the tween is killed before it could write to a destroyed one.
    TweenChannel ch = [&tr, get, set](bool write, TweenValue& v) {
        if (write)
            set(tr, Tr::Unpack(v));
        else
            v = Tr::Pack(get(tr));
    };
    return System(tr.gameObject().engine())
        .Create(Tr::kind, std::move(ch), {}, Tr::Pack(end), true, duration, &tr.gameObject());
}

Tween MoveAxis(Transform& tr, int axis, float value, float duration) {
    return OnTransform(
        tr, [axis](Transform& t) { return t.position()[axis]; },
        [axis](Transform& t, float v) {
            // Reads the whole position again on each write and replaces one component, so MoveX
            // and MoveY can run together. Axis 1 with value 5 takes (1, 2, 3) to (1, 5, 3).
            glm::vec3 p = t.position();
            p[axis] = v;
            t.SetPosition(p);
        },
        value, duration);
}

Tween ScaleAxis(Transform& tr, int axis, float value, float duration) {
    return OnTransform(
        tr, [axis](Transform& t) { return t.localScale()[axis]; },
        [axis](Transform& t, float v) {
            glm::vec3 s = t.localScale();
            s[axis] = v;
            t.SetLocalScale(s);
        },
        value, duration);
}

}  // namespace

Tween Move(Transform& t, glm::vec3 worldPosition, float duration) {
    return OnTransform(
        t, [](Transform& x) { return x.position(); }, [](Transform& x, glm::vec3 v) { x.SetPosition(v); },
        worldPosition, duration);
}
Tween MoveX(Transform& t, float x, float duration) {
    return MoveAxis(t, 0, x, duration);
}
Tween MoveY(Transform& t, float y, float duration) {
    return MoveAxis(t, 1, y, duration);
}
Tween MoveZ(Transform& t, float z, float duration) {
    return MoveAxis(t, 2, z, duration);
}

Tween Rotate(Transform& t, glm::vec3 eulerDegrees, float duration) {
    // The end is a quaternion, so full turns are lost: 370 degrees about one axis ends where 10
    // does.
    return OnTransform(
        t, [](Transform& x) { return x.rotation(); }, [](Transform& x, glm::quat q) { x.SetRotation(q); },
        Transform::QuatFromEuler(eulerDegrees), duration);
}
Tween LocalRotate(Transform& t, glm::vec3 eulerDegrees, float duration) {
    return OnTransform(
        t, [](Transform& x) { return x.localRotation(); },
        [](Transform& x, glm::quat q) { x.SetLocalRotation(q); }, Transform::QuatFromEuler(eulerDegrees),
        duration);
}

Tween Scale(Transform& t, glm::vec3 localScale, float duration) {
    return OnTransform(
        t, [](Transform& x) { return x.localScale(); }, [](Transform& x, glm::vec3 v) { x.SetLocalScale(v); },
        localScale, duration);
}
Tween Scale(Transform& t, float uniform, float duration) {
    return Scale(t, glm::vec3(uniform), duration);
}
Tween ScaleX(Transform& t, float x, float duration) {
    return ScaleAxis(t, 0, x, duration);
}
Tween ScaleY(Transform& t, float y, float duration) {
    return ScaleAxis(t, 1, y, duration);
}
Tween ScaleZ(Transform& t, float z, float duration) {
    return ScaleAxis(t, 2, z, duration);
}

Tween DelayedCall(Engine& engine, float seconds, TweenCallback fn, TimeMode mode) {
    // Carries no value and writes nothing; its single pass lasts the given seconds and completion
    // runs fn. No target is set, so whatever fn captures must still exist then, or the caller must
    // kill the handle first.
    Tween t = System(engine).Create(TweenValueKind::None, {}, {}, {}, false, seconds);
    return t.SetTimeMode(mode).OnComplete(std::move(fn));
}

Sequence NewSequence(Engine& engine) {
    return System(engine).CreateSequence();
}

}  // namespace cs::tween
