#pragma once
// One frame's drawing as plain data: the scene walkers fill it, a backend draws it in order.
// Pictures are named (see picture_source.h); materials are referenced, not copied, and must
// outlive the frame's Render call.
#include <glm/glm.hpp>
#include <string>
#include <variant>
#include <vector>

#include "platform/render/render_types.h"

namespace cs {

class Material;

// Starts the world pass: depth cleared, depth testing on.
struct Begin3D {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
};

// Starts the screen pass: pixels, origin top-left, no depth.
struct BeginScreen {};

// Screen-space picture; corners in pixels: top-left, top-right, bottom-right, bottom-left.
struct QuadCmd {
    glm::vec2 corners[4];
    glm::vec4 uv{0, 0, 1, 1};  // u0, v0 (top), u1, v1 (bottom)
    glm::vec4 color{1.0f};
    std::string picture;                 // empty: the material's "_MainTex", else plain white
    const Material* material = nullptr;  // null: the plain sprite shader
    Fill fill;
};

// A run of text laid out in a box. The box is in "text space" (font pixels, y down);
// `transform` maps text space into the current pass (identity for the screen pass).
struct TextCmd {
    std::string text;
    float pixelSize = 32.0f;
    bool bold = false;
    glm::vec4 color{1.0f};
    RectF box;
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    bool wrap = false;
    glm::mat4 transform{1.0f};
    int sortingOrder = 0;  // world pass only
};

enum class MeshKind { Quad, Card, Box };

// World-space mesh centred on its local origin, facing local -Z (towards a camera looking along +Z).
// Quad: size.x by size.y. Card: a rounded card size.x by size.y, size.z thick, with the picture and
// material on its face and `backColor` on the back and the edges. Box: size.x, size.y, size.z.
struct MeshCmd {
    MeshKind kind = MeshKind::Quad;
    glm::mat4 model{1.0f};
    glm::vec3 size{1.0f, 1.0f, 0.0f};
    float cornerRadius = 0.0f;
    glm::vec4 color{1.0f};
    glm::vec4 backColor{0.9f, 0.9f, 0.9f, 1.0f};
    glm::vec4 uv{0, 0, 1, 1};
    std::string picture;
    const Material* material = nullptr;
    bool transparent = false;  // drawn after the opaque meshes, back to front within sortingOrder
    int sortingOrder = 0;
};

// Clip rectangles (scroll view masks) nest; each push intersects with the one in force.
struct PushClip {
    RectF rect;
};
struct PopClip {};

using DrawCommand = std::variant<Begin3D, BeginScreen, QuadCmd, TextCmd, MeshCmd, PushClip, PopClip>;

struct DrawList {
    glm::vec4 clearColor{0.08f, 0.08f, 0.1f, 1.0f};
    double time = 0.0;  // seconds handed to shaders as _Time (the engine's unscaled time)
    std::vector<DrawCommand> commands;

    // Empties the list for the next frame.
    void Clear() { commands.clear(); }
    // Appends a command and returns it in place.
    template <class T>
    T& Add(T cmd) {
        commands.emplace_back(std::move(cmd));
        return std::get<T>(commands.back());
    }
    // Convenience: an axis-aligned screen quad.
    QuadCmd& AddRect(const RectF& r, glm::vec4 color, std::string picture = {},
                     const Material* material = nullptr);
};

}  // namespace cs
