#pragma once
#include <cstdint>
#include <cstring>

#include "platform/tween/small_function.h"

namespace cs {

// How a looping tween repeats: from the start each time, back and forth (every second pass
// plays backwards, so the value turns without a jump), or each pass continuing from where the
// previous one ended (0 -> 1, 1 -> 2, ...).
enum class LoopType : std::uint8_t { Restart, Yoyo, Incremental };

// Which clock a tween follows: the game clock (frozen at time scale 0) or real time.
enum class TimeMode : std::uint8_t { Scaled, Real };

enum class TweenValueKind : std::uint8_t { None, Float, Int, Vec3, Quat };

// The value a tween carries: a float, a vector, a quaternion (x, y, z, w) or a 64-bit integer
// (stored in the bytes of x and y).
struct TweenValue {
    float x = 0, y = 0, z = 0, w = 0;

    // A value carrying the 64-bit integer `v`.
    static TweenValue OfInt(long long v) {
        TweenValue t;
        std::memcpy(&t.x, &v, sizeof v);
        return t;
    }
    // The 64-bit integer the value carries.
    long long AsInt() const {
        long long v;
        std::memcpy(&v, &x, sizeof v);
        return v;
    }
};

// Reads (write == false) or writes the tweened property.
using TweenChannel = SmallFunction<void(bool write, TweenValue&), 40>;
using TweenCallback = SmallFunction<void(), 48>;

}  // namespace cs
