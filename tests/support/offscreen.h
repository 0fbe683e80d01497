#pragma once
// Tests that look at pictures: an offscreen GL renderer behind the engine's scene renderer, frames
// captured on demand, and the mean colour of a region.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <glm/glm.hpp>
#include <set>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/image_io.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_renderer.h"

namespace cs::testing {

// Draws only when a test captures, so that stepping many frames stays cheap.
inline ::testing::AssertionResult DrawOffscreen(Engine& engine, glm::ivec2 size) {
    std::string error;
    auto gl = CreateOffscreenRenderer(size, CS_CONTENT_DIR, &error);
    if (!gl) return ::testing::AssertionFailure() << "offscreen OpenGL unavailable: " << error;
    auto& renderer = engine.Service<SceneRenderer>();
    renderer.SetBackend(std::move(gl));
    renderer.SetDrawEveryFrame(false);
    return ::testing::AssertionSuccess();
}

inline Bitmap CaptureFrame(Engine& engine) {
    Bitmap img;
    std::string error;
    EXPECT_TRUE(engine.Service<SceneRenderer>().Capture(img, &error)) << error;
    return img;
}

// Keeps a picture in <build>/screenshots for a person to look at after the run.
inline void KeepScreenshot(const Bitmap& img, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(CS_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(SavePng(img, (dir / name).string(), &error)) << error;
}

// A captured frame, also kept in <build>/screenshots under `name`.
inline Bitmap CaptureAndKeep(Engine& engine, const std::string& name) {
    Bitmap img = CaptureFrame(engine);
    KeepScreenshot(img, name);
    return img;
}

// Distinct coarse colours in a rectangle (pixels, top-left origin, every second pixel): a drawn
// picture has many, a flat fill few.
inline int DistinctColours(const Bitmap& img, RectF r) {
    std::set<int> seen;
    for (int y = std::max(0, int(r.y)); y < std::min(img.height, int(r.y + r.h)); y += 2)
        for (int x = std::max(0, int(r.x)); x < std::min(img.width, int(r.x + r.w)); x += 2) {
            auto c = img.At(x, y);
            seen.insert((c.r / 32) * 64 + (c.g / 32) * 8 + c.b / 32);
        }
    return int(seen.size());
}

// Mean colour (0..1) of a rectangle in pixels, top-left origin.
inline glm::vec3 MeanColour(const Bitmap& img, RectF r) {
    glm::vec3 sum(0);
    int n = 0;
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
        for (int x = int(r.x); x < int(r.x + r.w); ++x, ++n) sum += glm::vec3(img.At(x, y)) / 255.0f;
    return n ? sum / float(n) : sum;
}

}  // namespace cs::testing
