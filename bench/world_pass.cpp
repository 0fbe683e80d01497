// The draw list's world pass over a scene of many objects of which few draw anything in the
// world (the interface cells and managers of a large collection), idle and after a change.
#include "platform/render/world_pass.h"

#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/picture_renderer.h"
#include "platform/render/world_text.h"

namespace cs {
namespace {

constexpr int kGroups = 100;
constexpr int kRenderersPerType = 8;

// `objects` objects in kGroups roots; the renderers sit at evenly spaced places among them.
Camera& BuildScene(Engine& engine, int objects) {
    Camera& camera = engine.CreateObject("Camera")->AddComponent<Camera>();
    std::vector<GameObject*> roots;
    for (int g = 0; g < kGroups; ++g) roots.push_back(engine.CreateObject("Group"));
    const int stride = objects / (3 * kRenderersPerType);
    for (int i = 0; i < objects; ++i) {
        GameObject* go = engine.CreateObject("Cell", roots[i % kGroups]);
        if (i % stride != 0) continue;
        switch ((i / stride) % 3) {
            case 0:
                go->AddComponent<MeshRenderer>();
                break;
            case 1:
                go->AddComponent<PictureRenderer>().picture = "card";
                break;
            default:
                go->AddComponent<WorldText>().text = "12";
                break;
        }
    }
    engine.Step(1.0f / 60.0f);
    return camera;
}

void BM_WorldPassIdle(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    Engine engine(1);
    Camera& camera = BuildScene(engine, static_cast<int>(state.range(0)));
    DrawList list;
    for (auto _ : state) {
        list.Clear();
        AppendWorldPass(engine, camera, {540.0f, 960.0f}, list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_WorldPassIdle)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// One renderer switched off and on again between passes: the pass after a change.
void BM_WorldPassAfterToggle(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    Engine engine(1);
    Camera& camera = BuildScene(engine, static_cast<int>(state.range(0)));
    MeshRenderer* toggled = engine.FindObjectOfType<MeshRenderer>();
    DrawList list;
    for (auto _ : state) {
        toggled->SetEnabled(false);
        toggled->SetEnabled(true);
        list.Clear();
        AppendWorldPass(engine, camera, {540.0f, 960.0f}, list);
        benchmark::DoNotOptimize(list.commands.data());
    }
}
BENCHMARK(BM_WorldPassAfterToggle)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cs
