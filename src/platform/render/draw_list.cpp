/*
 * Turns a rectangle into a four-corner screen quad and appends it to the list.
 */
#include "platform/render/draw_list.h"

namespace cs {

QuadCmd& DrawList::AddRect(const RectF& r, glm::vec4 color, std::string picture, const Material* material) {
    QuadCmd q;
    q.corners[0] = {r.x, r.y};
    q.corners[1] = {r.x + r.w, r.y};
    q.corners[2] = {r.x + r.w, r.y + r.h};
    q.corners[3] = {r.x, r.y + r.h};
    q.color = color;
    q.picture = std::move(picture);
    q.material = material;
    // The reference points into the command vector; a later Add may invalidate it.
    return Add(std::move(q));
}

}  // namespace cs
