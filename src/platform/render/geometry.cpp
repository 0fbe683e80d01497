/*
 * Appends triangle lists for screen quads, cards and boxes to the caller's vector, with positions,
 * uvs and colours final. Screen quads pass through the (s, t) unit square: FillPolygon cuts out
 * the visible part there, and QuadFrame maps each vertex to pixels and uvs. World shapes apply the
 * model matrix on the CPU, so meshes with different transforms can share a draw call. Where a
 * light direction is given, its effect is baked into the vertex colours, one shade per face.
 */
#include "platform/render/geometry.h"

#include <algorithm>
#include <cmath>

namespace cs::geometry {
namespace {

constexpr float kPi = 3.14159265358979f;

glm::vec3 Xform(const glm::mat4& m, glm::vec3 p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

// Brightness of a face with world normal n under a directional light.
float Shade(glm::vec3 n, glm::vec3 lightDir) {
    // lightDir is the way the light travels, hence the minus. Faces turned away clamp to 0 and
    // keep 0.55; at 60 degrees to the light d is 0.5 and the result 0.775.
    float d = std::max(0.0f, glm::dot(glm::normalize(n), -glm::normalize(lightDir)));
    return 0.55f + 0.45f * d;
}

glm::vec4 Shaded(glm::vec4 c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Point where the ray from the square's centre at `angle` (0 = down, growing clockwise on screen)
// leaves the unit square.
glm::vec2 SquareEdgePoint(float angle) {
    glm::vec2 dir{-std::sin(angle), std::cos(angle)};  // t grows downwards
    // Stretches dir until its larger component is 0.5, the distance from centre to side. At 90
    // degrees dir is (-1, 0), which gives (0, 0.5), the middle of the left side.
    float k = 0.5f / std::max(std::abs(dir.x), std::abs(dir.y));
    return glm::vec2(0.5f) + dir * k;
}

}  // namespace

glm::vec2 QuadFrame::Position(glm::vec2 st) const {
    // Bilinear: s blends along the top and bottom edges, then t between the two, so turned or
    // skewed corners work as well.
    glm::vec2 top = glm::mix(corners[0], corners[1], st.x);
    glm::vec2 bottom = glm::mix(corners[3], corners[2], st.x);
    return glm::mix(top, bottom, st.y);
}

glm::vec2 QuadFrame::Uv(glm::vec2 st) const {
    return {uv.x + (uv.z - uv.x) * st.x, uv.y + (uv.w - uv.y) * st.y};
}

std::vector<glm::vec2> FillPolygon(const Fill& fill) {
    float a = std::clamp(fill.amount, 0.0f, 1.0f);
    if (fill.method == FillShape::None || a >= 1.0f) return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (a <= 0.0f) return {};
    switch (fill.method) {
        case FillShape::Horizontal: {
            // Origin 1 fills from the right: an amount of 0.25 leaves s from 0.75 to 1.
            float s0 = fill.origin == 1 ? 1.0f - a : 0.0f, s1 = s0 + a;
            return {{s0, 0}, {s1, 0}, {s1, 1}, {s0, 1}};
        }
        case FillShape::Vertical: {
            // t grows downwards, so filling from the bottom means starting at 1 - a; origin 1
            // fills from the top instead.
            float t0 = fill.origin == 1 ? 0.0f : 1.0f - a, t1 = t0 + a;
            return {{0, t0}, {1, t0}, {1, t1}, {0, t1}};
        }
        // Origins 0, 1, 2 and 3 start at the bottom, right, top and left, which are 0, 270, 180
        // and 90 degrees in the angle used here.
        case FillShape::Radial360: {
            // Angles measured clockwise on screen from "down"; the origin picks the start side.
            float start = static_cast<float>((4 - std::clamp(fill.origin, 0, 3)) % 4) * (kPi / 2.0f);
            float sweep = a * 2.0f * kPi * (fill.clockwise ? 1.0f : -1.0f);
            // The centre leads because AppendQuad fans its triangles around the first point.
            std::vector<glm::vec2> poly{{0.5f, 0.5f}, SquareEdgePoint(start)};
            // Corners lie at odd multiples of 45 degrees; add those passed, in sweep order.
            std::vector<float> passed;
            for (int i = 0; i < 4; ++i) {
                float corner = kPi / 4.0f + static_cast<float>(i) * (kPi / 2.0f);
                // How far the sweep turns before it meets this corner. Clockwise from the top
                // (180) with amount 0.5, the corners at 225 and 315 are 45 and 135 away and lie
                // inside the 180 degree sweep, so the right half stays visible.
                float rel = fill.clockwise ? corner - start : start - corner;
                // Two extra turns keep the argument positive, since fmod keeps the sign of its
                // input.
                rel = std::fmod(rel + 4.0f * kPi, 2.0f * kPi);
                if (rel > 0.0f && rel < std::abs(sweep)) passed.push_back(rel);
            }
            // The loop meets corners by index, not by sweep order: a start at 180 yields 225, 315,
            // 45, 135. Unsorted, the outline would cross itself.
            std::sort(passed.begin(), passed.end());
            for (float rel : passed) poly.push_back(SquareEdgePoint(start + (fill.clockwise ? rel : -rel)));
            poly.push_back(SquareEdgePoint(start + sweep));
            return poly;
        }
        case FillShape::None:
            break;
    }
    return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
}

void AppendQuad(std::vector<Vertex>& out, const QuadFrame& frame, glm::vec4 color, const Fill& fill) {
    auto vert = [&](glm::vec2 st) {
        glm::vec2 p = frame.Position(st);
        return Vertex{{p.x, p.y, 0.0f}, frame.Uv(st), color};
    };
    // A full quad needs no polygon, which saves the vector's allocation.
    if (fill.method == FillShape::None || fill.amount >= 1.0f) {
        Vertex v0 = vert({0, 0}), v1 = vert({1, 0}), v2 = vert({1, 1}), v3 = vert({0, 1});
        out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
        return;
    }
    std::vector<glm::vec2> poly = FillPolygon(fill);
    // n points give n - 2 triangles. Writing i + 1 < size() rather than i < size() - 1 matters for
    // an empty polygon, where the unsigned subtraction would wrap.
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        out.push_back(vert(poly[0]));
        out.push_back(vert(poly[i]));
        out.push_back(vert(poly[i + 1]));
    }
}

std::vector<glm::vec2> RoundedRect(float w, float h, float radius, int segments) {
    // Half the shorter side at most, so arcs meet instead of crossing: 100 by 60 with radius 50
    // uses 30.
    float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    float hx = w * 0.5f - r, hy = h * 0.5f - r;
    std::vector<glm::vec2> pts;
    if (r <= 0.0f || segments < 1) return {{hx, -hy}, {hx, hy}, {-hx, hy}, {-hx, -hy}};
    const glm::vec2 centres[4] = {{hx, -hy}, {hx, hy}, {-hx, hy}, {-hx, -hy}};
    for (int c = 0; c < 4; ++c) {
        float a0 = -kPi / 2.0f + static_cast<float>(c) * (kPi / 2.0f);
        // Both ends of the arc are included, so a corner has segments + 1 points, 28 in all for 6
        // segments. The straight sides are the gaps between one arc's last point and the next
        // one's first.
        for (int i = 0; i <= segments; ++i) {
            float a = a0 + (kPi / 2.0f) * static_cast<float>(i) / static_cast<float>(segments);
            pts.push_back(centres[c] + r * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
    return pts;
}

void AppendCardFace(std::vector<Vertex>& out, const glm::mat4& model, glm::vec3 size, float radius,
                    glm::vec4 uv, glm::vec4 color) {
    std::vector<glm::vec2> rim = RoundedRect(size.x, size.y, radius, 6);
    float z = -size.z * 0.5f;
    auto vert = [&](glm::vec2 p) {
        // Card y points up and t down, so y is negated: the top edge gives t = 0.
        glm::vec2 st{p.x / size.x + 0.5f, 0.5f - p.y / size.y};
        glm::vec2 t{uv.x + (uv.z - uv.x) * st.x, uv.y + (uv.w - uv.y) * st.y};
        return Vertex{Xform(model, {p.x, p.y, z}), t, color};
    };
    Vertex centre = vert({0, 0});
    for (size_t i = 0; i < rim.size(); ++i) {
        out.push_back(centre);
        // The next rim point comes before the current one, which reverses the rim's direction and
        // winds the face like AppendWorldQuad.
        out.push_back(vert(rim[(i + 1) % rim.size()]));
        out.push_back(vert(rim[i]));
    }
}

void AppendCardBody(std::vector<Vertex>& out, const glm::mat4& model, glm::vec3 size, float radius,
                    glm::vec4 color, glm::vec3 lightDir) {
    std::vector<glm::vec2> rim = RoundedRect(size.x, size.y, radius, 6);
    float zf = -size.z * 0.5f, zb = size.z * 0.5f;
    // The inverse transpose keeps normals perpendicular to their faces under uneven scale. It
    // needs a model that can be inverted, so no axis may be scaled to zero.
    glm::mat3 normalM = glm::transpose(glm::inverse(glm::mat3(model)));
    glm::vec4 back = Shaded(color, Shade(normalM * glm::vec3(0, 0, 1), lightDir));
    glm::vec3 centre = Xform(model, {0, 0, zb});
    for (size_t i = 0; i < rim.size(); ++i) {
        glm::vec2 a = rim[i], b = rim[(i + 1) % rim.size()];
        out.push_back({centre, {0.5f, 0.5f}, back});
        out.push_back({Xform(model, {a.x, a.y, zb}), {0, 0}, back});
        out.push_back({Xform(model, {b.x, b.y, zb}), {0, 0}, back});
        // A card without thickness has a back but no edges.
        if (size.z <= 0.0f) continue;
        glm::vec2 e = b - a;
        // The rim runs counter-clockwise, so turning an edge to the right points outwards: e = (0,
        // 2) gives the normal (2, 0).
        glm::vec4 side = Shaded(color, Shade(normalM * glm::vec3(e.y, -e.x, 0), lightDir));
        glm::vec3 af = Xform(model, {a.x, a.y, zf}), bf = Xform(model, {b.x, b.y, zf});
        glm::vec3 ab = Xform(model, {a.x, a.y, zb}), bb = Xform(model, {b.x, b.y, zb});
        out.insert(out.end(), {Vertex{af, {0, 0}, side}, Vertex{ab, {0, 0}, side}, Vertex{bb, {0, 0}, side},
                               Vertex{af, {0, 0}, side}, Vertex{bb, {0, 0}, side}, Vertex{bf, {0, 0}, side}});
    }
}

void AppendBox(std::vector<Vertex>& out, const glm::mat4& model, glm::vec3 size, glm::vec4 uv,
               glm::vec4 color, glm::vec3 lightDir) {
    glm::vec3 h = size * 0.5f;
    glm::mat3 normalM = glm::transpose(glm::inverse(glm::mat3(model)));
    // Each face: normal and two in-plane axes (right, down as seen from outside).
    struct Face {
        glm::vec3 n, r, d;
    };
    const Face faces[6] = {
        {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const Face& f : faces) {
        glm::vec4 c = Shaded(color, Shade(normalM * f.n, lightDir));
        glm::vec3 centre = f.n * h;
        glm::vec3 r = f.r * h, d = f.d * h;
        auto v = [&](float s, float t) {
            // Maps s and t from 0..1 to -1..1 along the face's axes, so v(0, 0) is its top-left
            // corner as seen from outside.
            glm::vec3 p = centre + r * (2.0f * s - 1.0f) + d * (2.0f * t - 1.0f);
            return Vertex{Xform(model, p), {uv.x + (uv.z - uv.x) * s, uv.y + (uv.w - uv.y) * t}, c};
        };
        Vertex v0 = v(0, 0), v1 = v(1, 0), v2 = v(1, 1), v3 = v(0, 1);
        out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
    }
}

// Takes no light: the colour goes through unshaded, unlike that of a box.
void AppendWorldQuad(std::vector<Vertex>& out, const glm::mat4& model, glm::vec2 size, glm::vec4 uv,
                     glm::vec4 color) {
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    Vertex v0{Xform(model, {-hx, hy, 0}), {uv.x, uv.y}, color};
    Vertex v1{Xform(model, {hx, hy, 0}), {uv.z, uv.y}, color};
    Vertex v2{Xform(model, {hx, -hy, 0}), {uv.z, uv.w}, color};
    Vertex v3{Xform(model, {-hx, -hy, 0}), {uv.x, uv.w}, color};
    out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
}

}  // namespace cs::geometry
