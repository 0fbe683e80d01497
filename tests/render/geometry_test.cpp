// Tessellation: fill amounts cut the right share of a picture from the right side.
#include "platform/render/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cs::geometry {
namespace {

float Area(const std::vector<glm::vec2>& poly) {
    float a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        glm::vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return std::abs(a) * 0.5f;
}

TEST(Fill, LinearFillsShowTheirAmount) {
    for (FillShape m : {FillShape::Horizontal, FillShape::Vertical})
        for (int origin = 0; origin < 2; ++origin)
            for (float amount : {0.05f, 0.3f, 0.5f, 0.62f, 0.99f})
                EXPECT_NEAR(Area(FillPolygon({m, amount, origin, true})), amount, 1e-5f)
                    << int(m) << " origin " << origin << " amount " << amount;
}

// A radial fill sweeps an angle: at each eighth of a turn it covers that share of the square,
// and within the first eighth the swept triangle has area tan(angle) / 8.
TEST(Fill, RadialFillsSweepTheirAngle) {
    for (int origin = 0; origin < 4; ++origin)
        for (bool cw : {true, false}) {
            for (int eighths = 1; eighths < 8; ++eighths) {
                float amount = float(eighths) / 8.0f;
                EXPECT_NEAR(Area(FillPolygon({FillShape::Radial360, amount, origin, cw})), amount, 1e-4f)
                    << "origin " << origin << " cw " << cw << " amount " << amount;
            }
            float amount = 0.05f;
            EXPECT_NEAR(Area(FillPolygon({FillShape::Radial360, amount, origin, cw})),
                        std::tan(amount * 2.0f * 3.14159265f) / 8.0f, 1e-4f);
        }
}

TEST(Fill, EmptyAndFullFills) {
    EXPECT_TRUE(FillPolygon({FillShape::Radial360, 0.0f, 0, true}).empty());
    EXPECT_NEAR(Area(FillPolygon({FillShape::Horizontal, 1.0f, 0, true})), 1.0f, 1e-6f);
    EXPECT_NEAR(Area(FillPolygon({FillShape::None, 0.2f, 0, true})), 1.0f, 1e-6f);
}

// Where a fill starts: the visible part hugs its origin side.
TEST(Fill, StartsFromItsOrigin) {
    auto centroid = [](const std::vector<glm::vec2>& p) {
        glm::vec2 c(0);
        for (auto v : p) c += v;
        return c / float(p.size());
    };
    struct Case {
        Fill fill;
        glm::vec2 near;  // (s, t): s right, t down
    } cases[] = {
        {{FillShape::Horizontal, 0.2f, 0, true}, {0.1f, 0.5f}},  // from the left
        {{FillShape::Horizontal, 0.2f, 1, true}, {0.9f, 0.5f}},  // from the right
        {{FillShape::Vertical, 0.2f, 0, true}, {0.5f, 0.9f}},    // from the bottom
        {{FillShape::Vertical, 0.2f, 1, true}, {0.5f, 0.1f}},    // from the top
        // A quarter clockwise from the top covers the top-right quadrant; from the right, the bottom-right.
        {{FillShape::Radial360, 0.25f, 2, true}, {0.75f, 0.25f}},
        {{FillShape::Radial360, 0.25f, 1, true}, {0.75f, 0.75f}},
        {{FillShape::Radial360, 0.25f, 0, true}, {0.25f, 0.75f}},
        {{FillShape::Radial360, 0.25f, 2, false}, {0.25f, 0.25f}},
    };
    for (const Case& c : cases) {
        auto poly = FillPolygon(c.fill);
        glm::vec2 ctr =
            poly.size() == 4 ? centroid(poly) : centroid({poly.begin() + 1, poly.end()}) * 0.5f + 0.25f;
        glm::vec2 mid = c.fill.method == FillShape::Radial360 ? glm::vec2(0.5f) : glm::vec2(0.5f);
        // Compare directions from the centre.
        EXPECT_GT(glm::dot(ctr - mid, c.near - mid), 0.0f)
            << "method " << int(c.fill.method) << " origin " << c.fill.origin << " cw " << c.fill.clockwise;
    }
}

TEST(Quad, FillKeepsUvsWithTheirPositions) {
    QuadFrame f{{{100, 100}, {300, 100}, {300, 200}, {100, 200}}, {0, 0, 1, 1}};
    std::vector<Vertex> v;
    AppendQuad(v, f, glm::vec4(1), {FillShape::Horizontal, 0.5f, 0, true});
    ASSERT_FALSE(v.empty());
    for (const Vertex& x : v) {
        EXPECT_LE(x.pos.x, 200.0f + 1e-3f);
        EXPECT_NEAR(x.uv.x, (x.pos.x - 100.0f) / 200.0f, 1e-5f);
        EXPECT_NEAR(x.uv.y, (x.pos.y - 100.0f) / 100.0f, 1e-5f);
    }
}

TEST(Card, RoundedRimStaysInsideTheCard) {
    auto rim = RoundedRect(2.5f, 3.5f, 0.2f, 6);
    EXPECT_EQ(rim.size(), 28u);
    for (auto p : rim) {
        EXPECT_LE(std::abs(p.x), 1.25f + 1e-5f);
        EXPECT_LE(std::abs(p.y), 1.75f + 1e-5f);
    }
    // Corners are cut: no point near the sharp corner.
    for (auto p : rim) EXPECT_GT(glm::distance(p, glm::vec2(1.25f, 1.75f)), 0.05f);
}

}  // namespace
}  // namespace cs::geometry
