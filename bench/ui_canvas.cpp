// User-interface costs: a frame with a long list laid out (still and while dragged), a hit test
// over it, loading the test scene from its file, and building list cells from a template.
#include <benchmark/benchmark.h>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/scene_files.h"
#include "platform/data/template.h"
#include "platform/render/draw_list.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/pointer_input.h"

namespace {

void Setup(cs::Engine& engine) {
    cs::Log::SetConsoleLevel(cs::LogLevel::Error);
    cs::RegisterAnimComponents();
    cs::InstallSceneFiles(engine, CS_CONTENT_DIR);
}

// A scroll list with `n` template cells under a vertical layout group and a size fitter.
void FillList(cs::Engine& engine, int n) {
    cs::LoadReport report;
    cs::BuildSceneFromText(
        engine,
        R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
      "children": [{"name": "Scroll", "components": [{"type": "RectTransform", "sizeDelta": [1000, 1600]},
         {"type": "ScrollView", "content": "/Canvas/Scroll/Content"}],
       "children": [{"name": "Content", "components": [
         {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
         {"type": "VerticalLayoutGroup", "spacing": 10, "controlChildCrossSize": true},
         {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]}]}]}]})",
        "bench.json", report);
    auto cell = engine.Service<cs::TemplateLibrary>().Get("ui_test_cell", report);
    cs::GameObject* content = engine.FindObject("/Canvas/Scroll/Content");
    for (int i = 0; i < n; ++i) cs::Instantiate(*cell, content);
    engine.Step(1.f / 60.f);
}

void BM_FrameWithLaidOutList(benchmark::State& state) {
    cs::Engine engine;
    Setup(engine);
    FillList(engine, int(state.range(0)));
    for (auto _ : state) engine.Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithLaidOutList)->Arg(100)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A frame while a finger drags the list, with what a window would draw built as well.
void BM_FrameWhileListScrolls(benchmark::State& state) {
    cs::Engine engine;
    Setup(engine);
    FillList(engine, int(state.range(0)));
    auto& input = engine.Service<cs::PointerInput>();
    auto& renderer = engine.Service<cs::SceneRenderer>();
    cs::DrawList list;
    input.Press({540, 900});
    engine.Step(1.f / 60.f);
    int frame = 0;
    for (auto _ : state) {
        const int phase = frame++ % 80;  // 40 frames up, 40 down
        input.Move({540.f, 900.f - float(phase < 40 ? phase : 80 - phase) * 8.f});
        engine.Step(1.f / 60.f);
        renderer.BuildFrame(list);
    }
}
BENCHMARK(BM_FrameWhileListScrolls)->Arg(100)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_RaycastOverList(benchmark::State& state) {
    cs::Engine engine;
    Setup(engine);
    FillList(engine, int(state.range(0)));
    auto& input = engine.Service<cs::PointerInput>();
    for (auto _ : state) benchmark::DoNotOptimize(input.Raycast({540, 900}));
}
BENCHMARK(BM_RaycastOverList)->Arg(100)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_LoadUiTestScene(benchmark::State& state) {
    cs::Engine engine;
    Setup(engine);
    for (auto _ : state) {
        engine.scenes().LoadScene("UiTest");
        engine.Step(1.f / 60.f);
    }
}
BENCHMARK(BM_LoadUiTestScene)->Unit(benchmark::kMicrosecond);

void BM_InstantiateCell(benchmark::State& state) {
    cs::Engine engine;
    Setup(engine);
    cs::LoadReport report;
    auto cell = engine.Service<cs::TemplateLibrary>().Get("ui_test_cell", report);
    cs::GameObject* parent = engine.CreateObject("Parent");
    int made = 0;
    for (auto _ : state) {
        cs::GameObject* go = cs::Instantiate(*cell, parent);
        engine.Destroy(*go);
        if (++made % 256 == 0) engine.Step(0.f);  // let the destroys happen
    }
}
BENCHMARK(BM_InstantiateCell)->Unit(benchmark::kMicrosecond);

}  // namespace
