// Frame cost of the engine itself: an empty frame, many updating components, idle routines.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

// The cheapest useful Update: one read of the frame time and one addition, so the figure is mostly
// the engine's cost of reaching each component.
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
    // One frame runs before timing starts, which keeps first-frame work on the new objects out of
    // the measurement.
    engine.Step(1.f / 60.f);
    for (auto _ : state) engine.Step(1.f / 60.f);
    // Counts one item per object per frame, so the reported rate is component updates per second,
    // not frames.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Wakes every frame and at once waits for the next. The co_await is what hands control back;
// without it the loop would never let the frame end.
cs::Routine Idle() {
    for (;;) co_await cs::NextFrame();
}

void BM_ResumeIdleRoutines(benchmark::State& state) {
    cs::Engine engine;
    auto& host = engine.CreateObject("host")->AddComponent<cs::Component>();
    // All the routines belong to one component, so the count of owners does not affect this
    // figure.
    for (int i = 0; i < state.range(0); ++i) host.StartRoutine(Idle());
    for (auto _ : state) engine.Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumeIdleRoutines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Routines that wait a long time: a frame costs what looking at them costs.
cs::Routine Sleeper() {
    // At 1/60 s a frame this wait lasts about 60 million frames, so the routines stay asleep while
    // they are measured.
    for (;;) co_await cs::WaitSeconds(1.0e6f);
}

void BM_IdleRoutineFrame(benchmark::State& state) {
    cs::Engine engine;
    auto& host = engine.CreateObject("host")->AddComponent<cs::Component>();
    for (int i = 0; i < state.range(0); ++i) host.StartRoutine(Sleeper());
    for (auto _ : state) engine.Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IdleRoutineFrame)->Arg(100000)->Unit(benchmark::kMillisecond);

// Stopping every routine of their owners: one owner holding them all, or one routine each.
void BM_RoutineTeardown(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // The second argument picks the layout: {100000, 1} gives one owner 100000 routines, {100000,
    // 0} gives 100000 owners one each.
    const bool oneOwner = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            // The engine lives in an inner scope so that its destruction, like its setup, falls
            // while the clock is paused. Only the StopAllRoutines loop is timed.
            cs::Engine engine;
            std::vector<cs::Component*> owners;
            for (int i = 0; i < (oneOwner ? 1 : count); ++i)
                owners.push_back(&engine.CreateObject("host")->AddComponent<cs::Component>());
            for (int i = 0; i < count; ++i) owners[oneOwner ? 0 : i]->StartRoutine(Sleeper());
            state.ResumeTiming();
            for (cs::Component* c : owners) c->StopAllRoutines();
            state.PauseTiming();
        }
        // The clock must run again before the loop's next check, which expects a running timer.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
// The iteration count is fixed because the library otherwise repeats until enough timed work adds
// up, and each repeat also pays for the long untimed setup.
BENCHMARK(BM_RoutineTeardown)
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
