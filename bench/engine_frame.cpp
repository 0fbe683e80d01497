// Frame cost of the engine itself: an empty frame, many updating components, idle routines.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

// Times Engine::Step with no objects, with many components whose Update does one addition, and
// with many routines that wait again as soon as they are resumed. The work in each is tiny, so the
// result is mostly the engine's own cost per component or routine.
struct Spinner : cs::Component {
    float angle = 0;
    void Update() override { angle += engine().time().deltaTime(); }
};

void BM_EmptyFrame(benchmark::State& state) {
    cs::Engine engine;
    for (auto _ : state) engine.Step(1.f / 60.f);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    cs::Engine engine;
    for (int i = 0; i < state.range(0); ++i) engine.CreateObject("o")->AddComponent<Spinner>();
    // One untimed frame keeps work done only on the new objects' first frame out of the result.
    engine.Step(1.f / 60.f);
    for (auto _ : state) engine.Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Never finishes, so the number of live routines stays the same through the whole measurement.
cs::Routine Idle() {
    for (;;) co_await cs::NextFrame();
}

void BM_ResumeIdleRoutines(benchmark::State& state) {
    cs::Engine engine;
    auto& host = engine.CreateObject("host")->AddComponent<cs::Component>();
    for (int i = 0; i < state.range(0); ++i) host.StartRoutine(Idle());
    for (auto _ : state) engine.Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumeIdleRoutines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
