#pragma once
// Where a pointer is in drawable pixels (what is drawn, and what the user interface measures)
// given what the window system reports: the mouse in window coordinates, which differ from
// drawable pixels on high-density screens, and touches as fractions of the window.
#include <glm/glm.hpp>

namespace cs {

struct PointerMapping {
    glm::ivec2 window{0};    // window size in window coordinates
    glm::ivec2 drawable{0};  // the same window in drawable pixels

    // A mouse position in window coordinates, in drawable pixels.
    glm::vec2 FromWindow(glm::vec2 p) const {
        return {window.x > 0 ? p.x * static_cast<float>(drawable.x) / static_cast<float>(window.x) : p.x,
                window.y > 0 ? p.y * static_cast<float>(drawable.y) / static_cast<float>(window.y) : p.y};
    }
    // A touch given as fractions of the window, in drawable pixels.
    glm::vec2 FromNormalized(glm::vec2 p) const { return p * glm::vec2(drawable); }
};

}  // namespace cs
