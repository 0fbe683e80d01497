/*
 * Clips one screen rectangle against another.
 */
#include "platform/render/render_types.h"

#include <algorithm>

namespace cs {

RectF RectF::Intersect(const RectF& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    // Spans 0 to 10 and 20 to 30 give -10, clamped to 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace cs
