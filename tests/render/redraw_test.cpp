// A window is drawn only when its frame changed: a still scene costs no drawing, each change
// draws once, an animated shader draws every frame, and a minimised window draws nothing.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/core/engine.h"
#include "platform/core/material.h"
#include "platform/render/camera.h"
#include "platform/render/picture_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/world_text.h"

namespace cs {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A window that counts what it is asked to draw; its shaders, visibility and exposure are set by
// the test.
class CountingWindow final : public Renderer {
  public:
    int rendered = 0;
    bool shown = true;
    bool exposed = false;
    std::set<std::string> timedShaders;

    const char* Name() const override { return "counting"; }
    bool Draws() const override { return true; }
    glm::ivec2 DrawableSize() const override { return {200, 300}; }
    void Render(const DrawList&) override { ++rendered; }
    bool Capture(const DrawList&, Bitmap&, std::string*) override { return true; }
    glm::vec2 MeasureText(const std::string& text, float px, bool) override {
        return {px * 0.5f * static_cast<float>(text.size()), px};
    }
    Stats LastFrameStats() const override { return {}; }
    bool ShaderReadsTime(const std::string& shader) override { return timedShaders.count(shader) != 0; }
    bool Shown() const override { return shown; }
    bool TakeExposed() override { return std::exchange(exposed, false); }
};

class Redraw : public ::testing::Test {
  protected:
    Engine engine{1};
    CountingWindow* window = nullptr;
    PictureRenderer* picture = nullptr;
    WorldText* label = nullptr;

    void SetUp() override {
        auto owned = std::make_unique<CountingWindow>();
        window = owned.get();
        engine.Service<SceneRenderer>().SetBackend(std::move(owned));
        GameObject* cam = engine.CreateObject("Camera");
        cam->transform().SetLocalPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        GameObject* art = engine.CreateObject("Art");
        picture = &art->AddComponent<PictureRenderer>();
        picture->picture = "emoji:U+1F600";
        picture->material = std::make_shared<Material>("glow_pulse");
        picture->material->SetFloat("_Strength", 0.5f);
        label = &engine.CreateObject("Label")->AddComponent<WorldText>();
        label->text = "Coins 200";
        engine.StepFrames(2, kFrame);  // the first frame is drawn once
    }
    // Frames drawn over `frames` exact frames.
    int DrawnOver(int frames) {
        const int before = window->rendered;
        engine.StepFrames(frames, kFrame);
        return window->rendered - before;
    }
};

TEST_F(Redraw, AStillSceneDrawsNothingAfterItsFirstFrame) {
    EXPECT_EQ(window->rendered, 1);
    EXPECT_EQ(DrawnOver(120), 0);
    // The engine still steps: game time went on.
    EXPECT_NEAR(engine.time().unscaledTime(), 122 * kFrame, 1e-3);
}

TEST_F(Redraw, EachChangeToWhatIsDrawnDrawsOneFrame) {
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"moved",
         [&] {
             picture->gameObject().transform().SetLocalPosition({0.5f, 0, 0});
         }},
        {"text", [&] { label->text = "Coins 250"; }},
        {"colour",
         [&] {
             picture->color = {1, 0, 0, 1};
         }},
        {"picture", [&] { picture->picture = "emoji:U+1F7E5"; }},
        // Materials are shared and changed in place: the frame looks at their values.
        {"material value in place", [&] { picture->material->SetFloat("_Strength", 0.75f); }},
        {"material texture", [&] { picture->material->SetTexture("_Mask", "emoji:U+2B50"); }},
        {"hidden", [&] { label->gameObject().SetActive(false); }},
        {"shown again", [&] { label->gameObject().SetActive(true); }},
        {"new object", [&] { engine.CreateObject("Second")->AddComponent<PictureRenderer>().picture = "x"; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        EXPECT_EQ(DrawnOver(30), 1);
    }
    // Setting what is already there is no change.
    label->text = "Coins 200";
    label->text = "Coins 250";
    picture->material->SetFloat("_Strength", 0.75f);
    EXPECT_EQ(DrawnOver(30), 0);
}

TEST_F(Redraw, AShaderThatReadsTheTimeDrawsEveryFrame) {
    window->timedShaders = {"glow_pulse"};
    EXPECT_EQ(DrawnOver(20), 20);
    // Once that shader is off the screen the frame is still again.
    picture->material = std::make_shared<Material>("tint_overlay");
    EXPECT_EQ(DrawnOver(20), 1);
}

TEST_F(Redraw, AMinimisedWindowDrawsNothingAndIsDrawnOnceShown) {
    window->shown = false;
    label->text = "Coins 999";
    picture->material->SetFloat("_Strength", 0.1f);
    window->timedShaders = {"glow_pulse"};
    EXPECT_EQ(DrawnOver(60), 0);
    window->timedShaders.clear();
    window->shown = true;
    window->exposed = true;
    EXPECT_EQ(DrawnOver(60), 1);
}

TEST_F(Redraw, AWindowThatLostItsPixelsDrawsTheSameFrameAgain) {
    window->exposed = true;
    EXPECT_EQ(DrawnOver(30), 1);
}

TEST_F(Redraw, AFrameAfterACaptureIsDrawn) {
    Bitmap img;
    ASSERT_TRUE(engine.Service<SceneRenderer>().Capture(img, nullptr));
    EXPECT_EQ(DrawnOver(30), 1);
}

}  // namespace
}  // namespace cs
