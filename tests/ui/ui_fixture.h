#pragma once
// An engine with the user-interface components registered, scene files read from the content
// directory, and helpers to build trees from JSON text and to feed the pointer.
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/animator.h"
#include "platform/data/scene_files.h"
#include "platform/ui/pointer_input.h"
#include "platform/ui/rect_transform.h"
#include "support/harness.h"

namespace cs::testing {

class UiTest : public EngineTest {
  protected:
    UiTest() {
        RegisterAnimComponents();
        InstallSceneFiles(engine, CS_CONTENT_DIR);
    }
    PointerInput& input() { return engine.Service<PointerInput>(); }

    // Builds a scene document's objects into the active scene; fails the test on problems.
    void Build(const std::string& text) {
        LoadReport report;
        ASSERT_TRUE(BuildSceneFromText(engine, text, "test.json", report)) << report.ToString();
        Step();
    }
    GameObject* Find(const std::string& path) {
        GameObject* go = engine.FindObject(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    template <class T>
    T* Get(const std::string& path) {
        GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Screen centre of an object's rectangle (pixels, y down).
    glm::vec2 Centre(const std::string& path) {
        auto* rt = Get<RectTransform>(path);
        return rt ? rt->ScreenRect().center() : glm::vec2(-1.f);
    }
    void Tap(glm::vec2 at) {
        input().Press(at);
        input().Release(at);
        Step();
    }
    // Press, move in `steps` frames to `to`, release.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 5) {
        input().Press(from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            input().Move(from + (to - from) * (float(i) / float(steps)));
            Step();
        }
        input().Release(to);
        Step();
    }
};

// A full-screen canvas (1080 x 1920 reference, screen the same size: one pixel per unit).
inline std::string CanvasScene(const std::string& children) {
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
               "children": [)" +
           children + "]}]}";
}

}  // namespace cs::testing
