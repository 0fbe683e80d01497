#pragma once
// Plain value types shared by the draw list, the backends and the scene walkers.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace cs {

// Screen-space rectangle in pixels, origin at the top-left of the drawable, y down.
struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    // Whether `p` lies inside (the right and bottom edges excluded).
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    // The overlap of the two rectangles; empty when they do not meet.
    RectF Intersect(const RectF& o) const;
};

// How an image is partially drawn ("fill amount").
enum class FillShape { None, Horizontal, Vertical, Radial360 };
// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
struct Fill {
    FillShape method = FillShape::None;
    float amount = 1.0f;
    int origin = 0;
    bool clockwise = true;
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

// A single vertex of the backends' one vertex format.
struct Vertex {
    glm::vec3 pos;
    glm::vec2 uv;
    glm::vec4 color;
};

// RGBA pixels, row 0 at the top.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // Whether the bitmap has no pixels.
    bool Empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y), origin top-left.
    glm::u8vec4 At(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

}  // namespace cs
