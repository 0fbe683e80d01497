#pragma once
// Tweens of user-interface properties. Each dies with the component it writes to.
#include "platform/tween/tweens.h"

namespace cs {
class RectTransform;
class Graphic;
class FadingGroup;
}  // namespace cs

namespace cs::tween {

// The rectangle's anchored position on one axis (0 horizontal, 1 vertical), or both.
Tween AnchorPos(RectTransform& rect, int axis, float value, float duration);
// The rectangle's anchored x.
inline Tween AnchorPosX(RectTransform& rect, float x, float duration) {
    return AnchorPos(rect, 0, x, duration);
}
// The rectangle's anchored y.
inline Tween AnchorPosY(RectTransform& rect, float y, float duration) {
    return AnchorPos(rect, 1, y, duration);
}

// The alpha of an image's (or label's) colour; red, green and blue stay.
Tween Fade(Graphic& graphic, float alpha, float duration);
// The alpha of a fading group.
Tween Fade(FadingGroup& group, float alpha, float duration);

}  // namespace cs::tween
