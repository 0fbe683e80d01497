/*
 * Finds the rectangle on the graphic's own object at each call.
 */
#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace cs {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

}  // namespace cs
