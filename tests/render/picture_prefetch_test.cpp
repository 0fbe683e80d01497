// A window loads the scenes' pictures ahead of their first drawing: hidden ones too, one a frame,
// each once, those of objects added later and of a scene held back by a loading screen, but only
// once its first frame is on screen; a hidden window loads nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/picture_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/image.h"

namespace cs {
namespace {

constexpr float kPrefetchFrame = 1.0f / 60.0f;

// A window that records which pictures it was asked to load ahead, and in which frame.
class LoadingWindow final : public Renderer {
  public:
    std::set<std::string> loaded;               // pictures it has, prefetched or drawn
    std::vector<std::vector<std::string>> log;  // per frame, the pictures it loaded ahead
    bool shown = true;

    const char* Name() const override { return "loading"; }
    bool Draws() const override { return true; }
    glm::ivec2 DrawableSize() const override { return {200, 300}; }
    void Render(const DrawList&) override {}
    bool Capture(const DrawList&, Bitmap&, std::string*) override { return true; }
    glm::vec2 MeasureText(const std::string& text, float px, bool) override {
        return {px * 0.5f * static_cast<float>(text.size()), px};
    }
    Stats LastFrameStats() const override { return {}; }
    bool Shown() const override { return shown; }
    bool PrefetchPicture(const std::string& picture) override {
        if (!loaded.insert(picture).second) return false;
        log.back().push_back(picture);
        return true;
    }
};

class Prefetch : public ::testing::Test {
  protected:
    Engine engine{1};
    LoadingWindow* window = nullptr;

    void SetUp() override {
        auto owned = std::make_unique<LoadingWindow>();
        window = owned.get();
        engine.Service<SceneRenderer>().SetBackend(std::move(owned));
    }
    GameObject* WithImage(const std::string& name, const std::string& picture, GameObject* parent = nullptr) {
        GameObject* go = engine.CreateObject(name, parent);
        go->AddComponent<Image>().picture = picture;
        return go;
    }
    // The pictures loaded ahead in each of `frames` exact frames.
    std::vector<std::vector<std::string>> Frames(int frames) {
        const size_t first = window->log.size();
        for (int i = 0; i < frames; ++i) {
            window->log.emplace_back();
            engine.Step(kPrefetchFrame);
        }
        return {window->log.begin() + static_cast<std::ptrdiff_t>(first), window->log.end()};
    }
};

using FrameLoads = std::vector<std::vector<std::string>>;

TEST_F(Prefetch, LoadsEveryPictureOfTheScenesOneAFrameInHierarchyOrder) {
    GameObject* panel = WithImage("Panel", "art/panel.svg");
    WithImage("Cell", "art/cell.svg", panel);
    panel->SetActive(false);  // hidden until an animation ends: still loaded ahead
    auto& mesh = engine.CreateObject("Pack")->AddComponent<MeshRenderer>();
    mesh.picture = "art/pack.svg";
    mesh.material = std::make_shared<Material>("shine");
    mesh.material->SetTexture("_Ramp", "art/ramp.svg");
    engine.CreateObject("Star")->AddComponent<PictureRenderer>().picture = "emoji:⭐";
    WithImage("Again", "art/panel.svg");  // the same picture is loaded once
    WithImage("Plain", "");               // no picture: nothing to load

    EXPECT_EQ(Frames(8), (FrameLoads{{},  // the first frame goes on screen first
                                     {"art/panel.svg"},
                                     {"art/cell.svg"},
                                     {"art/pack.svg"},
                                     {"art/ramp.svg"},
                                     {"emoji:⭐"},
                                     {},
                                     {}}));
}

TEST_F(Prefetch, APictureDrawnMeanwhileDoesNotTakeTheFramesTurn) {
    WithImage("A", "art/a.svg");
    WithImage("B", "art/b.svg");
    WithImage("C", "art/c.svg");
    window->loaded = {"art/a.svg", "art/b.svg"};  // drawn before their turn came
    EXPECT_EQ(Frames(3), (FrameLoads{{}, {"art/c.svg"}, {}}));
}

TEST_F(Prefetch, ObjectsAddedLaterAreLookedThroughToo) {
    WithImage("A", "art/a.svg");
    EXPECT_EQ(Frames(3), (FrameLoads{{}, {"art/a.svg"}, {}}));
    WithImage("Screen", "art/screen.svg");
    EXPECT_EQ(Frames(2), (FrameLoads{{"art/screen.svg"}, {}}));
}

TEST_F(Prefetch, TheSceneALoadingScreenHoldsBackIsLoadedToo) {
    engine.scenes().Register("Menu", [](Engine& e, Scene&) {
        e.CreateObject("Title")->AddComponent<Image>().picture = "art/title.svg";
        return true;
    });
    WithImage("Bar", "art/bar.svg");
    auto load = engine.scenes().LoadSceneAsync("Menu");
    ASSERT_TRUE(load);
    load->allowSceneActivation = false;
    EXPECT_EQ(Frames(4), (FrameLoads{{}, {"art/bar.svg"}, {"art/title.svg"}, {}}));  // what shows now first
    EXPECT_FALSE(load->isDone());
}

TEST_F(Prefetch, AHiddenWindowOrOneThatOnlyCapturesLoadsNothing) {
    WithImage("A", "art/a.svg");
    window->shown = false;
    EXPECT_EQ(Frames(2), (FrameLoads{{}, {}}));
    window->shown = true;
    engine.Service<SceneRenderer>().SetDrawEveryFrame(false);  // a headless run's screenshots
    EXPECT_EQ(Frames(2), (FrameLoads{{}, {}}));
    engine.Service<SceneRenderer>().SetDrawEveryFrame(true);
    EXPECT_EQ(Frames(2), (FrameLoads{{}, {"art/a.svg"}}));
}

}  // namespace
}  // namespace cs
