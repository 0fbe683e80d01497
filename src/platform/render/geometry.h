#pragma once
// CPU-side tessellation into the backends' vertex format: screen quads with fill amounts,
// card-shaped meshes, boxes. Pure math, so the shapes are testable without a GPU.
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/render_types.h"

namespace cs::geometry {

// Maps (s, t) in [0,1]^2 (s right, t down) over a quad given by four corners (tl, tr, br, bl)
// and its uv rectangle (u0, v0, u1, v1).
struct QuadFrame {
    glm::vec2 corners[4];
    glm::vec4 uv;
    // The point at (s, t) of the quad.
    glm::vec2 Position(glm::vec2 st) const;
    // The texture coordinate at (s, t) of the quad.
    glm::vec2 Uv(glm::vec2 st) const;
};

// The (s, t) polygon left visible by a fill (a convex fan around its first point); empty when
// nothing is visible. FillShape::None gives the whole square.
std::vector<glm::vec2> FillPolygon(const Fill& fill);

// Appends the triangles of a screen quad (z = 0) after applying the fill.
void AppendQuad(std::vector<Vertex>& out, const QuadFrame& frame, glm::vec4 color, const Fill& fill);

// Perimeter of a rounded rectangle centred on the origin, counter-clockwise, `segments` per corner.
std::vector<glm::vec2> RoundedRect(float w, float h, float radius, int segments);

// Card face (facing local -Z at z = -size.z / 2) and the rest of the card (back and edges),
// transformed by `model` into world space. Face uvs span the whole card.
void AppendCardFace(std::vector<Vertex>& out, const glm::mat4& model, glm::vec3 size, float radius,
                    glm::vec4 uv, glm::vec4 color);
// The card's back and edges, lit from `lightDir`; the face is AppendCardFace's.
void AppendCardBody(std::vector<Vertex>& out, const glm::mat4& model, glm::vec3 size, float radius,
                    glm::vec4 color, glm::vec3 lightDir);

// Box with every face mapped to the full uv rectangle, shaded per face by `lightDir`.
void AppendBox(std::vector<Vertex>& out, const glm::mat4& model, glm::vec3 size, glm::vec4 uv,
               glm::vec4 color, glm::vec3 lightDir);

// Flat world quad size.x by size.y facing local -Z.
void AppendWorldQuad(std::vector<Vertex>& out, const glm::mat4& model, glm::vec2 size, glm::vec4 uv,
                     glm::vec4 color);

}  // namespace cs::geometry
