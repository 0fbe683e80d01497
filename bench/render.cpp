// Frame time of the renderer showcase scene (3D table and cards, the interface canvas with its
// masked list, the overlay layer) at 540 x 960 on SDL's offscreen driver (CPU side, GPU work
// finished each frame), and the time from nothing to the first drawn frame.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/scene_files.h"
#include "platform/render/canvas_pass.h"
#include "platform/render/render_components.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/ui_components.h"
#include "showcase/showcase_components.h"

namespace cs {
namespace {

// An engine with the showcase scene loaded from its file, drawn on an offscreen GL renderer when `gl` is set
// (false with the benchmark skipped when that renderer cannot be made).
bool LoadDemo(Engine& engine, bool gl, benchmark::State& state) {
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterShowcaseComponents();
    InstallSceneFiles(engine, CS_CONTENT_DIR);
    if (gl) {
        std::string error;
        auto renderer = CreateOffscreenRenderer({540, 960}, CS_CONTENT_DIR, &error);
        if (!renderer) {
            state.SkipWithError(error.c_str());
            return false;
        }
        engine.Service<SceneRenderer>().SetBackend(std::move(renderer));
    }
    engine.scenes().LoadScene(kShowcaseSceneName);
    return true;
}

void BM_DemoFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    Engine engine(1);
    if (!LoadDemo(engine, true, state)) return;
    auto& sr = engine.Service<SceneRenderer>();
    engine.StepFrames(30, 1.0f / 60.0f);  // warm caches
    sr.backend().Finish();
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        sr.backend().Finish();
    }
    auto stats = sr.backend().LastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["vertices"] = stats.vertices;
}
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Building the frame only (the world and canvas walkers), without GL: the CPU cost the game adds.
void BM_DemoBuildFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    Engine engine(1);
    LoadDemo(engine, false, state);
    auto& sr = engine.Service<SceneRenderer>();
    engine.Step(1.0f / 60.0f);
    DrawList list;
    for (auto _ : state) {
        sr.BuildFrame(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_DemoBuildFrame)->Unit(benchmark::kMicrosecond);

// The canvas pass alone: layout, the walk in draw order and the screen commands.
void BM_DemoCanvasPass(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    Engine engine(1);
    LoadDemo(engine, false, state);
    auto& sr = engine.Service<SceneRenderer>();
    engine.Step(1.0f / 60.0f);
    DrawList list;
    for (auto _ : state) {
        list.Clear();
        AppendCanvasPass(engine, sr.backend(), sr.ScreenSize(), list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_DemoCanvasPass)->Unit(benchmark::kMicrosecond);

void BM_StartupToFirstFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    for (auto _ : state) {
        Engine engine(1);
        if (!LoadDemo(engine, true, state)) return;
        engine.Step(1.0f / 60.0f);
        engine.Service<SceneRenderer>().backend().Finish();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace cs
